#!/bin/bash
# Whether a batch run is linear in the number of files: 500 and 2000 files of about 5 KB (cut
# from the Brown corpus) explored one by one against the whole Brown corpus. Prints min and
# median of three runs of each and the ratio of the medians (target: at most 4.6).
#   bash bench/stats/batch_scaling.sh [path/to/termsift-cli] [corpus directory]
# The corpora come from bench/prepare-corpora.sh DIR (default DIR /tmp/termsift-corpora).
set -euo pipefail
shopt -s inherit_errexit
here=$(dirname "$0")
source "$here/common.sh"
CLI=${1:-build/src/cli/termsift-cli}
CORPORA=${2:-/tmp/termsift-corpora}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

mkdir "$WORK/parts"
# Cut the corpus into pieces of 5000 bytes at line ends, repeating it until there are 2000.
while (($(find "$WORK/parts" -type f | wc -l) < 2000)); do
  round=$(find "$WORK/parts" -type f | wc -l)
  split -C 5000 -d -a 5 --additional-suffix=.txt "$CORPORA/brown_all.txt" "$WORK/parts/r${round}_"
done
mapfile -t parts < <(find "$WORK/parts" -type f | sort | head -n 2000)
declare -A median
for count in 500 2000; do
  read -r min med < <(best_and_median "$CLI" --reference "$CORPORA/brown_all.txt" \
    --explore "${parts[@]:0:$count}" --batch --output "$WORK/batch$count.txt")
  median[$count]=$med
  echo "$count files: min $min s, median $med s"
done
awk -v a="${median[500]}" -v b="${median[2000]}" 'BEGIN { printf "ratio 2000 / 500: %.2f\n", b / a }'
