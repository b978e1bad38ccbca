#!/bin/bash
# The screen after the program has ended, on a terminal of 25 rows and on a
# taller one: what the program left stays where it was drawn (nothing
# scrolled) and the shell goes on from the program's cursor: row 6 after
# the error exit, row 1 after a completed open, behind the help text.
source "$(dirname "$0")/terminal_lib.sh" "$1"

DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"
: >"$DRIVE/MUSIC/MAIN.C"

# run NAME ROWS ARGS...: routepik on the drive, DONE printed where it ends.
run() {
  local name=$1 rows=$2
  shift 2
  run_in_window -e -d "$name" "$rows" 80 "$DRIVE" env -u COMSPEC \
    LC_ALL=C.UTF-8 TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
    "$ROUTEPIK" "$@"
}

ERROR_ROWS="$WORK/error_rows"
printf '%s\n' '' 'Error in the command line' 'Please, check the spelling.' \
  'Type ROUTEPIK /H to get help.' '' DONE >"$ERROR_ROWS"

for rows in 25 40; do
  # Error exits: an empty association file, a line without a placement
  # character.
  : >"$DRIVE/UTIL/MOD.DAT"
  printf 'nano -v\r\n' >"$DRIVE/UTIL/C.DAT"
  for target in 'C:\MUSIC\SONG.MOD' 'C:\MUSIC\MAIN.C'; do
    name="error_${rows}_${target##*.}"
    run "$name" "$rows" "$target" 'C:\XTG' 'C:\UTIL'
    finished "$name" 0
    wait_row "$name" 6 DONE
    expect_rows "$name" 1 "$ERROR_ROWS"
    [ -z "$(rows_of "$name" 7 "$rows" | tr -d ' \n')" ] ||
      fail "$name: text below the error lines: $(pane_of "$name")"
  done

  # A completed open clears the screen: the next output starts on row 1.
  printf 'PLAY\x10\r\n' >"$DRIVE/UTIL/MOD.DAT"
  name="open_$rows"
  run "$name" "$rows" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
  finished "$name" 0
  wait_row "$name" 1 DONE
  [ -z "$(rows_of "$name" 2 "$rows" | tr -d ' \n')" ] ||
    fail "$name: text below row 1: $(pane_of "$name")"
  [ -s "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: no launch script"

  # The help text fills rows 1 to 24; its first row stays on a terminal of
  # 25 rows too, and the shell goes on behind its last line.
  name="help_$rows"
  run "$name" "$rows" /H
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
  send "$name" x
  finished "$name" 0
  wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"
  sed '$d' "$HELP" >"$WORK/help_23"
  expect_rows "$name" 1 "$WORK/help_23"
done

report
