#!/bin/bash
# A terminal smaller than 80 x 25 shows a notice that fits its width and
# keeps the program's state; keys typed meanwhile are dropped; once large
# enough the whole screen is drawn again and keys act.
source "$(dirname "$0")/terminal_lib.sh" "$1"

name=small_start
start "$name" 20 60 C.UTF-8 xterm-256color
wait_until "shows_notice $name 20 60" || fail "$name: no notice: $(pane_of "$name")"
tmx resize-window -t "$name:" -x 80 -y 30
wait_row "$name" 24 "$USAGE_PROMPT"
expect_rows "$name" 1 "$USAGE_TOP"

# Shrunk while the help text is up, then enlarged: the help text again.
send "$name" h
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
tmx resize-window -t "$name:" -x 79 -y 30
wait_until "shows_notice $name 30 79" || fail "$name: no notice after shrinking"
tmx resize-window -t "$name:" -x 100 -y 40
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
expect_rows "$name" 1 "$HELP"
send "$name" x
finished "$name" 0
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"

# Started at 70 x 20 on the chooser: a letter typed at the notice starts
# nothing. The notice's change to 69 x 20 shows that the program has read
# what came before it.
DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"
printf 'PLAY\x10\r\nVIEW\x10\r\n' >"$DRIVE/UTIL/MOD.DAT"
name=small_chooser
run_in_window -e "$name" 20 70 "$DRIVE" env -u COMSPEC LC_ALL=C.UTF-8 \
  TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
  "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
wait_until "shows_notice $name 20 70" || fail "$name: no notice: $(pane_of "$name")"
send "$name" a
tmx resize-window -t "$name:" -x 69 -y 20
wait_until "shows_notice $name 20 69" || fail "$name: no notice at 69 x 20: $(pane_of "$name")"
tmx resize-window -t "$name:" -x 80 -y 25
wait_text "$name" "Please, choose the program [A to B]"
wait_text "$name" "B) VIEW [File]"
has_ended "$name" && fail "$name: the letter typed at the notice was taken"
[ ! -e "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: a launch script was written blind"
send "$name" b
finished "$name" 0
sed -n 4p "$DRIVE/XTG/NEXT.BAT" | grep -q '^VIEW C:\\MUSIC\\SONG.MOD' ||
  fail "$name: the launch script is not VIEW's: $(cat "$DRIVE/XTG/NEXT.BAT")"

report
