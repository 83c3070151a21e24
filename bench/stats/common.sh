# Shared by the statistics benchmark scripts: wall-clock timing, best and median of three.
# seconds COMMAND...: the wall-clock seconds of one run, output discarded.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# best_and_median COMMAND...: "min median" of three runs.
best_and_median() {
  local runs=()
  for _ in 1 2 3; do runs+=("$(seconds "$@")"); done
  printf '%s\n' "${runs[@]}" | sort -g | awk 'NR == 1 { min = $1 } NR == 2 { med = $1 }
    END { print min, med }'
}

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
