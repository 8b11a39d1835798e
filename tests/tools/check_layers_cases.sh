#!/usr/bin/env bash
# The layer check on small source trees: one include per case, and whether it is a fault.
#   tests/tools/check_layers_cases.sh SOURCE_FOLDER
set -uo pipefail
check="$1/tools/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# layer | included line | expected: ok or fault
cases=(
  "values|#include \"base/Utf8.hpp\"|ok"
  "values|#include \"values/Other.hpp\"|ok"
  "catalogue|#include \"values/Wire.hpp\"|ok"
  "values|#include \"catalogue/Dictionary.hpp\"|fault"
  "network|#include \"serial/Port.hpp\"|ok"
  "serial|#include \"network/Node.hpp\"|fault"
  "network|#include \"history/MasterLog.hpp\"|fault"
  "history|#include \"document/VlxDoc.hpp\"|fault"
  "export|#include \"http/Server.hpp\"|fault"
  "http|#include \"export/Cell.hpp\"|ok"
  "framework|#include \"views/ViewHost.hpp\"|fault"
  "views|#include \"dialogs/PeriodPick.hpp\"|fault"
  "dialogs|#include \"views/ViewKind.hpp\"|ok"
  "app|#include \"views/GphView.hpp\"|ok"
  "document|#include <QString>|fault"
  "framework|#include <QString>|ok"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r layer line expected <<<"$entry"
  rm -rf "$work/src" && mkdir -p "$work/src/$layer"
  printf '%s\n' "$line" >"$work/src/$layer/a.cpp"
  if bash "$check" "$work" >/dev/null 2>&1; then got=ok; else got=fault; fi
  if [[ "$got" != "$expected" ]]; then
    echo "src/$layer: '$line' gave $got, expected $expected" >&2
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
