#!/usr/bin/env bash
# Every program and every norvane-tool command answers --help on standard output and
# --version with exit 0; an unknown option gets one line on standard error and exit 2; a
# word starting with '-' never becomes a file.
#   command_lines.sh BIN_FOLDER
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
faults=0

# Whether the file matches the pattern; "-" for an empty file.
holds() { if [ "$2" = - ]; then [ ! -s "$1" ]; else grep -qE -- "$2" "$1"; fi; }

# expect CODE STDOUT_PATTERN STDERR_PATTERN PROGRAM ARGS...
expect() {
  local code=$1 out=$2 err=$3
  shift 3
  "$bin/$1" "${@:2}" >out.txt 2>err.txt </dev/null
  local got=$?
  if [ "$got" -ne "$code" ] || ! holds out.txt "$out" || ! holds err.txt "$err"; then
    echo "FAILED: $* gave $got, stdout: $(head -c 300 out.txt), stderr: $(head -c 300 err.txt)" >&2
    faults=$((faults + 1))
  fi
  if [ "$code" -eq 2 ] && [ "$(wc -l <err.txt)" -ne 1 ]; then
    echo "FAILED: $* refused in more than one line: $(cat err.txt)" >&2
    faults=$((faults + 1))
  fi
}

for program in norvane-monitor norvane-tool norvane-sim; do
  expect 0 "^usage: $program" - $program --help
  expect 0 "^$program [0-9]+\.[0-9]+" - $program --version
  expect 2 - "^$program: unknown option '--frobnicate'" $program --frobnicate
done
for command in catalogue "doc" "doc new" "doc show" "doc convert" "settings" "settings show" history export-xls; do
  # shellcheck disable=SC2086
  expect 0 "^usage: norvane-tool" - norvane-tool $command --help
  # shellcheck disable=SC2086
  expect 0 "^norvane-tool [0-9]" - norvane-tool $command --version
done
expect 2 - "unknown option '--frobnicate' for doc new" norvane-tool doc new out.vlxd --frobnicate
expect 2 - "unknown option '-x' for history" norvane-tool history plant.vlxd 7 -x
expect 2 - "unknown option '-plant.vlxd' for doc show" norvane-tool doc show -plant.vlxd
expect 2 - "name comes first" norvane-tool doc new --rx on
expect 2 - "unknown command 'frob'" norvane-tool frob
expect 2 - "^norvane-tool: no command" norvane-tool
expect 2 - "unknown option '-plant.vlxd'" norvane-monitor --headless -plant.vlxd
expect 2 - "unknown option '--bogus'" norvane-sim --instrument 7:R4:S4 --bogus

left=$(ls -A | grep -v -e '^out.txt$' -e '^err.txt$')
if [ -n "$left" ]; then
  echo "FAILED: files were made: $left" >&2
  faults=$((faults + 1))
fi
[ "$faults" -eq 0 ] && echo "command lines ok"
exit $((faults > 0))
