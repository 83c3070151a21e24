#!/bin/bash
# Usage: shapes.sh [COUNT_BENCH [RUNS]]
# Builds four running-text shapes from the corpora that bench/prepare-corpora.sh leaves in
# CORPORA (default /tmp/termsift-corpora), repeating a file until the size is reached, and times
# termsift-count-bench on each next to `LC_ALL=C wc -w` on the same file: min and median wall
# seconds of RUNS (default 5) runs side by side, and the ratio termsift / wc.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
DRIVER=${1:-$HERE/../../build/bench/corpus/termsift-count-bench}
RUNS=${2:-5}
CORPORA=${CORPORA:-/tmp/termsift-corpora}
SHAPES=${SHAPES:-/tmp/termsift-shapes}
[ -x "$DRIVER" ] || { echo "no driver at $DRIVER; build the target termsift-count-bench" >&2; exit 1; }
# shellcheck source=../timing.sh
. "$HERE/../timing.sh"
mkdir -p "$SHAPES"

# repeat SOURCE TARGET MEGABYTES: TARGET holds SOURCE (without its byte-order mark) as often as
# needed to reach the size, behind a UTF-8 byte-order mark when MARK=1.
repeat() {
  local source=$1 target=$2 megabytes=$3 body
  [ -s "$target" ] && return
  body=$(mktemp)
  sed '1s/^\xEF\xBB\xBF//' "$source" >"$body"
  local size copies
  size=$(stat -c %s "$body")
  copies=$(((megabytes * 1000000 + size - 1) / size))
  { [ "${MARK:-0}" = 1 ] && printf '\xEF\xBB\xBF'
    for ((i = 0; i < copies; ++i)); do cat "$body"; done; } >"$target"
  rm -f "$body"
}

repeat "$CORPORA/brown_all.txt" "$SHAPES/english.txt" 245
MARK=1 repeat "$CORPORA/quran_ru_all.txt" "$SHAPES/russian-bom.txt" 250
repeat "$CORPORA/quran_ar_all.txt" "$SHAPES/arabic.txt" 250
if [ ! -s "$SHAPES/english-utf16le.txt" ]; then
  repeat "$CORPORA/brown_all.txt" "$SHAPES/english-half.txt" 128
  { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE "$SHAPES/english-half.txt"; } \
    >"$SHAPES/english-utf16le.txt"
  rm -f "$SHAPES/english-half.txt"
fi

printf '%-34s %7s %17s %17s %17s %s\n' shape MB 'termsift min/med' 'wc -w min/med' \
  'ratio min/med' target
row() {
  local name=$1 file=$2 format=$3 target=$4 t
  cat "$file" >/dev/null
  t=$(side_by_side "$RUNS" "$DRIVER $file $format" "env LC_ALL=C wc -w $file")
  read -r amin amed bmin bmed rmin rmed _ <<<"$t"
  printf '%-34s %7d %8s %8s %8s %8s %8s %8s %s\n' "$name" "$(($(stat -c %s "$file") / 1000000))" \
    "$amin" "$amed" "$bmin" "$bmed" "$rmin" "$rmed" "$target"
}
row 'English, format 0' "$SHAPES/english.txt" 0 '<= 0.5'
row 'Russian UTF-8 with BOM, format 0' "$SHAPES/russian-bom.txt" 0 '<= 1.0'
row 'Arabic UTF-8, format 1' "$SHAPES/arabic.txt" 1 '<= 1.0'
row 'English UTF-16LE with BOM, format 0' "$SHAPES/english-utf16le.txt" 0 '<= 1.0'
