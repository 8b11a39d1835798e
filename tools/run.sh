#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job.
# Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

# Until the windowed program exists, the main job is the command-line companion
# showing the instrument catalogue the program ships with.
if [ $# -eq 0 ]; then set -- catalogue; fi
exec build/bin/norvane-tool "$@"
