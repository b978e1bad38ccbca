#!/bin/bash
# The usage screen in a real terminal, for several terminal types and
# locales: its text and colours, any key ending it with the screen left in
# place and the cursor where the program left it, H showing the help text, the terminal's modes
# given back, Ctrl+C being a key like any other.
source "$(dirname "$0")/terminal_lib.sh" "$1"

# name locale TERM key: the key that ends the usage screen.
CASES=(
  "utf8_xterm256 C.UTF-8 xterm-256color x"
  "utf8_tmux     C.UTF-8 tmux-256color  Up"
  "utf8_screen   C.UTF-8 screen         Enter"
  "c_xterm8      C       xterm          F1"
  "c_linux       C       linux          C-c"
)

for case in "${CASES[@]}"; do
  read -r name locale term key <<<"$case"
  start "$name" 30 80 "$locale" "$term"
  wait_row "$name" 24 "$USAGE_PROMPT"
  expect_rows "$name" 1 "$USAGE_TOP"
  [ "$(rows_of "$name" 25 25)" = "" ] || fail "$name: row 25 not blank"
  row1=$(colour_row "$name" 1)
  # Light grey on black from the first cell on, and no other background.
  grey_on_black "$row1" ||
    fail "$name: row 1 is not light grey on black: $(printf '%q' "$row1")"
  cursor=$(tmx display -p -t "$name:" '#{cursor_y},#{cursor_x}')
  [ "$cursor" = "23,54" ] || fail "$name: cursor at $cursor, expected row 24 column 55"
  send "$name" "$key"
  finished "$name" 0
  # The usage screen stays, nothing scrolled; the shell's output goes on
  # from the program's cursor, behind the prompt.
  expect_rows "$name" 1 "$USAGE_TOP"
  wait_row "$name" 24 "${USAGE_PROMPT}DONE"
  [ -z "$(rows_of "$name" 25 30 | tr -d ' \n')" ] || fail "$name: output below the screen"
done

# H scrolls the help text in: the 24 help lines on rows 1 to 24, row 25
# blank; one more key ends the program with this on the screen.
for key in h H; do
  name="help_key_$key"
  start "$name" 30 80 C.UTF-8 xterm-256color
  wait_row "$name" 24 "$USAGE_PROMPT"
  send "$name" "$key"
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
  expect_rows "$name" 1 "$HELP"
  [ "$(rows_of "$name" 25 25)" = "" ] || fail "$name: row 25 not blank"
  [ ! -s "$WORK/$name/status" ] || fail "$name: ended before the second key"
  send "$name" q
  finished "$name" 0
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"
  sed '$d' "$HELP" >"$WORK/help_23"
  expect_rows "$name" 1 "$WORK/help_23"
done

report
