#!/usr/bin/env bash
# Photographs the windowed program on the demonstration network for the README: each view,
# the menus, dialogs and the Italian main window, as PNG files in docs/screenshots/.
# Runs under a virtual X display (xvfb-run), so no screen is needed. The program takes the
# pictures itself (NORVANE_SCREENSHOTS) and quits.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target norvane-monitor norvane-sim norvane-tool

bin="$PWD/build/bin"
out="$PWD/docs/screenshots"
demo="$(mktemp -d)"
mkdir -p "$out"
"$bin/norvane-sim" --instrument 7:K633B1 --instrument 12:K631B5 --link "$demo/line" \
  >"$demo/sim.out" 2>"$demo/sim.err" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$demo"' EXIT
for _ in $(seq 50); do [ -e "$demo/line" ] && break; sleep 0.1; done

doc="$demo/demo.vlxd"
"$bin/norvane-tool" doc new "$doc" --instrument "7:K633B1:Ripening room 7" \
  --instrument "12:K631B5:Cold room 12" --rx on 2>/dev/null

# A private instance lock and settings, so a running program is not disturbed.
export XDG_RUNTIME_DIR="$demo" HOME="$demo"
NORVANE_COM1="$demo/line" NORVANE_SCREENSHOTS="$out" NORVANE_UNATTENDED=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" "$bin/norvane-monitor" -nologo "$doc"
ls -1 "$out"
