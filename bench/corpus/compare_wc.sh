#!/bin/bash
# Usage: compare_wc.sh FILE [COUNT_BENCH]
# Times `wc -w FILE` and termsift-count-bench (format 0, case sensitive) on FILE, best of three
# runs each on one core, and prints both times, their ratio and the driver's peak memory.
set -euo pipefail
FILE=${1:?usage: compare_wc.sh FILE [COUNT_BENCH]}
HERE=$(cd "$(dirname "$0")" && pwd)
DRIVER=${2:-$HERE/../../build-corpus/bench/corpus/termsift-count-bench}
[ -x "$DRIVER" ] || { echo "no driver at $DRIVER; build the target termsift-count-bench" >&2; exit 1; }

PIN=()
if command -v taskset >/dev/null; then PIN=(taskset -c 0); fi

# Best elapsed seconds of three runs of the command given.
best_of_three() {
  local best="" t
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "${PIN[@]}" "$@" >/dev/null
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

cat "$FILE" >/dev/null  # warm the page cache for both
echo "file: $FILE ($(stat -c %s "$FILE") bytes), locale for wc: ${LC_ALL:-${LANG:-unset}}"
echo "wc -w: $("${PIN[@]}" wc -w <"$FILE") words"
echo "termsift: $("$DRIVER" "$FILE")"
WC=$(best_of_three wc -w "$FILE")
TS=$(best_of_three "$DRIVER" "$FILE")
printf 'wc -w     %.3f s\ntermsift  %.3f s\nratio termsift / wc: %.2f\n' "$WC" "$TS" \
  "$(awk -v t="$TS" -v w="$WC" 'BEGIN { print t / w }')"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f 'termsift peak RSS (time -v): %M kB' "${PIN[@]}" "$DRIVER" "$FILE" >/dev/null
fi
