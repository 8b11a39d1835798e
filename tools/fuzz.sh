#!/usr/bin/env bash
# Builds one fuzz target with clang and libFuzzer and runs it.
#   tools/fuzz.sh TARGET [SECONDS]     e.g. tools/fuzz.sh xml_document 3600
# Needs clang-14 and libclang-rt-14-dev (installed here when missing). New inputs collect in
# build-fuzz/corpus/TARGET; the repository's seeds are read, never written.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: tools/fuzz.sh TARGET [SECONDS]}"
seconds="${2:-3600}"

need=()
command -v clang++-14 >/dev/null || need+=(clang-14)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if ((${#need[@]} > 0)); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y --no-install-recommends "${need[@]}"
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNV_FUZZ=ON -DNV_SANITIZE=address,undefined -DNV_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tools/ubsan.supp"
exec "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "build-fuzz/corpus/$target" "fuzz/corpus/$target"
