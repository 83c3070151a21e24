#!/bin/bash
# Whether the cost of the confidence limits grows with the sample: a keyword run of two Zipf-like
# frequency lists (reference 1.65e8 tokens over a million word types, explored 1.65e7 tokens over
# half a million) against the same run with every count times ten. Prints min and median of three
# runs of each and the ratio of the medians (target: at most 1.5).
#   bash bench/stats/zipf_scaling.sh [path/to/termsift-cli]
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/common.sh"
CLI=${1:-build/src/cli/termsift-cli}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

for scale in 1 10; do
  zipf_list 1000000 $((165000000 * scale)) 7919 >"$WORK/reference$scale.txt"
  zipf_list 500000 $((16500000 * scale)) 104729 >"$WORK/explored$scale.txt"
done
declare -A median
for scale in 1 10; do
  read -r min med < <(best_and_median "$CLI" --reference "$WORK/reference$scale.txt" \
    --reference-format 5 --explore "$WORK/explored$scale.txt" --explore-format 5 \
    --output "$WORK/out$scale.tsv")
  median[$scale]=$med
  echo "x$scale: n = $(sed -n 2p "$WORK/out$scale.tsv" | tr -d '\r'), min $min s, median $med s"
done
awk -v a="${median[1]}" -v b="${median[10]}" 'BEGIN { printf "ratio x10 / x1: %.2f\n", b / a }'
