#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  # domain libraries
  libboost1.74-dev libboost-serialization1.74-dev
  libxerces-c-dev
  libgsf-1-dev
  # windows, printing and plots
  qt6-base-dev libqcustomplot-dev libqcustomplot2.1-qt6 libgl-dev
  # the lock keys' state in the status bar
  libx11-dev
  # the beeps through the desktop's sound theme
  libcanberra-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3 python3-xlrd
  # the windows checked from the X side (tools/x-check.sh)
  openbox xdotool x11-utils imagemagick
  # printed pages read back as pictures by the tests
  poppler-utils
  # the Debian package (tools/package.sh) and its checks
  debhelper dpkg-dev lintian desktop-file-utils appstream shared-mime-info man-db groff-base
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
