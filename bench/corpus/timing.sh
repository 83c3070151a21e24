#!/bin/bash
# Timing helpers for the bench scripts (source this file).
# side_by_side RUNS 'COMMAND A' 'COMMAND B': runs A and B in turn RUNS times (after one warm-up
# run of each) and prints A's and B's wall seconds and the ratio A/B, each as min and median;
# the ratio is taken pair by pair, so that a drift of the machine's speed cuts out.

# Wall seconds of one run of the command (a string split as the shell splits words).
wall_seconds() {
  local start end
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  $1 >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

# Min and median of the numbers on standard input, as "min median".
min_median() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f\n", v[1], m }'
}

side_by_side() {
  local runs=$1 a=$2 b=$3 i ta tb as="" bs="" rs=""
  wall_seconds "$a" >/dev/null
  wall_seconds "$b" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    ta=$(wall_seconds "$a")
    tb=$(wall_seconds "$b")
    as+="$ta"$'\n'
    bs+="$tb"$'\n'
    rs+=$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f", x / y }')$'\n'
  done
  printf '%s %s %s\n' "$(printf '%s' "$as" | min_median)" "$(printf '%s' "$bs" | min_median)" \
    "$(printf '%s' "$rs" | min_median)"
}
