#!/usr/bin/env bash
# Fails when a source of a layer includes a header of a higher layer, or when a layer
# below the framework includes Qt. Layers of one level may include each other.
#   tools/check-layers.sh [SOURCE_FOLDER]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"

declare -A level=(
  [base]=0
  [values]=1 [catalogue]=1
  [serial]=2 [network]=2 [history]=2 [document]=2 [export]=2 [http]=2
  [framework]=3
  [views]=4 [dialogs]=4 [app]=4
)

faults=0
for dir in "$root"/src/*/; do
  layer="$(basename "$dir")"
  if [[ -z "${level[$layer]+set}" ]]; then
    echo "src/$layer: not a known layer" >&2
    faults=$((faults + 1))
    continue
  fi
  own=${level[$layer]}
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    if [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\"([a-z]+)/ ]]; then
      used="${BASH_REMATCH[1]}"
      if [[ -n "${level[$used]+set}" && ${level[$used]} -gt $own ]]; then
        echo "${file#"$root"/}:$line: layer $layer includes a header of the higher layer $used" >&2
        faults=$((faults + 1))
      fi
    elif [[ "$text" =~ \#[[:space:]]*include[[:space:]]*\<Q && $own -lt ${level[framework]} ]]; then
      echo "${file#"$root"/}:$line: layer $layer includes Qt" >&2
      faults=$((faults + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$dir" --include='*.hpp' --include='*.cpp' --include='*.h' || true)
done

if ((faults > 0)); then
  echo "$faults layer fault(s)" >&2
  exit 1
fi
echo "layers in order"
