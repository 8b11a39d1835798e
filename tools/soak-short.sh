#!/usr/bin/env bash
# The soak benchmark's short form: the headless program against the simulator for three
# minutes with 16 instruments and every fault once (bench/soak --help for the long form).
#   tools/soak-short.sh [BIN_FOLDER]      default: build/bin, as tools/test.sh builds it
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 bench/soak --minutes "${NV_SOAK_MINUTES:-3}" --instruments "${NV_SOAK_INSTRUMENTS:-16}" \
  --bin "${1:-build/bin}"
