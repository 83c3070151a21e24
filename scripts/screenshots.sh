#!/bin/bash
# Saves pictures of the Termsift windows as PNG files: the main window at start, after a small
# keyword run and during a batch run (progress and "Cancel" showing), the results window, the
# results of a Russian text with its longest words in full and scrolled sideways under the fixed
# word column, the concordance window sorted by the word right of the node with a line's
# file and the dispersion plot, and the information window on both pages. Also starts the real program once and
# photographs the screen, to show that it comes up.
# The concordance, its file view and plot are of small generated texts, or, given a folder that
# bench/prepare-corpora.sh prepared, of the Brown corpus.
# Usage: scripts/screenshots.sh [output directory [corpus folder]]
#        (default /tmp/termsift-screenshots, generated texts)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-/tmp/termsift-screenshots}"
corpora="${2:-}"
if [ -n "$corpora" ]; then corpora="$(cd "$corpora" && pwd)"; fi
build="${TERMSIFT_BUILD_DIR:-build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target termsift termsift_screenshots

# The windows themselves, drawn by the program on a virtual screen.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/gui/app/termsift_screenshots" "$out" \
  ${corpora:+"$corpora"}

# The real program as it starts, seen on the whole virtual screen.
display=":$((RANDOM % 400 + 100))"
Xvfb "$display" -screen 0 800x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" "$build/src/gui/termsift" &
app_pid=$!
sleep 2
DISPLAY="$display" import -window root "$out/screen-start.png"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
echo "$out/screen-start.png"
