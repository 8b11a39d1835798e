#!/usr/bin/env bash
# Installs what is missing, builds and runs the test suite.
#   tools/test.sh                                    everything, in build/
#   NV_SANITIZE=address,undefined tools/test.sh      under sanitizers, in build-address+undefined/
#   NV_SANITIZE=thread NV_LAYERS="serial network" tools/test.sh
#                                                    only those layers' test binaries
#   NV_WITH_QT=OFF tools/test.sh                     without the windows
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

san="${NV_SANITIZE:-}"
dir="build${san:+-${san//,/+}}"
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNV_WERROR=ON -DNV_SANITIZE="$san")
# Sanitizer builds: -O1 and line tables only, as the sanitizers advise; the heavy
# Boost.Serialization sources then compile about twice as fast. No benchmarks there.
[[ -n "$san" ]] && options+=(-DNV_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
# NV_WITH_QT=OFF builds the layers below the windows only (the program then runs headless).
[[ -n "${NV_WITH_QT:-}" ]] && options+=(-DNV_WITH_QT="$NV_WITH_QT")
# A compiler cache, when the machine has one, makes repeated runs cheap.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" "${options[@]}" >/dev/null
# Windowed tests draw offscreen; nothing needs a display.
export QT_QPA_PLATFORM=offscreen
if [[ -z "${NV_LAYERS:-}" ]]; then
  cmake --build "$dir"
  exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
fi

# Only the named layers: their test binaries (test_LAYER and test_LAYER_PART, and for
# app the windowed test_appgui too; layers without one are skipped) and their labels.
available="$(cmake --build "$dir" --target help)"
targets=()
labels=()
for layer in $NV_LAYERS; do
  for target in $(sed -n "s/^\(test_${layer}\(_[a-z_]*\|gui\)\?\):.*/\1/p" <<<"$available"); do
    targets+=("$target")
    labels+=("${target#test_}")
  done
done
cmake --build "$dir" --target "${targets[@]}"
label_regex="^($(IFS='|'; echo "${labels[*]}"))\$"
exec ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -L "$label_regex"
