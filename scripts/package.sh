#!/bin/bash
# Builds the Debian package of Termsift, build-package/termsift_VERSION_ARCH.deb, and checks it.
# Install it with: apt-get install ./build-package/termsift_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build="${TERMSIFT_PACKAGE_BUILD_DIR:-build-package}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTERMSIFT_BUILD_BENCHMARKS=OFF >/dev/null
bash scripts/check-package.sh "$build"
