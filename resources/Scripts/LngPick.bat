#!/bin/sh
# Opens the instrument user manuals in the language of the session ($LANG), English when
# there are none in that language. Started by the program's Help menu, without arguments.
exec "$(dirname "$0")/open-help.sh" instruments.html
