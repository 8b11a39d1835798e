#!/bin/sh
# open-help.sh PAGE: shows help/<language>/PAGE of the program's shared files with xdg-open.
# What goes wrong is written to the program's error log, which the operator already knows to
# read; the program names its folder in NORVANE_LOG_DIR.
prog=$(cd "$(dirname "$0")/.." && pwd)
page=$1
lng=$(printf '%s' "${LC_ALL:-${LC_MESSAGES:-${LANG:-en}}}" | cut -c1-2)
file="$prog/help/$lng/$page"
[ -f "$file" ] || file="$prog/help/en/$page"
log() { printf '\n%s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$*" >>"${NORVANE_LOG_DIR:-$prog}/VL_Error_Log_W.txt"; }
if [ ! -f "$file" ]; then
  log "Help: no page $page in $prog/help"
  exit 1
fi
if ! command -v xdg-open >/dev/null 2>&1; then
  log "Help: xdg-open is not installed; the page is $file"
  exit 1
fi
exec xdg-open "$file"
