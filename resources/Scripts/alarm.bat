#!/bin/sh
# Example alarm script for Norvane Monitor. Copy it into the folder of the network document
# and make it executable; the program starts it at the start and at the end of each alarm:
#
#   alarm.bat ON TYPE ADDRESS NAME CODE TEXT
#
#   ON       1 when the alarm starts, 0 when it ends
#   TYPE     0 instrument alarm, 1 lost link, 2 blackout of the whole network
#   ADDRESS  the instrument's address (0 for a blackout)
#   NAME     the instrument's name, white space replaced by "_"
#   CODE     the instrument's alarm code (0 when none)
#   TEXT     the alarm's text, white space replaced by "_"
#
# The arguments come straight from the instruments and the document: use them quoted and
# never as a command. This example appends one line to "alarms.txt" beside itself and sends
# shows how to send it to the system log; replace or extend the delivery (mail, SMS gateway, siren relay).

set -u
here=$(dirname -- "$0")
case "${2:-}" in
  0) kind="instrument alarm" ;;
  1) kind="lost link" ;;
  2) kind="network blackout" ;;
  *) kind="alarm type ${2:-?}" ;;
esac
if [ "${1:-}" = 1 ]; then state="START"; else state="END"; fi
line="$(date '+%Y-%m-%d %H:%M:%S') $state $kind: instrument ${3:-?} \"${4:-}\", code ${5:-0}, ${6:-}"
printf '%s\n' "$line" >> "$here/alarms.txt"
# To the system log as well:
# logger -t norvane-alarm -- "$line"
exit 0
