#!/bin/sh
# Example recovery script for Norvane Monitor. Copy it into the folder of the network
# document and make it executable. The program starts it, without arguments, when the whole
# network has stayed silent for its blackout time, then waits 30 seconds before it tries
# the line again.
#
# This example records the event in "recovery.txt" beside itself.
# Add what brings the line back on the plant, for instance (as root, or with sudo rules):
#   usbreset "USB-Serial Controller"        # reset a USB serial adapter (usbutils)
#   systemctl restart serial-getty@ttyS0    # or whatever holds the port

set -u
here=$(dirname -- "$0")
line="$(date '+%Y-%m-%d %H:%M:%S') serial line silent: recovery script started"
printf '%s\n' "$line" >> "$here/recovery.txt"
# To the system log as well:
# logger -t norvane-recovery -- "$line"
exit 0
