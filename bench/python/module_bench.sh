#!/bin/bash
# Times the Python module from outside, each side by side with its yardstick (min and median of
# RUNS runs of each and of the ratios A/B taken pair by pair):
#   termsift.count against termsift-cli count on the 245 MB English text (format 0);
#   termsift.dask.count on a LocalCluster of two worker processes against termsift.count on the
#   20,000 files of 5 KB.
#   bash bench/python/module_bench.sh [BUILD_DIR] [SHAPES_DIR] [RUNS]
# SHAPES_DIR holds english.txt (as bench/corpus/shapes.sh makes it) and many.list (as
# bench/corpus/tables_shapes.sh makes it): run those first. BUILD_DIR holds termsift-cli and
# python/ (a release build with the Python module).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
SHAPES=${2:-/tmp/termsift-shapes}
RUNS=${3:-5}
for needed in "$SHAPES/english.txt" "$SHAPES/many.list" "$BUILD/src/cli/termsift-cli" \
  "$BUILD/python/termsift/__init__.py"; do
  [[ -e $needed ]] || { echo "no $needed" >&2; exit 1; }
done
export PYTHONPATH=$BUILD/python
echo "$SHAPES/english.txt" >"$SHAPES/english.list"

# shellcheck source=../timing.sh
. "$HERE/../timing.sh"
report() {
  local amin amed bmin bmed rmin rmed
  read -r amin amed bmin bmed rmin rmed _ <<<"$(side_by_side "$RUNS" "$1" "$2")"
  echo "A min $amin s, median $amed s; B min $bmin s, median $bmed s; A/B min $rmin, median $rmed"
}

echo "== termsift.count (A) against termsift-cli count (B), English 245 MB, format 0"
report "/usr/bin/python3 $HERE/count_files.py local $SHAPES/english.list 0" \
  "$BUILD/src/cli/termsift-cli count --output /dev/null $SHAPES/english.txt"

echo "== termsift.dask.count, two workers (A), against termsift.count (B), 20,000 files of 5 KB"
report "/usr/bin/python3 $HERE/count_files.py dask $SHAPES/many.list 0 2 1000" \
  "/usr/bin/python3 $HERE/count_files.py local $SHAPES/many.list 0"
