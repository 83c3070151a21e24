#!/bin/bash
# Builds Termsift and runs every test: the full build (core, command line, GUI, Python module,
# benchmarks compiled; ctest runs the module's pytest tests with /usr/bin/python3 -m pytest and
# PYTHONPATH at build/python), the Debian package made from it and checked
# (scripts/check-package.sh), a second build of the core and command line with AddressSanitizer
# and UndefinedBehaviorSanitizer, without Qt or Python, the corpus tests once more with the plain
# loops that stand beside the SSE2 kernels, and the fuzz targets (clang, libFuzzer), each
# replaying its seed corpus once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERMSIFT_WERROR=$werror >/dev/null
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/check-package.sh build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTERMSIFT_SANITIZE=ON \
  -DTERMSIFT_BUILD_GUI=OFF -DTERMSIFT_BUILD_BENCHMARKS=OFF -DTERMSIFT_WERROR=$werror >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Without the SSE2 macros the #else branches of the scanners and the decoder are compiled.
# (-mno-sse2 cannot be used on x86-64, whose calling convention needs SSE registers.)
cmake -S . -B build-scalar -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-U__SSE2__ -U__SSSE3__" \
  -DTERMSIFT_BUILD_GUI=OFF -DTERMSIFT_BUILD_BENCHMARKS=OFF -DTERMSIFT_WERROR=$werror >/dev/null
cmake --build build-scalar -j "$jobs" --target test_corpus test_strictutf8
build-scalar/tests/core/corpus/test_corpus
build-scalar/tests/core/common/test_strictutf8

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERMSIFT_FUZZ=ON \
  -DTERMSIFT_BUILD_GUI=OFF -DTERMSIFT_BUILD_BENCHMARKS=OFF -DBUILD_TESTING=OFF \
  -DTERMSIFT_WERROR=$werror >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
