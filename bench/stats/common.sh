# Shared by the statistics benchmark scripts: the timing helpers and Zipf-like frequency lists.
# shellcheck source=../timing.sh
. "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

# zipf_list TYPES TOTAL STRIDE: a frequency list of TYPES word types whose counts fall off as
# 1/rank and add up to about TOTAL; word w<(rank * STRIDE) mod TYPES> gets rank's count, so that
# two lists with different strides rank their words differently.
zipf_list() {
  awk -v types="$1" -v total="$2" -v stride="$3" 'BEGIN {
    h = 0; for (r = 1; r <= types; r++) h += 1 / r
    top = total / h
    for (r = 1; r <= types; r++) {
      c = int(top / r); if (c < 1) c = 1
      printf "w%d\t%d\r\n", (r * stride) % types, c
    }
  }'
}
