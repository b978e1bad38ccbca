#!/bin/bash
# Two runs teach the unknown kind S3M on one drive at the same time: both
# wait in the teaching dialog, the first finishes and writes S3M.DAT, then
# the second finishes. Nothing is lost: the second run's program comes
# after the first one's. A malformed S3M.DAT that appears meanwhile is left
# as it is and the teaching ends at the error exit; so does a teaching
# whose lock another program keeps (flock(1)), after showing its thanks box
# for the five seconds it waits, keys and all.
source "$(dirname "$0")/signals_lib.sh" "$1"

# second NAME DRIVE: a run of its own on an existing drive, at the teaching
# field with C:\S3M typed.
second() {
  run_in_window -e -d "$1" 30 80 "$2" \
    env -u COMSPEC LC_ALL=C.UTF-8 LANG=C.UTF-8 TERM=screen-256color \
    ROUTEPIK_DRIVES="C=$2" "$ROUTEPIK" 'C:\MUSIC\SONG.S3M' 'C:\XTG' 'C:\UTIL'
  wait_text "$1" 'Would you like to add this format to the list?' || return
  send "$1" y
  wait_text "$1" 'Program name # 1:' || return
  type_text "$1" 'C:\S3M'
  wait_text "$1" 'Program name # 1: C:\S3M'
}

reach_teaching first 30 80 || { report; exit; }
drive=$(drive_of first)
second second "$drive" || { report; exit; }
finish_teaching first
finished first 0
finish_teaching second
finished second 0
expect_bytes "$drive/UTIL/S3M.DAT" 'C:\\S3M\\PLAY.EXE\021/LOOP\r\nC:\\S3M\\PLAY.EXE\021/LOOP\r\n'
[ -z "$(find "$drive" -name '.routepik-*')" ] || fail "temporaries left behind"

# A malformed file appears while a run teaches.
reach_teaching malformed 30 80 || { report; exit; }
drive=$(drive_of malformed)
printf 'no code here\r\n' >"$drive/UTIL/S3M.DAT"
finish_teaching malformed
finished malformed 0
wait_text malformed 'Error in the command line'
expect_bytes "$drive/UTIL/S3M.DAT" 'no code here\r\n'

# Another program keeps the lock and never lets go.
reach_teaching locked 30 80 || { report; exit; }
drive=$(drive_of locked)
# The holder is the sleep itself (exec), so that killing it lets go.
(flock 9 && exec sleep 60) 9<>"$drive/UTIL/.S3M.DAT.lock" &
holder=$!
wait_until "! flock -n $(printf '%q' "$drive/UTIL/.S3M.DAT.lock") true" ||
  fail "the lock was never held"
finish_teaching locked
wait_text locked 'Thank you! Now, I know how to handle this file!'
# Keys typed while it waits, Ctrl+C among them, are not what ends it.
send locked C-c x
wait_text locked 'Error in the command line'
finished locked 0
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
[ -e "$drive/UTIL/S3M.DAT" ] && fail "S3M.DAT was written past a held lock"

report
