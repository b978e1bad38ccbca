#!/bin/bash
# routepik with a help switch in a real terminal: the 24 help lines on rows
# 1 to 24 of the cleared screen in light grey on black, the cursor behind
# the last line, a key ending the program with the text left in place.
source "$(dirname "$0")/terminal_lib.sh" "$1"

# name locale TERM switch
CASES=(
  "slash_h  C.UTF-8 xterm-256color /h"
  "query    C       xterm          /?"
  "dash_h   C       linux          -H"
)
for case in "${CASES[@]}"; do
  read -r name locale term switch <<<"$case"
  start "$name" 30 80 "$locale" "$term" "$switch"
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
  expect_rows "$name" 1 "$HELP"
  [ "$(rows_of "$name" 25 25)" = "" ] || fail "$name: row 25 not blank"
  row=$(colour_row "$name" 4)
  grey_on_black "$row" ||
    fail "$name: row 4 is not light grey on black: $(printf '%q' "$row")"
  cursor=$(tmx display -p -t "$name:" '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "23,67" ] || fail "$name: cursor at $cursor, expected row 24 column 68"
  send "$name" Escape
  finished "$name" 0
  # The shell goes on where the help text left the cursor.
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"
  sed '$d' "$HELP" >"$WORK/help_23"
  expect_rows "$name" 1 "$WORK/help_23"
done

report
