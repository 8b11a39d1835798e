#!/usr/bin/env bash
# Photographs the windowed program on the demonstration network for the README: each view
# (the program window of the first instrument among them),
# the menus, dialogs and the Italian main window, as PNG files in docs/screenshots/.
# Runs under a virtual X display (xvfb-run), so no screen is needed. The program takes the
# pictures itself (the norvane-screenshots tool, the windowed program with this one job,
# built here and never installed) and quits.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target norvane-screenshots norvane-sim norvane-tool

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

# A day of history for instrument 7 every 5 minutes, so the graphic view has something to
# plot: the simulator's readings image of a K633B1 with room and pulp temperature, humidity
# and ethylene (words 0, 1, 8 and 10, in tenths above their offsets) swinging slowly.
awk -v now="$(date +%s)" 'BEGIN {
  split("0276 027B 027B 0262 0280 023A 0352 02DA 0323 0258 01F2 0023 0000 0000 0000 0000 0000 0000 0000 0033", w, " ")
  for (i = 288; i >= 1; i--) {
    w[1] = sprintf("%04X", 630 + int(25 * sin(i / 40)))
    w[2] = sprintf("%04X", 635 + int(20 * sin(i / 40 - 0.6)))
    w[9] = sprintf("%04X", 803 + int(40 * sin(i / 30 + 1)))
    w[11] = sprintf("%04X", 498 + int(120 * sin(i / 55 + 2)))
    line = (now - i * 300) " 00:00:00 01/01/26 : "
    for (k = 1; k <= 20; k++) line = line w[k]
    print line
  }
}' >"$demo/VL_Master_Log_0007.txt"

# A private instance lock and settings, so a running program is not disturbed.
export XDG_RUNTIME_DIR="$demo" HOME="$demo"
NORVANE_COM1="$demo/line" NORVANE_SCREENSHOTS="$out" NORVANE_UNATTENDED=1 \
  timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" "$bin/norvane-screenshots" -nologo "$doc"
ls -1 "$out"
