#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job: live supervision.
#   tools/run.sh               a demonstration: two simulated instruments on a pseudo-terminal,
#                              supervised by norvane-monitor in its windows when a display is
#                              there ($DISPLAY or $WAYLAND_DISPLAY), else by
#                              norvane-monitor --headless until Ctrl-C
#   tools/run.sh ARGS...       runs norvane-monitor with these arguments
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

bin="$PWD/build/bin"
if [ $# -gt 0 ]; then exec "$bin/norvane-monitor" "$@"; fi

demo="$PWD/build/demo"
mkdir -p "$demo"
"$bin/norvane-sim" --instrument 7:K633B1 --instrument 12:K631B5 --link "$demo/line" \
  >"$demo/sim.out" 2>"$demo/sim.err" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "$demo/line" ] && break; sleep 0.1; done

doc="$demo/demo.vlxd"
if [ ! -f "$doc" ]; then
  "$bin/norvane-tool" doc new "$doc" --instrument "7:K633B1:Ripening room 7" \
    --instrument "12:K631B5:Cold room 12" --rx on 2>/dev/null
fi

cat <<INFO
Supervising $doc
  instruments: 7 (K633B1) and 12 (K631B5), simulated on $demo/line
  history:     $demo/VL_Master_Log_0007.txt, $demo/VL_Master_Log_0012.txt
  logs:        $bin/VL_Activity_Log_W.txt, VL_Error_Log_W.txt, VL_Ser_Comm_Log_W.txt
  look:        build/bin/norvane-tool history $doc 7 --from 0 --to 2000000000
INFO
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "The windows open on your display; close the document, then the program, to stop."
  NORVANE_COM1="$demo/line" "$bin/norvane-monitor" "$doc"
else
  echo "No display: running without windows. Press Ctrl-C to stop."
  NORVANE_COM1="$demo/line" "$bin/norvane-monitor" --headless "$doc"
fi
