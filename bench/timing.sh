#!/bin/bash
# Timing helpers shared by every bench script (source this file). A figure is the wall-clock
# time of one run, taken from bash's $EPOCHREALTIME around it (no
# process started for the clock), output discarded; the peak memory of the
# same run comes from GNU time's %M where /usr/bin/time exists. Ratios are taken pair by pair,
# the two sides running in turn, so that a drift of the machine's speed cuts out.

# measure COMMAND...: "seconds peak_kB" of one run (peak 0 without /usr/bin/time).
measure() {
  local start end peak=0 record
  record=$(mktemp)
  start=$EPOCHREALTIME
  local -a timer=()
  [[ -x /usr/bin/time ]] && timer=(/usr/bin/time -f %M -o "$record")
  if ! "${timer[@]}" "$@" >/dev/null 2>&1; then
    echo "failed: $*" >&2
    rm -f "$record"
    return 1
  fi
  end=$EPOCHREALTIME
  [[ -s $record ]] && peak=$(tail -n 1 "$record")
  rm -f "$record"
  awk -v a="$start" -v b="$end" -v p="$peak" 'BEGIN { printf "%.4f %d\n", b - a, p }'
}

# seconds COMMAND...: the wall-clock seconds of one run.
seconds() { measure "$@" | cut -d' ' -f1; }

# min_median: "min median" of the numbers on standard input.
min_median() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f\n", v[1], m }'
}

# best_and_median COMMAND...: "min median" of RUNS runs (default 3), after one warm-up run.
best_and_median() {
  local i times=""
  seconds "$@" >/dev/null
  for ((i = 0; i < ${RUNS:-3}; ++i)); do times+="$(seconds "$@")"$'\n'; done
  printf '%s' "$times" | min_median
}

# ratio X Y: X / Y with four decimals.
ratio() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.4f\n", x / y }'; }

# side_by_side RUNS 'COMMAND A' 'COMMAND B': runs A and B in turn RUNS times (after one warm-up
# run of each; each command is a string split into words as the shell splits them) and prints
# "A_min A_med B_min B_med ratio_min ratio_med peak_A_kB", the ratio A/B taken pair by pair.
side_by_side() {
  local runs=$1 i ta tb ma peak=0 as="" bs="" rs=""
  local -a a b
  read -ra a <<<"$2"
  read -ra b <<<"$3"
  measure "${a[@]}" >/dev/null
  measure "${b[@]}" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    read -r ta ma < <(measure "${a[@]}")
    read -r tb _ < <(measure "${b[@]}")
    ((ma > peak)) && peak=$ma
    as+="$ta"$'\n'
    bs+="$tb"$'\n'
    rs+="$(ratio "$ta" "$tb")"$'\n'
  done
  printf '%s %s %s %d\n' "$(printf '%s' "$as" | min_median)" "$(printf '%s' "$bs" | min_median)" \
    "$(printf '%s' "$rs" | min_median)" "$peak"
}
