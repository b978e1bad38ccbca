#!/bin/bash
# Signals sent to fm-open itself (by a file manager that gives up on it, a
# session that closes, a timer), in a real terminal (tmux). While the hook's
# routepik waits at its menu, an ending signal is passed on to routepik
# alone: routepik gives the terminal back and ends, fm-open waits for it and
# ends by the same signal, and no routepik is left running. SIGINT and
# SIGQUIT do not end fm-open there (the terminal sends them to routepik by
# itself): the menu still takes its key. At fm-open's own "Press any key",
# every ending signal gives the terminal back. routepik killed at its menu
# (SIGKILL, which it cannot answer) leaves the terminal as fm-open found
# it; fm-open killed so leaves no routepik behind, and the terminal is
# given back. Started with SIGCHLD ignored, fm-open still ends with the
# program's exit code, and the program finds SIGCHLD at its default.
# Skipped where tmux is missing.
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

# routepik killed where it cannot give the terminal back: fm-open puts its
# modes back as it found them.
open_at_menu && {
  # shellcheck disable=SC2046  # one pid a word
  kill -KILL $(pgrep -f -- "$DRIVE/OPENER/")
  finished "$PANE" 137
  expect_not_recorded
}

# fm-open killed so: routepik ends with it, and gives the terminal back.
open_at_menu && {
  tty=$(tmx display-message -p -t "$PANE:" '#{pane_tty}')
  kill -KILL "$(pid_of "$PANE")"
  ends_with "$PANE" 137
  wait_until '! routepik_running' || {
    fail "routepik outlived fm-open"
    # shellcheck disable=SC2046  # one pid a word
    kill -KILL $(pgrep -f -- "$DRIVE/OPENER/")
  }
  wait_until "[ \"\$(stty -F '$tty' -g)\" = \"\$(cat '$WORK/$PANE/before')\" ]" ||
    fail "the terminal was left as routepik held it: $(stty -F "$tty" -a | head -4)"
  expect_not_recorded
}

# SIGCHLD ignored by whatever started fm-open: a batch file of the user's
# own runs a program that notes how it finds SIGCHLD and exits with 3.
cat > "$DRIVE/BIN/chld" <<EOF
#!/usr/bin/env python3
import signal, sys
handler = signal.getsignal(signal.SIGCHLD)
open('$WORK/sigchld', 'w').write({signal.SIG_IGN: 'ignored', signal.SIG_DFL: 'default'}.get(handler, 'other'))
sys.exit(3)
EOF
chmod +x "$DRIVE/BIN/chld"
printf '@ECHO OFF\r\nC:\\BIN\\CHLD %%1\r\n' > "$DRIVE/XTGOLD/ZZZ.BAT"
printf 'x\n' > "$DRIVE/DOCS/x.zzz"
(cd "$DRIVE/DOCS" && road_env ROUTEPIK_PAUSE=0 python3 -c '
import os, signal, sys
signal.signal(signal.SIGCHLD, signal.SIG_IGN)
os.execv(sys.argv[1], sys.argv[1:])' "$BUILD/fm-open" "$DRIVE/DOCS/x.zzz" > "$WORK/chld.out" 2>&1)
status=$?
[ "$status" = 3 ] || fail "started with SIGCHLD ignored, fm-open exits $status, not 3: $(cat "$WORK/chld.out")"
[ "$(cat "$WORK/sigchld" 2>/dev/null)" = default ] ||
  fail "the program found SIGCHLD as $(cat "$WORK/sigchld" 2>/dev/null)"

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
