#!/bin/bash
# A keyword run whose reference is a frequency list of more than 10^10 tokens (two million word
# types, counts falling off as 1/rank) against an explored list of 10^7 tokens (a million word
# types), then against 10^7 tokens of running text drawn from a million word types, each next to
# `LC_ALL=C wc -w` on both of its files: the two run in turn RUNS times (default 5), and the
# ratios are taken pair by pair (targets: at most 5 for the list, at most 3 for the text).
#   bash bench/stats/large_reference.sh [path/to/termsift-cli]
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/common.sh"
CLI=${1:-build/src/cli/termsift-cli}
RUNS=${RUNS:-5}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# run_next_to_wc NAME REFERENCE EXPLORED FORMAT: the run and wc -w side by side, as lines.
run_next_to_wc() {
  local aMin aMed bMin bMed rMin rMed peak
  read -r aMin aMed bMin bMed rMin rMed peak < <(side_by_side "$RUNS" \
    "$CLI --reference $2 --reference-format 5 --explore $3 --explore-format $4 --output $WORK/out.tsv" \
    "env LC_ALL=C wc -w $2 $3")
  echo "$1: tokens (N n): $(head -n 2 "$WORK/out.tsv" | tr -d '\r\357\273\277' | paste -sd' ')"
  echo "  termsift-cli:         min $aMin s, median $aMed s, peak $((peak / 1024)) MiB"
  echo "  wc -w on both files:  min $bMin s, median $bMed s"
  echo "  ratio, pair by pair:  min $rMin, median $rMed"
}

zipf_list 2000000 10500000000 7919 >"$WORK/reference.txt"
zipf_list 1000000 10000000 104729 >"$WORK/explored.txt"
echo "reference list: $(wc -l <"$WORK/reference.txt") lines, $(du -h "$WORK/reference.txt" | cut -f1)"
run_next_to_wc "explored list (format 5)" "$WORK/reference.txt" "$WORK/explored.txt" 5

# Running text needs word types of letters only: the same shapes, named in letters.
zipf_list 2000000 10500000000 7919 letters >"$WORK/reference.txt"
zipf_text 1000000 10000000 104729 >"$WORK/explored.txt"
run_next_to_wc "running text (format 0)" "$WORK/reference.txt" "$WORK/explored.txt" 0
