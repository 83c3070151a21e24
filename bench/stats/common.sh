# Shared by the statistics benchmark scripts: the timing helpers and Zipf-like frequency lists.
# shellcheck source=../timing.sh
. "$(dirname "${BASH_SOURCE[0]}")/../timing.sh"

# zipf_list TYPES TOTAL STRIDE [letters]: a frequency list of TYPES word types whose counts fall
# off as 1/rank and add up to about TOTAL; word w<(rank * STRIDE) mod TYPES> gets rank's count, so
# that two lists with different strides rank their words differently. With "letters" the number
# is written in the letters a to z (lowest first), as zipf_text names its words.
zipf_list() {
  awk -v types="$1" -v total="$2" -v stride="$3" -v letters="${4:-}" 'BEGIN {
    h = 0; for (r = 1; r <= types; r++) h += 1 / r
    top = total / h
    for (r = 1; r <= types; r++) {
      c = int(top / r); if (c < 1) c = 1
      n = (r * stride) % types
      if (letters == "") { name = n } else {
        name = ""; do { name = name sprintf("%c", 97 + n % 26); n = int(n / 26) } while (n > 0)
      }
      printf "w%s\t%d\r\n", name, c
    }
  }'
}

# zipf_text TYPES TOKENS STRIDE: running text of TOKENS words, twelve a line, drawn at random
# (always the same draw) from TYPES word types with chances falling off as 1/rank, each word type
# named as `zipf_list TYPES TOTAL STRIDE letters` names it.
zipf_text() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import itertools
import random
import sys

types, tokens, stride = map(int, sys.argv[1:])


def name(n):
    letters = "w"
    while True:
        letters += chr(97 + n % 26)
        n //= 26
        if n == 0:
            return letters


names = [name((r * stride) % types) for r in range(1, types + 1)]
weights = list(itertools.accumulate(1 / r for r in range(1, types + 1)))
draw = random.Random(1)
for start in range(0, tokens, 120000):
    words = draw.choices(names, cum_weights=weights, k=min(120000, tokens - start))
    sys.stdout.write("".join(" ".join(words[i:i + 12]) + "\n" for i in range(0, len(words), 12)))
PY
}
