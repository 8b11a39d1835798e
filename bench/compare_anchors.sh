#!/usr/bin/env bash
# Runs our writers and readers side by side with the reference tools, interleaved, and
# prints each figure with its reference from the same run.
#   bench/compare_anchors.sh [ANCHORS_DIR]
# ANCHORS_DIR holds gen_masterlog.py, read_window.awk, write_xls_xlwt.py,
# write_xls_writeexcel.pl and verify_xls.py (default: ../shared/bench-anchors beside the
# repository). Environment: BUILD (build folder, default build), REPS (runs per figure,
# default 3), REPS_WIDE (runs of the 253-parameter workbook, default 1), LINES (master
# log lines, default 1000000), ROWS (workbook rows, default 65533).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
anchors=$(cd "${1:-$repo/../shared/bench-anchors}" && pwd)
build=${BUILD:-$repo/build}
reps=${REPS:-3}
reps_wide=${REPS_WIDE:-1}
lines=${LINES:-1000000}
rows=${ROWS:-65533}

# The reference writers and readers come from Debian packages.
need=()
for p in python3-xlwt python3-xlrd libspreadsheet-writeexcel-perl libole-storage-lite-perl mawk libxml2-utils time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# The packages' modules belong to the system's Python, which need not be the first on PATH.
py=/usr/bin/python3

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_write_xls bench_history norvane-tool >/dev/null
bin=$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall seconds and peak resident KiB of one command: "SECONDS KIB".
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  cat "$work/time"
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }

echo "== Excel export: $rows rows, seconds (median of interleaved runs) and peak memory"
for params in 28 71 253; do
  n=$reps
  [ "$params" -eq 253 ] && n=$reps_wide
  ours=() xlwt=() wex=() oursMem=0 xlwtMem=0 wexMem=0
  for ((i = 0; i < n; i++)); do
    read -r s m < <(measure "$bin/bench_write_xls" "$work/ours.xls" "$rows" "$params" dec1); ours+=("$s"); oursMem=$m
    read -r s m < <(measure "$py" "$anchors/write_xls_xlwt.py" "$work/xlwt.xls" "$rows" "$params" dec1); xlwt+=("$s"); xlwtMem=$m
    read -r s m < <(measure perl "$anchors/write_xls_writeexcel.pl" "$work/wex.xls" "$rows" "$params" dec1); wex+=("$s"); wexMem=$m
  done
  o=$(median "${ours[@]}") x=$(median "${xlwt[@]}") w=$(median "${wex[@]}")
  size=$(stat -c %s "$work/ours.xls")
  verdict=$("$py" "$anchors/verify_xls.py" "$work/ours.xls" $((rows + 3)) $((params + 3)) | grep -o -- '-> [A-Z]*')
  echo "$((params + 3)) columns: ours ${o} s, xlwt ${x} s ($(ratio "$x" "$o") x ours), WriteExcel ${w} s ($(ratio "$w" "$o") x ours);" \
       "peak ours $((oursMem / 1024)) MiB for a $((size / 1048576)) MiB file (goal <= $((2 * size / 1048576 + 30)) MiB)," \
       "xlwt $((xlwtMem / 1024)) MiB, WriteExcel $((wexMem / 1024)) MiB; xlrd check of ours $verdict"
done

echo "== norvane-tool export-xls: $rows readings lines of K633B1 (28 readings), whole process against xlwt"
mkdir -p "$work/export"
"$py" "$anchors/gen_masterlog.py" "$work/export/VL_Master_Log_0001.txt" "$rows" 40
"$bin/norvane-tool" doc new "$work/export/net.vlxd" --instrument 1:K633B1 >/dev/null 2>&1
e0=1299225903
ours=() xlwt=() oursMem=0 oursCpu=()
for ((i = 0; i < reps; i++)); do
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$bin/norvane-tool" export-xls "$work/export/net.vlxd" 1 \
    --from "$e0" --to "$((e0 + rows * 300))" "$work/export/ours.xls" >/dev/null 2>&1
  read -r s m u y <"$work/time"; ours+=("$s"); oursMem=$m; oursCpu+=("$(awk -v u="$u" -v y="$y" 'BEGIN { print u + y }')")
  read -r s _ < <(measure "$py" "$anchors/write_xls_xlwt.py" "$work/xlwt.xls" "$rows" 28 dec1); xlwt+=("$s")
done
o=$(median "${ours[@]}") x=$(median "${xlwt[@]}") c=$(median "${oursCpu[@]}")
echo "export-xls: ours ${o} s (processor ${c} s, peak $((oursMem / 1024)) MiB), xlwt ${x} s ($(ratio "$x" "$o") x ours; goal >= 30)"

echo "== History CSV over $lines master log lines"
"$py" "$anchors/gen_masterlog.py" "$work/VL_Master_Log_0001.txt" "$lines" 40
"$bin/norvane-tool" doc new "$work/net.vlxd" --instrument 1:K633B1 >/dev/null 2>&1
t0=1299225903
t1=$((t0 + lines * 300))
ours=() awkrun=()
for ((i = 0; i < reps; i++)); do
  read -r s _ < <(measure "$bin/norvane-tool" history "$work/net.vlxd" 1 --from "$t0" --to "$t1" --all); ours+=("$s")
  read -r s _ < <(measure mawk -v t0="$t0" -v t1="$((t1 + 1))" -f "$anchors/read_window.awk" "$work/VL_Master_Log_0001.txt"); awkrun+=("$s")
done
o=$(median "${ours[@]}") a=$(median "${awkrun[@]}")
echo "history --all: ours ${o} s, mawk decoder ${a} s ($(ratio "$a" "$o") x ours; goal >= 5)"

echo "== History reader (bench_history, one run)"
"$bin/bench_history" --benchmark_filter='ReadWholeLog|ReadLastDay|WcLines' --benchmark_format=csv 2>/dev/null |
  awk -F, '/^"(ReadWholeLog|ReadLastDay|WcLines)/ { gsub(/"/, "", $1); sub(/\/real_time/, "", $1); t[$1] = $3; print "  " $1 ": " $3 " " $5 }
           END { if (t["WcLines"] > 0) printf "whole log: %.1f x the line count (goal <= 5); last day, indexed: %.3f ms (goal < 2)\n", t["ReadWholeLog"] / t["WcLines"], t["ReadLastDayIndexed"] }'

echo "== Tool start-up"
xml=$bin/XML
tool=() lint=() bare=()
for ((i = 0; i < reps * 3; i++)); do
  read -r s _ < <(measure "$bin/norvane-tool" catalogue); tool+=("$s")
  read -r s _ < <(measure xmllint --noout "$xml"/*.xml); lint+=("$s")
  read -r s _ < <(measure sh -c "'$bin/norvane-tool' >/dev/null 2>&1; true"); bare+=("$s")
done
o=$(median "${tool[@]}") l=$(median "${lint[@]}") b=$(median "${bare[@]}")
echo "catalogue: ours ${o} s, xmllint ${l} s ($(ratio "$o" "$l") x xmllint); start-up alone (usage text) ${b} s"
