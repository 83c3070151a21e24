#!/bin/bash
# Installs the Debian packages that building, testing and running Termsift need.
# Idempotent: does nothing when every package is already there. Needs root (or sudo).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libxlsxwriter-dev python3-openpyxl
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libgl-dev libicu-dev
  zlib1g-dev liblzma-dev libzstd-dev libbz2-dev gzip xz-utils zstd bzip2
  fonts-dejavu-core
  python3-dev pybind11-dev python3-pybind11
  python3-pytest python3-pandas python3-dask python3-distributed
  xvfb xauth x11-apps imagemagick
  locales
  dpkg-dev file fakeroot lintian desktop-file-utils appstream man-db bash-completion
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
# A Turkish locale, so the tests can show that lower-casing ignores the process locale.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  $sudo localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi
