#!/usr/bin/env bash
# The tree `cmake --install` makes, used as a package's users use it: installed into a
# temporary prefix, its binary folder read-only, the tool reads the catalogue from
# share/norvane-monitor and the headless program supervises a simulated instrument, its
# logs going to the state folder.
#   installed_tree.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
sim=""
monitor=""
cleanup() {
  [ -n "$monitor" ] && kill -KILL "$monitor" 2>/dev/null
  [ -n "$sim" ] && kill -TERM "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
  chmod -R u+w "$work" && rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for f in "$work"/*.txt; do echo "== $f" >&2; head -c 2000 "$f" >&2; done
  exit 1
}

cmake --install "$build" --prefix "$work/usr" >/dev/null
prefix=$work/usr
home=$work/home
mkdir -p "$home"
chmod 755 "$work"
# Root writes into a read-only folder: the programs run as nobody where the test is root.
as=()
if [ "$(id -u)" -eq 0 ]; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$home"
fi
chmod a-w "$prefix/bin"
# The command prefix; started in the background, $! is the program itself (env and setpriv
# replace themselves by it).
run=(env -i PATH=/usr/bin:/bin HOME="$home" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home"
     NORVANE_COM1="$home/line" "${as[@]}")

"${run[@]}" "$prefix/bin/norvane-tool" catalogue >"$work/catalogue.txt" 2>"$work/tool-err.txt" ||
  fail "norvane-tool catalogue"
grep -q "K631B5" "$work/catalogue.txt" || fail "the catalogue lists no K631B5"

"${run[@]}" "$prefix/bin/norvane-sim" --instrument 7:K631B5 --link "$home/line" --seed 1 >"$work/sim.txt" 2>&1 &
sim=$!
for _ in $(seq 100); do [ -e "$home/line" ] && break; sleep 0.1; done
[ -e "$home/line" ] || fail "the simulator made no line"
"${run[@]}" "$prefix/bin/norvane-tool" doc new "$home/plant.vlxd" --instrument 7:K631B5 --rx on \
  >/dev/null 2>"$work/doc-err.txt" || fail "norvane-tool doc new"

"${run[@]}" "$prefix/bin/norvane-monitor" --headless "$home/plant.vlxd" >"$work/monitor.txt" 2>&1 &
monitor=$!
for _ in $(seq 300); do [ -s "$home/VL_Master_Log_0007.txt" ] && break; sleep 0.1; done
[ -s "$home/VL_Master_Log_0007.txt" ] || fail "no registration in the master log"
kill -TERM "$monitor"
code=0
wait "$monitor" || code=$?
monitor=""
[ "$code" -eq 0 ] || fail "the headless run ended with $code"

logs=$home/state/norvane-monitor
grep -q " Logs in $logs, resources from $prefix/share/norvane-monitor$" "$logs/VL_Activity_Log_W.txt" ||
  fail "the activity log does not say where the logs and resources are"
grep -q "Application stop" "$logs/VL_Activity_Log_W.txt" || fail "no stop line"
if ls "$prefix/bin"/VL_* >/dev/null 2>&1; then fail "logs in the binary folder"; fi
if grep -q "cannot write" "$work/monitor.txt"; then fail "the usual read-only binary folder was reported"; fi

# A log folder named for the logs that refuses them: said on standard error, the logs go to
# the next folder, and the program goes on (here to refuse a document that is not there).
code=0
"${run[@]}" env NORVANE_LOG_DIR=/proc/norvane "$prefix/bin/norvane-monitor" --headless "$home/missing.vlxd" \
  >"$work/refused.txt" 2>&1 || code=$?
[ "$code" -eq 1 ] || fail "the run with a refused log folder ended with $code"
grep -q "cannot write the logs in /proc/norvane" "$work/refused.txt" || fail "the refused log folder is not named"
grep -q "the logs are in $logs" "$work/refused.txt" || fail "the folder the logs went to is not named"
grep -q "cannot open the document $home/missing.vlxd" "$work/refused.txt" || fail "the run did not go on"
echo "installed tree ok"
