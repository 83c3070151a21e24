#!/bin/bash
# Times word counting on four corpus shapes next to `LC_ALL=C wc -w` on the same files:
#   a text of 250 MB drawn from 5 million word types (format 0),
#   20,000 files of 5 KB in one list (format 0),
#   a frequency list of 5 million lines (format 5),
#   8 files of 30 MB in one list (format 0), on one core (taskset -c 0) against all;
# then each shape as the reference corpus of a whole keyword run against brown_ca.txt.
# Each command runs RUNS times (default 3), the two sides taking turns; the minimum and median
# wall time of each side are printed, with the minimum and median of the ratios taken pair by
# pair, and termsift's peak memory against the size of the files.
#   bash bench/corpus/tables_shapes.sh [BUILD_DIR] [CORPORA_DIR] [WORK_DIR] [RUNS]
# BUILD_DIR holds the targets termsift-count-bench and termsift-make-shape (release build);
# CORPORA_DIR is what bench/prepare-corpora.sh made (brown_all.txt is used).
set -euo pipefail
shopt -s inherit_errexit
BUILD=${1:-build}
CORPORA=${2:-/tmp/termsift-corpora}
WORK=${3:-/tmp/termsift-shapes}
RUNS=${4:-3}
DRIVER=$BUILD/bench/corpus/termsift-count-bench
MAKE=$BUILD/bench/corpus/termsift-make-shape
for tool in "$DRIVER" "$MAKE"; do
  [[ -x $tool ]] || { echo "no $tool; build termsift-count-bench and termsift-make-shape" >&2; exit 1; }
done
[[ -f $CORPORA/brown_all.txt ]] || { echo "no $CORPORA/brown_all.txt" >&2; exit 1; }
mkdir -p "$WORK"

# The shapes, made once.
if [[ ! -f $WORK/vocabulary.txt ]]; then
  "$MAKE" vocabulary "$WORK/vocabulary.txt" 250000000 5000000
fi
if [[ ! -f $WORK/list.txt ]]; then
  "$MAKE" list "$WORK/list.txt" 5000000
fi
if [[ ! -f $WORK/many.list ]]; then
  mkdir -p "$WORK/many"
  for _ in $(seq 17); do cat "$CORPORA/brown_all.txt"; done |
    split -C 5120 -a 5 -d --additional-suffix=.txt - "$WORK/many/f"
  find "$WORK/many" -name '*.txt' | sort | sed -n '1,20000p' >"$WORK/many.list"
fi
if [[ ! -f $WORK/large.list ]]; then
  mkdir -p "$WORK/large"
  for k in 1 2 3 4 5 6 7 8; do
    for _ in 1 2 3 4 5; do cat "$CORPORA/brown_all.txt"; done | tail -c +$((k * 1000)) \
      >"$WORK/large/l$k.txt"
  done
  find "$WORK/large" -name '*.txt' | sort >"$WORK/large.list"
fi
tr '\n' '\0' <"$WORK/many.list" >"$WORK/many.list0"
tr '\n' '\0' <"$WORK/large.list" >"$WORK/large.list0"

# shellcheck source=../timing.sh
. "$(dirname "$0")/../timing.sh"

# compare NAME BYTES -- A... -- B...: runs A and B in turns and prints their figures and ratios.
compare() {
  local name=$1 bytes=$2
  shift 3
  local a=() b=()
  while [[ $1 != -- ]]; do a+=("$1"); shift; done
  shift
  b=("$@")
  local at=() bt=() rt=() peak=0 ta tb
  for _ in $(seq "$RUNS"); do
    read -r ta m < <(measure "${a[@]}")
    ((m > peak)) && peak=$m
    read -r tb _ < <(measure "${b[@]}")
    at+=("$ta"); bt+=("$tb")
    rt+=("$(ratio "$ta" "$tb")")
  done
  read -r amin amed < <(printf '%s\n' "${at[@]}" | min_median)
  read -r bmin bmed < <(printf '%s\n' "${bt[@]}" | min_median)
  read -r rmin rmed < <(printf '%s\n' "${rt[@]}" | min_median)
  awk -v n="$name" -v amin="$amin" -v amed="$amed" -v bmin="$bmin" -v bmed="$bmed" \
    -v rmin="$rmin" -v rmed="$rmed" -v peak="$peak" -v bytes="$bytes" 'BEGIN {
      printf "%-44s %7.2f %7.2f %7.2f %7.2f   %5.2f  %5.2f   %5.2f\n", n, amin, amed, bmin, bmed,
             rmin, rmed, peak * 1024 / bytes }'
}

size_of_list() { tr '\n' '\0' <"$1" | du -cb --files0-from=- | tail -n 1 | cut -f1; }

cat "$WORK/vocabulary.txt" "$WORK/list.txt" >/dev/null
printf '%-44s %7s %7s %7s %7s   %5s  %5s   %5s\n' shape "A min" "A med" "B min" "B med" \
  "min" "med" "peak"
printf '%-44s %31s   %12s   %5s\n' "(A termsift, B as named; seconds)" "" "ratio A/B" "/file"
export LC_ALL=C
compare "5M word types, 250 MB (B wc -w)" "$(stat -c %s "$WORK/vocabulary.txt")" \
  -- "$DRIVER" "$WORK/vocabulary.txt" -- wc -w "$WORK/vocabulary.txt"
compare "20,000 files of 5 KB (B wc -w)" "$(size_of_list "$WORK/many.list")" \
  -- "$DRIVER" "@$WORK/many.list" -- wc -w --files0-from="$WORK/many.list0"
compare "format 5, 5M lines (B wc -w)" "$(stat -c %s "$WORK/list.txt")" \
  -- "$DRIVER" "$WORK/list.txt" 5 -- wc -w "$WORK/list.txt"
compare "8 files of 30 MB, both cores (B wc -w)" "$(size_of_list "$WORK/large.list")" \
  -- "$DRIVER" "@$WORK/large.list" -- wc -w --files0-from="$WORK/large.list0"
compare "8 files of 30 MB, one core (B wc -w)" "$(size_of_list "$WORK/large.list")" \
  -- taskset -c 0 "$DRIVER" "@$WORK/large.list" -- taskset -c 0 wc -w --files0-from="$WORK/large.list0"
compare "8 files of 30 MB, both cores (B one core)" "$(size_of_list "$WORK/large.list")" \
  -- "$DRIVER" "@$WORK/large.list" -- taskset -c 0 "$DRIVER" "@$WORK/large.list"

# The same shapes as the reference corpus of whole keyword runs (counting, statistics and the
# result file) against a small text to explore, next to `wc -w` on both. Needs termsift-cli in
# BUILD.
CLI=$BUILD/src/cli/termsift-cli
if [[ ! -x $CLI ]]; then
  echo "no $CLI: whole keyword runs left out" >&2
  exit 0
fi
EXPLORE=$CORPORA/brown_ca.txt
OUT=$WORK/keywords.tsv
with_explored() { cat "$1" && printf '%s\0' "$EXPLORE"; }
with_explored "$WORK/many.list0" >"$WORK/many-run.list0"
with_explored "$WORK/large.list0" >"$WORK/large-run.list0"
RUN=("$CLI" --explore "$EXPLORE" --output "$OUT")
compare "5M word types, keyword run (B wc -w)" "$(stat -c %s "$WORK/vocabulary.txt")" \
  -- "${RUN[@]}" --reference "$WORK/vocabulary.txt" -- wc -w "$WORK/vocabulary.txt" "$EXPLORE"
compare "20,000 files of 5 KB, keyword run (B wc -w)" "$(size_of_list "$WORK/many.list")" \
  -- "${RUN[@]}" --reference-list "$WORK/many.list" \
  -- wc -w --files0-from="$WORK/many-run.list0"
compare "format 5, 5M lines, keyword run (B wc -w)" "$(stat -c %s "$WORK/list.txt")" \
  -- "${RUN[@]}" --reference-format 5 --reference "$WORK/list.txt" \
  -- wc -w "$WORK/list.txt" "$EXPLORE"
compare "8 files, keyword run, both cores (B wc -w)" "$(size_of_list "$WORK/large.list")" \
  -- "${RUN[@]}" --reference-list "$WORK/large.list" \
  -- wc -w --files0-from="$WORK/large-run.list0"
compare "8 files, keyword run, both cores (B one)" "$(size_of_list "$WORK/large.list")" \
  -- "${RUN[@]}" --reference-list "$WORK/large.list" \
  -- taskset -c 0 "${RUN[@]}" --reference-list "$WORK/large.list"
