#!/bin/bash
# Signals during the usage screen: the terminal's modes come back as they
# were, the screen stays, and the exit status tells which signal ended the
# program.
source "$(dirname "$0")/terminal_lib.sh" "$1"

# signal and the status a shell reports for it; SEGV and ABRT stand for a
# crash.
CASES=("TERM 143" "HUP 129" "INT 130" "QUIT 131" "SEGV 139" "ABRT 134")
for case in "${CASES[@]}"; do
  read -r sig status <<<"$case"
  name="sig_$sig"
  start "$name" 30 80 C.UTF-8 xterm-256color
  wait_row "$name" 24 "$USAGE_PROMPT"
  kill -s "$sig" "$(cat "$WORK/$name/pid")"
  finished "$name" "$status"
  expect_rows "$name" 1 "$USAGE_TOP"
  [ "$(rows_of "$name" 24 24)" = "$USAGE_PROMPT" ] || fail "$name: prompt row gone"
done

# Stopped from outside and continued: the whole screen is drawn again, so
# whatever reached the terminal meanwhile is gone.
name=stop_cont
start "$name" 30 80 C.UTF-8 xterm-256color
wait_row "$name" 24 "$USAGE_PROMPT"
pid=$(cat "$WORK/$name/pid")
kill -s STOP "$pid"
wait_until "[ \"\$(cut -d' ' -f3 /proc/$pid/stat)\" = T ]" || fail "$name: did not stop"
printf '\e[H\e[2Jscribbled over' >"$(tmx display -p -t "$name:" '#{pane_tty}')"
wait_row "$name" 1 "scribbled over"
kill -s CONT "$pid"
wait_row "$name" 1 "RoutePICK for XtreeGold(tm), 10/04/93, release v1.1"
expect_rows "$name" 1 "$USAGE_TOP"
wait_row "$name" 24 "$USAGE_PROMPT"
send "$name" x
finished "$name" 0

report
