#!/bin/bash
# The not-found end and the error exit leave no NEXT.BAT for the hook script
# to run, and still show their lines.
# shellcheck disable=SC2059  # $OLD is a format
source "$(dirname "$0")/openwith_lib.sh" "$1"

# The old launch script is a printf format, as expect_bytes takes it.
OLD='@ECHO OFF\r\nC:\\OLD.EXE C:\\MUSIC\\OLD.MOD\r\n'

# The target names no file.
printf "$OLD" > "$DRIVE/XTG/NEXT.BAT"
start_routepik 'C:\MUSIC\NONE.MOD' 'C:\XTG' 'C:\UTIL'
wait_for_end || exit 1
expect_row 1 ''
expect_row 2 'File not found...'
expect_row 3 'Please, check the spelling.'
expect_row 4 'Type ROUTEPIK /H to get help.'
[ -e "$DRIVE/XTG/NEXT.BAT" ] && fail "the not-found end left NEXT.BAT"

# A failure: the association file holds an empty line.
: > "$DRIVE/MUSIC/SONG.MOD"
printf 'PLAY.EXE\020\r\n\r\n' > "$DRIVE/UTIL/MOD.DAT"
printf "$OLD" > "$DRIVE/XTG/NEXT.BAT"
start_routepik 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
wait_for_end || exit 1
expect_row 1 ''
expect_row 2 'Error in the command line'
expect_row 3 'Please, check the spelling.'
expect_row 4 'Type ROUTEPIK /H to get help.'
[ -e "$DRIVE/XTG/NEXT.BAT" ] && fail "the error exit left NEXT.BAT"

# Without the second blank the file-manager directory is unknown: the error
# exit touches nothing.
printf "$OLD" > "$DRIVE/XTG/NEXT.BAT"
start_routepik 'C:\MUSIC\SONG.MOD'
wait_for_end || exit 1
expect_row 2 'Error in the command line'
expect_bytes "$DRIVE/XTG/NEXT.BAT" "$OLD"
report
