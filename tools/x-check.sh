#!/usr/bin/env bash
# The windowed program seen from the X side, as an operator's desktop shows it: a virtual
# display with a window manager, the simulator with two instruments, a document, and the
# program. Opens a program form (Ctrl+M, instrument 7) and a graphic view (Alt+G, the
# proposed period) and checks with xdotool, xprop and xwininfo that each window is titled
# as it should be and has a usable size on the screen.
#   tools/x-check.sh [BIN_DIR]      (BIN_DIR defaults to build/bin)
# Exit 0: every check held; 1: a check failed (the reasons are printed); 77: skipped, a
# tool (Xvfb, openbox, xdotool, xprop, xwininfo, ImageMagick's import and convert) or the
# program is missing. X_CHECK_KEEP=1 keeps the run's folder with a grab of the screen.
set -u
BIN=$(cd "${1:-build/bin}" 2>/dev/null && pwd) || BIN=""
for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "x-check: skipped, $tool is not installed"; exit 77; }
done
[ -n "$BIN" ] && [ -x "$BIN/norvane-monitor" ] && [ -x "$BIN/norvane-sim" ] && [ -x "$BIN/norvane-tool" ] ||
  { echo "x-check: skipped, no program in ${1:-build/bin}"; exit 77; }

W=$(mktemp -d /tmp/x-check.XXXXXX)
N=70
while [ -e "/tmp/.X$N-lock" ] || [ -e "/tmp/.X11-unix/X$N" ]; do N=$((N + 1)); done
export DISPLAY=:$N
# The program on the virtual display, whatever platform the caller (a test run) chose.
export QT_QPA_PLATFORM=xcb
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  if [ -n "${X_CHECK_KEEP:-}" ]; then echo "x-check: files kept in $W"; else rm -rf "$W"; fi
}
trap cleanup EXIT

failures=0
fail() { echo "x-check: FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "x-check: ok: $*"; }

# The window whose name contains the text, waiting up to 20 s for it to be mapped.
window_named() {
  local id
  for _ in $(seq 1 40); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
size_of() { xwininfo -id "$1" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'; }

mkdir -p "$W/prog" "$W/doc" "$W/cfg/Velmara"
cp -r "$BIN"/norvane-monitor "$BIN"/norvane-tool "$BIN"/norvane-sim "$BIN"/XML "$W/prog/"
for x in Scripts help; do [ -d "$BIN/$x" ] && cp -r "$BIN/$x" "$W/prog/"; done
printf '[Ports]\nOpenDiscardMs=0\n' >"$W/cfg/Velmara/NorvaneMonitor.conf"

Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >"$W/xvfb.log" 2>&1 & pids+=($!)
for _ in $(seq 1 40); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.25; done
openbox >"$W/wm.log" 2>&1 & pids+=($!)
"$W/prog/norvane-sim" --instrument 7:K633B1 --instrument 12:K631B5 --link "$W/line" >"$W/sim.log" 2>&1 & pids+=($!)
sleep 1
"$W/prog/norvane-tool" doc new "$W/doc/plant.vlxd" --instrument "7:K633B1:Ripening room" \
  --instrument "12:K631B5:Cold room" >/dev/null 2>&1 || { echo "x-check: FAIL: no document"; exit 1; }
HOME=$W XDG_CONFIG_HOME=$W/cfg XDG_RUNTIME_DIR=$W NORVANE_COM1=$W/line \
  "$W/prog/norvane-monitor" -nologo "$W/doc/plant.vlxd" >"$W/program.log" 2>&1 & pids+=($!)

main=$(window_named "plant") || { echo "x-check: FAIL: the main window never showed"; cat "$W/program.log"; exit 1; }
read -r sw sh < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')
read -r mw mh < <(size_of "$main")
title=$(title_of "$main")
# The program's name once, before the document's.
case "$title" in "Norvane Monitor - plant.vlxd") pass "main window titled \"$title\"" ;; *) fail "main window titled \"$title\"" ;; esac
# The program's own picture for the window manager, at a title bar's size at least (run
# from where it was built, no theme holds it).
if xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q "Icon (16 x 16)"; then
  pass "main window has the program's icon"
else
  fail "main window has no icon of 16 x 16"
fi
if [ "$mw" -le "$sw" ] && [ "$mh" -le "$sh" ] && [ "$mw" -ge $((sw / 2)) ]; then
  pass "main window ${mw}x${mh} on a ${sw}x${sh} screen"
else
  fail "main window ${mw}x${mh} on a ${sw}x${sh} screen"
fi

# An MDI child is no X window of its own: the active one is found by its coloured title
# bar on a grab of the screen (below the main window's own title), double-clicked to
# maximise it, and then the main window's title names it.
active_title_row() {
  import -window root "$W/grab.png" 2>/dev/null || return 1
  convert "$W/grab.png" -crop "1x$((sh - top))+600+${top}" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk -v top="$top" '$2 < 90 && $3 > 100 && $4 > 170 {print top + $1 + 3; exit}'
}
child_check() {
  local what=$1 expect=$2 row t
  row=$(active_title_row)
  # None: it opened maximised, as the one before it was.
  if [ -n "$row" ]; then
    xdotool mousemove --sync 600 "$row"
    sleep 0.3
    xdotool click --repeat 2 --delay 60 1
    sleep 1
  fi
  t=$(title_of "$main")
  case "$t" in *"$expect"*) pass "$what: maximised, the main window names it: \"$t\"" ;;
    *) fail "$what: main window title \"$t\" lacks \"$expect\"" ;; esac
  read -r mw2 mh2 < <(size_of "$main")
  if [ "$mw2" -le "$sw" ] && [ "$mh2" -le "$sh" ] && [ "$mw2" -ge $((sw / 2)) ]; then
    pass "$what: main window ${mw2}x${mh2}"
  else
    fail "$what: main window ${mw2}x${mh2} on a ${sw}x${sh} screen"
  fi
}
# Answers the dialog whose title holds the text with Return; false when none showed.
answer() {
  local id t
  id=$(window_named "$1") || { fail "$2: no dialog titled like \"$1\""; return 1; }
  t=$(title_of "$id")
  read -r dw dh < <(size_of "$id")
  pass "$2: dialog \"$t\", ${dw}x${dh}"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1
  xdotool windowfocus --sync "$id" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers Return
  sleep 1
}
top=$(xwininfo -id "$main" | awk '/Absolute upper-left Y/ {print $4 + 30}')

# Program form: Ctrl+M, the instrument dialog, the first instrument (7).
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool key --window "$main" ctrl+m
answer "instrument" "program form" && { sleep 1; child_check "program form" "Program - Ripening room"; }

# Graphic view: Alt+G, the instrument dialog, the period dialog with the proposed week.
xdotool windowactivate --sync "$main" >/dev/null 2>&1
xdotool key --window "$main" alt+g
answer "instrument" "graphic view" && answer "period" "graphic view period" && { sleep 1; child_check "graphic view" "Graphic - "; }

[ -n "${X_CHECK_KEEP:-}" ] && command -v import >/dev/null 2>&1 && import -window root "$W/screen.png"
[ "$failures" -eq 0 ] && { echo "x-check: every check held"; exit 0; }
echo "x-check: $failures check(s) failed; program output:"; tail -n 20 "$W/program.log"
exit 1
