#!/bin/bash
# Signals sent to fm-open itself (by a file manager that gives up on it, a
# session that closes, a timer), in a real terminal (tmux). While the hook's
# routepik waits at its menu, an ending signal is passed on to routepik
# alone: routepik gives the terminal back and ends, fm-open waits for it and
# ends by the same signal, and no routepik is left running. SIGINT and
# SIGQUIT do not end fm-open there (the terminal sends them to routepik by
# itself): the menu still takes its key. At fm-open's own "Press any key",
# every ending signal gives the terminal back. Skipped where tmux is
# missing.
# Usage: fm_open_signals.sh BUILD_DIR
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
command -v pgrep >/dev/null || { echo "pgrep is missing: skipped"; exit 77; }
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension TXT
make_recorder
printf 'Dear diary,\n' > "$DRIVE/DOCS/readme.txt"
# Two entries, so that the menu waits for a key.
printf 'C:\\BIN\\RECORD\020-x\r\nC:\\BIN\\RECORD\021-y\r\n' \
  > "$DRIVE/OPENER/TXT.DAT"

# The routepik the hook started: its program is the installed copy.
routepik_running() { pgrep -f -- "$DRIVE/OPENER/" >/dev/null; }

open_at_menu() {
  start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/readme.txt"
  wait_for_text 'Please, choose the program [A to B]' || return 1
  routepik_running || { fail "no routepik runs at the menu"; return 1; }
}

for sig in TERM USR1 ALRM HUP; do
  open_at_menu || continue
  kill -s "$sig" "$(pid_of "$PANE")"
  finished "$PANE" $((128 + $(kill -l "$sig")))
  wait_until '! routepik_running' || {
    fail "SIG$sig: routepik is left running"
    # shellcheck disable=SC2046  # one pid a word
    kill -KILL $(pgrep -f -- "$DRIVE/OPENER/")
  }
  expect_not_recorded
done

# The terminal's own signals: fm-open lives on, and the menu's key opens
# the file.
open_at_menu && {
  kill -s INT "$(pid_of "$PANE")"
  kill -s QUIT "$(pid_of "$PANE")"
  sleep 0.5
  has_ended "$PANE" && fail "SIGINT or SIGQUIT ended fm-open at the menu"
  routepik_running || fail "SIGINT or SIGQUIT reached routepik"
  send_keys a
  finished "$PANE" 0
  expect_recorded "$DRIVE/DOCS/readme.txt" -x
}

# At the pause after a refusal, with its modes raw: each ending signal,
# not only the terminal's own, gives them back before fm-open ends by it.
for sig in USR1 ALRM XCPU PWR VTALRM TERM; do
  kill -l "$sig" >/dev/null 2>&1 || continue
  start_in_pane "$DRIVE/DOCS" env -u ROUTEPIK_PAUSE "$BUILD/fm-open" \
    "$DRIVE/DOCS/missing.txt"
  wait_for_text 'Press any key to return' || continue
  sleep 0.2
  kill -s "$sig" "$(pid_of "$PANE")"
  finished "$PANE" $((128 + $(kill -l "$sig")))
done
report
