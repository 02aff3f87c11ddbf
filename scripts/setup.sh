#!/usr/bin/env bash
# Installs what Scrivlet needs on a Debian 12 machine (only what is missing), then configures and
# builds into build/. qt6-wayland lets it run on a Wayland session; dpkg-dev and file are what
# `cpack -G DEB` needs to work out the package's dependencies; poppler-utils reads printed PDFs back
# in the tests. Sourced by run.sh and test.sh; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake g++ make pkg-config
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev qt6-wayland
  fonts-dejavu-core fonts-liberation2 adwaita-icon-theme
  dpkg-dev file poppler-utils
  libfontconfig-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev ccache)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Relative paths in ccache's keys, without the build folder's own, let every clone of the project
# share one cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
