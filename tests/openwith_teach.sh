#!/bin/bash
# An unknown kind of file: taught two programs, then opened again, when the
# chooser lists what was taught.
source "$(dirname "$0")/openwith_lib.sh" "$1"

NOTICE='Written anew at every open; the hook script runs it once'
: > "$DRIVE/MUSIC/SONG.S3M"
printf 'old\r\n' > "$DRIVE/XTG/NEXT.BAT"

start_routepik 'C:\MUSIC\SONG.S3M' 'C:\XTG' 'C:\UTIL'
wait_for_text 'Would you like to add this format to the list?' || exit 1
send_keys y
wait_for_text 'Program name # 1:' || exit 1
[ -e "$DRIVE/XTG/NEXT.BAT" ] && fail "the old NEXT.BAT is still there"
send_keys 'C:\S3M\PLAY.EXE' Enter '/LOOP' Enter
wait_for_text 'Are the options [A]fter or [B]efore the file name?' || exit 1
send_keys b
wait_for_text 'Program name # 2:' || exit 1
send_keys 'VIEWER' Enter Enter
wait_for_text 'Program name # 3:' || exit 1
send_keys Enter Enter
wait_for_end || exit 1
expect_bytes "$DRIVE/UTIL/S3M.DAT" 'C:\\S3M\\PLAY.EXE\021/LOOP\r\nVIEWER\022\r\n'
[ -e "$DRIVE/XTG/NEXT.BAT" ] && fail "teaching left a NEXT.BAT"

# Opened again, the file's kind is known.
start_routepik 'C:\MUSIC\SONG.S3M' 'C:\XTG' 'C:\UTIL'
wait_for_text 'Please, choose the program [A to B]' || exit 1
expect_row 3 "$(framed_row '   A) C:\S3M\PLAY.EXE /LOOP [File] ')"
expect_row 4 "$(framed_row '   B) VIEWER  [File] ')"
send_keys A
wait_for_end || exit 1
expect_bytes "$DRIVE/XTG/NEXT.BAT" \
  '@ECHO OFF\r\nREM ----- This file is created by RoutePICK for XtreeGold  (tm) -----\r\nREM ----- %s\r\nC:\\S3M\\PLAY.EXE /LOOP C:\\MUSIC\\SONG.S3M\r\nREM ----- End of Script\r\n' \
  "$NOTICE"
report
