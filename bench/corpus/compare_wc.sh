#!/bin/bash
# Usage: compare_wc.sh FILE [COUNT_BENCH]
# Times `wc -w FILE` and termsift-count-bench (format 0, case sensitive) on FILE, min of three
# runs each on one core after a warm-up run, and prints both times, their ratio and the
# driver's peak memory.
set -euo pipefail
FILE=${1:?usage: compare_wc.sh FILE [COUNT_BENCH]}
HERE=$(cd "$(dirname "$0")" && pwd)
DRIVER=${2:-$HERE/../../build-corpus/bench/corpus/termsift-count-bench}
[ -x "$DRIVER" ] || { echo "no driver at $DRIVER; build the target termsift-count-bench" >&2; exit 1; }

PIN=()
if command -v taskset >/dev/null; then PIN=(taskset -c 0); fi

# shellcheck source=../timing.sh
. "$HERE/../timing.sh"

cat "$FILE" >/dev/null  # warm the page cache for both
echo "file: $FILE ($(stat -c %s "$FILE") bytes), locale for wc: ${LC_ALL:-${LANG:-unset}}"
echo "wc -w: $("${PIN[@]}" wc -w <"$FILE") words"
echo "termsift: $("$DRIVER" "$FILE")"
read -r WC _ < <(best_and_median "${PIN[@]}" wc -w "$FILE")
read -r TS _ < <(best_and_median "${PIN[@]}" "$DRIVER" "$FILE")
printf 'wc -w     %.3f s\ntermsift  %.3f s\nratio termsift / wc: %.2f\n' "$WC" "$TS" \
  "$(awk -v t="$TS" -v w="$WC" 'BEGIN { print t / w }')"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f 'termsift peak RSS (time -v): %M kB' "${PIN[@]}" "$DRIVER" "$FILE" >/dev/null
fi
