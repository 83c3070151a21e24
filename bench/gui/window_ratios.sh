#!/usr/bin/env bash
# The results window's figures as ratios: Copy of a million rows to presenting them, each
# alphabetical sort (C locale, English) to the MR sort, and Load of a result file to a plain
# parse-and-sort of the same file. Every run of the benchmark times all of them side by side;
# the script prints the minimum and median of each side and of the ratios taken run by run.
# Usage: bash bench/gui/window_ratios.sh build/bench/gui/termsift_results_window_bench [RUNS]
set -euo pipefail
bench=${1:?usage: window_ratios.sh BENCH [RUNS]}
runs=${2:-5}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for ((run = 1; run <= runs; run++)); do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" --benchmark_format=json \
    --benchmark_out="$results/$run.json" --benchmark_out_format=json >/dev/null 2>&1
done
/usr/bin/python3 - "$results" "$runs" <<'PY'
import json, statistics, sys
folder, runs = sys.argv[1], int(sys.argv[2])
pairs = [("Copy", "BM_CopyMillionRows", "present", "BM_PresentMillionRows"),
         ("Sort A-Z, C locale", "BM_SortAlphabeticallyC", "MR sort", "BM_SortByMr"),
         ("Sort A-Z, English", "BM_SortAlphabeticallyEnglish", "MR sort", "BM_SortByMr"),
         ("Load", "BM_LoadMillionRows", "plain parse-and-sort", "BM_PlainParseAndSort")]
times = []
for run in range(1, runs + 1):
    with open(f"{folder}/{run}.json") as f:
        times.append({b["name"].split("/")[0]: b["real_time"] for b in json.load(f)["benchmarks"]})
def span(values, unit=""):
    return f"min {min(values):.2f}{unit}, median {statistics.median(values):.2f}{unit}"
print(f"{runs} runs, wall-clock ms per operation")
for name, key, base_name, base in pairs:
    ours = [t[key] for t in times]
    theirs = [t[base] for t in times]
    ratios = [a / b for a, b in zip(ours, theirs)]
    print(f"{name}: {span(ours)}; {base_name}: {span(theirs)}; ratio {span(ratios, 'x')}")
PY
