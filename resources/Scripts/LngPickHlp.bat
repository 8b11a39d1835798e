#!/bin/sh
# Opens the Norvane Monitor help in the language of the session ($LANG), English when there
# is none in that language. Started by the program's Help menu, without arguments.
exec "$(dirname "$0")/open-help.sh" index.html
