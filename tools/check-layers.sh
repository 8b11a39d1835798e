#!/usr/bin/env bash
# Fails when a source of a layer includes a header of a layer at its level or above, or
# when a layer below the framework includes Qt. Every layer has a level of its own, in
# the order their includes allow: a layer may include only the layers listed before it.
#   tools/check-layers.sh [SOURCE_FOLDER]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"

declare -A level=(
  [base]=0 [values]=1 [catalogue]=2
  [serial]=3 [network]=4 [history]=5 [document]=6 [export]=7 [http]=8
  [framework]=9
  [views]=10 [dialogs]=11 [app]=12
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
      if [[ "$used" != "$layer" && -n "${level[$used]+set}" && ${level[$used]} -ge $own ]]; then
        echo "${file#"$root"/}:$line: layer $layer includes a header of the layer $used, not below it" >&2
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
