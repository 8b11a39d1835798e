#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   tools/test.sh                      normal build in build/
#   NV_SANITIZE=address tools/test.sh  the same under a sanitizer, in build-address/
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

san="${NV_SANITIZE:-}"
dir="build${san:+-$san}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_WERROR=ON -DNV_SANITIZE="$san" >/dev/null
cmake --build "$dir"
# Windowed tests draw offscreen; nothing needs a display.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
