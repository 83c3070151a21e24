#!/bin/bash
# Times a whole keyword run of termsift-cli (the Brown corpus against one of its categories)
# next to `wc -w` over the same files: best of three wall-clock runs each, and their ratio.
#   bash bench/run/cli_vs_wc.sh [path/to/termsift-cli] [corpus directory]
# The corpora come from bench/prepare-corpora.sh DIR (default DIR /tmp/termsift-corpora).
set -euo pipefail
shopt -s inherit_errexit
CLI=${1:-build/src/cli/termsift-cli}
CORPORA=${2:-/tmp/termsift-corpora}
REFERENCE=$CORPORA/brown_all.txt
EXPLORED=$CORPORA/brown_ca.txt
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# shellcheck source=../timing.sh
. "$(dirname "$0")/../timing.sh"

read -r cli _ < <(best_and_median "$CLI" --reference "$REFERENCE" --explore "$EXPLORED" \
  --output "$OUT/keywords.tsv")
read -r wc _ < <(best_and_median wc -w "$REFERENCE" "$EXPLORED")
tokens=$(head -n 2 "$OUT/keywords.tsv" | tr -d '\r\357\273\277' | paste -sd' ')
echo "tokens (N n): $tokens"
awk -v c="$cli" -v w="$wc" \
  'BEGIN { printf "termsift-cli: %.3f s\nwc -w:        %.3f s\nratio:        %.1f\n", c, w, c / w }'
