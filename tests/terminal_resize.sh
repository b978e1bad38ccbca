#!/bin/bash
# A terminal smaller than 80 x 25 shows a one-line notice and keeps the
# program's state; once large enough the whole screen is drawn again.
source "$(dirname "$0")/terminal_lib.sh" "$1"

name=small_start
start "$name" 20 60 C.UTF-8 xterm-256color
wait_until "rows_of $name 1 1 | grep -q '80 x 25'" ||
  fail "$name: no notice on row 1: $(rows_of "$name" 1 1)"
[ -z "$(rows_of "$name" 2 20 | tr -d ' \n')" ] || fail "$name: more than one line shown"
tmx resize-window -t "$name:" -x 80 -y 30
wait_row "$name" 24 "$USAGE_PROMPT"
expect_rows "$name" 1 "$USAGE_TOP"

# Shrunk while the help text is up, then enlarged: the help text again.
send "$name" h
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
tmx resize-window -t "$name:" -x 79 -y 30
wait_until "rows_of $name 1 1 | grep -q '80 x 25'" || fail "$name: no notice after shrinking"
tmx resize-window -t "$name:" -x 100 -y 40
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
expect_rows "$name" 1 "$HELP"
send "$name" x
finished "$name" 0
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"

report
