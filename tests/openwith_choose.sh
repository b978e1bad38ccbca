#!/bin/bash
# A known kind of file with two programs: the list, the live clock while the
# chooser waits, key b, and the launch script it writes.
source "$(dirname "$0")/openwith_lib.sh" "$1"

NOTICE='Written anew at every open; the hook script runs it once'
: > "$DRIVE/MUSIC/SONG.MOD"
printf 'C:\\PLAYERS\\MODPLAY.EXE\020/V\r\nC:\\BIN\\TRACKER.EXE\021-q -x\r\n' \
  > "$DRIVE/UTIL/MOD.DAT"

start_routepik 'c:\music\song.mod' 'c:\xtg' 'c:\util'
wait_for_text 'Please, choose the program [A to B]' || exit 1
expect_row 3 "$(framed_row '   A) C:\PLAYERS\MODPLAY.EXE [File] /V')"
expect_row 4 "$(framed_row '   B) C:\BIN\TRACKER.EXE -q -x [File] ')"
expect_row 25 'Please, choose the program [A to B]'

# The clock on the title bar goes on while the chooser waits for a key.
first=$(screen_row 1)
wait_until '[ "$(screen_row 1)" != "$first" ]' ||
  fail "the clock stood still: '$first'"
second=$(screen_row 1)
case "$second" in
  *RoutePICK\ for\ XtreeGold\(tm\)*) ;;
  *) fail "row 1 is no title bar: '$second'" ;;
esac

# Keys outside A to B are ignored; b picks the second entry. The b behind
# them is the sentinel: the script it writes shows that they neither ended
# the chooser nor chose.
send_keys c Escape 5
send_keys b
wait_for_end || exit 1
expect_bytes "$DRIVE/XTG/NEXT.BAT" \
  '@ECHO OFF\r\nREM ----- This file is created by RoutePICK for XtreeGold  (tm) -----\r\nREM ----- %s\r\nC:\\BIN\\TRACKER.EXE -q -x C:\\MUSIC\\SONG.MOD\r\nREM ----- End of Script\r\n' \
  "$NOTICE"
report
