#!/usr/bin/env bash
# Optional: the outside programs the remote status tests drive when they are installed
# (headless Chromium, Prometheus with promtool). About 140 MB to download and 700 MB on
# disk, so tools/install-deps.sh leaves them out; without them those tests skip.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
missing=()
for p in chromium prometheus; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
