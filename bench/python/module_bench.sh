#!/bin/bash
# Times the Python module from outside with farm-bench, each against its yardstick:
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

echo "== termsift.count (A) against termsift-cli count (B), English 245 MB, format 0"
farm-bench -n "$RUNS" --timeout 600 --vs "$BUILD/src/cli/termsift-cli count --output /dev/null $SHAPES/english.txt" \
  -- /usr/bin/python3 "$HERE/count_files.py" local "$SHAPES/english.list" 0

echo "== termsift.dask.count, two workers (A), against termsift.count (B), 20,000 files of 5 KB"
farm-bench -n "$RUNS" --timeout 600 --vs "/usr/bin/python3 $HERE/count_files.py local $SHAPES/many.list 0" \
  -- /usr/bin/python3 "$HERE/count_files.py" dask "$SHAPES/many.list" 0 2 1000
