#!/usr/bin/env bash
# The usage and help screens in a real terminal (tmux, 80 x 25): what they
# show, H on the usage screen, the exit code, and the terminal's settings
# given back as they were.
# Usage: usage_screens.sh BUILD_DIR

source "$(dirname "$0")/terminal_lib.sh" "$1"

# Runs routepik with the arguments in a fresh 80 x 25 pane; the pane keeps
# the terminal settings before and after, and the exit code.
start_routepik() {
  open_pane 25 80 "$WORK" env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    TERM=screen-256color "$ROUTEPIK" "$@"
}

# The usage screen: rows 1 to 7 and 24, no information line longer than 70.
check_usage_screen() {
  expect_rows "$PANE" 1 "$USAGE_TOP"
  expect_row 24 "$USAGE_PROMPT"
  local long
  long=$(screen_text | sed -n '8,23p' | sed 's/ *$//' | awk 'length > 70')
  [ -z "$long" ] || fail "information lines longer than 70: $long"
}

# No arguments, then an arrow key: the usage screen stays.
start_routepik
wait_for_text "<Press H for immediate help" && {
  check_usage_screen
  send_keys Up
  finished "$PANE" 0
  # Left on the screen after the end (the prompt of the shell may follow).
  screen_text | grep -qF "<Press H for immediate help" ||
    fail "the usage screen did not stay"
  screen_text | grep -qF "troubles to install" && fail "help shown on Up"
}

# No arguments, then h: the help text scrolls in over the usage screen.
start_routepik
wait_for_text "<Press H for immediate help" && {
  send_keys h
  wait_for_text "troubles to install RoutePICK" && {
    wait_rows "$PANE" 1 "$HELP"
    [ -z "$(screen_text | sed -n '25p' | tr -d ' ')" ] || fail "row 25 not blank"
    send_keys Enter
    finished "$PANE" 0
    screen_text | grep -qF "troubles to install RoutePICK" ||
      fail "the help text did not stay"
  }
}

# A help switch in lower case: the help text on the cleared screen.
start_routepik /h
wait_for_text "troubles to install RoutePICK" && {
  expect_rows "$PANE" 1 "$HELP"
  send_keys x
  finished "$PANE" 0
}

report
