#!/bin/bash
# A keyword run whose reference is a frequency list of more than 10^10 tokens (two million word
# types, counts falling off as 1/rank) against an explored list of 10^7 tokens, whole run time
# next to `wc -w` on the reference list; min and median of three runs each.
#   bash bench/stats/large_reference.sh [path/to/termsift-cli]
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/common.sh"
CLI=${1:-build/src/cli/termsift-cli}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

zipf_list 2000000 10500000000 7919 >"$WORK/reference.txt"
zipf_list 1000000 10000000 104729 >"$WORK/explored.txt"
read -r cliMin cliMed < <(best_and_median "$CLI" --reference "$WORK/reference.txt" \
  --reference-format 5 --explore "$WORK/explored.txt" --explore-format 5 \
  --output "$WORK/out.tsv")
read -r wcMin wcMed < <(best_and_median wc -w "$WORK/reference.txt")
echo "tokens (N n): $(head -n 2 "$WORK/out.tsv" | tr -d '\r\357\273\277' | paste -sd' ')"
echo "reference list: $(wc -l <"$WORK/reference.txt") lines, $(du -h "$WORK/reference.txt" | cut -f1)"
echo "termsift-cli: min $cliMin s, median $cliMed s"
echo "wc -w:        min $wcMin s, median $wcMed s"
awk -v c="$cliMed" -v w="$wcMed" 'BEGIN { printf "ratio (medians): %.1f\n", c / w }'
