#!/bin/bash
# Prints every row of the speed table in one go: each corpus shape timed next to
# `LC_ALL=C wc -w` on the same files (min and median of RUNS runs, side by side), the batch
# run's growth from 500 to 2,000 files, and the confidence limits' growth with the sample.
#   bash bench/speed_table.sh [BUILD_DIR] [CORPORA_DIR] [RUNS]
# BUILD_DIR is a release build with the benchmarks (default build); CORPORA_DIR is what
# bench/prepare-corpora.sh made (default /tmp/termsift-corpora). The shapes are made once,
# in /tmp/termsift-shapes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
CORPORA=${2:-/tmp/termsift-corpora}
RUNS=${3:-3}

echo "== Running text (bench/corpus/shapes.sh)"
CORPORA=$CORPORA bash "$here/corpus/shapes.sh" "$BUILD/bench/corpus/termsift-count-bench" "$RUNS"
echo "== Word tables and lists of files (bench/corpus/tables_shapes.sh)"
bash "$here/corpus/tables_shapes.sh" "$BUILD" "$CORPORA" /tmp/termsift-shapes "$RUNS"
echo "== Batch of 2,000 files against 500 (bench/stats/batch_scaling.sh)"
bash "$here/stats/batch_scaling.sh" "$BUILD/src/cli/termsift-cli" "$CORPORA"
echo "== Zipf lists, every count times ten against once (bench/stats/zipf_scaling.sh)"
bash "$here/stats/zipf_scaling.sh" "$BUILD/src/cli/termsift-cli"
