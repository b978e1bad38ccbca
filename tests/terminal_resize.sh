#!/bin/bash
# A terminal smaller than 80 x 24 shows a notice that fits its width and
# keeps the program's state; keys typed meanwhile are dropped, but Escape,
# q and Ctrl+C end the program as on a terminal it cannot use; once large
# enough the whole screen is drawn again and keys act. A terminal of 80 x
# 24 shows 24 of the screen's 25 rows: rows 1 to 24 of a screen whose row
# 25 is blank, rows 2 to 25 of any other.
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

# chooser NAME ROWS COLS: routepik on SONG.MOD in a window of that size.
chooser() {
  run_in_window -e "$1" "$2" "$3" "$DRIVE" env -u COMSPEC LC_ALL=C.UTF-8 \
    TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" ROUTEPIK_STATUS="$WORK/$1.status" \
    "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
}

# At 70 x 20, each way out of the notice: exit 1, no launch script, the
# terminal given back, and the end told as a terminal that cannot be used.
for key in Escape q C-c; do
  name="leave_$key"
  rm -f "$DRIVE/XTG/NEXT.BAT"
  chooser "$name" 20 70
  wait_until "shows_notice $name 20 70" || fail "$name: no notice: $(pane_of "$name")"
  send "$name" "$key"
  finished "$name" 1
  [ ! -e "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: a launch script was written"
  [ "$(cat "$WORK/$name.status" 2>/dev/null)" = "$(printf 'terminal\tsmall')" ] ||
    fail "$name: the end told is '$(cat "$WORK/$name.status" 2>/dev/null)'"
done

# 80 x 24: the chooser shows rows 2 to 25 of what 80 x 25 shows (the title
# row and its clock left out), and a letter opens the file.
chooser tall 25 80
wait_text tall "Please, choose the program [A to B]"
rows_of tall 2 25 >"$WORK/tall_rows"
chooser short 24 80
wait_text short "Please, choose the program [A to B]"
wait_until "rows_of short 1 24 | cmp -s '$WORK/tall_rows' -" || {
  rows_of short 1 24 >"$WORK/short_rows"
  fail "short: rows differ from rows 2 to 25 at 80 x 25:
$(diff -u "$WORK/tall_rows" "$WORK/short_rows")"
}
rm -f "$DRIVE/XTG/NEXT.BAT"
send short a
finished short 0
sed -n 4p "$DRIVE/XTG/NEXT.BAT" | grep -q '^PLAY C:\\MUSIC\\SONG.MOD' ||
  fail "short: the launch script is not PLAY's: $(cat "$DRIVE/XTG/NEXT.BAT" 2>/dev/null)"
send tall b
finished tall 0

# The usage screen, whose row 25 is blank: rows 1 to 24 of it.
start usage_tall 25 80 C.UTF-8 tmux-256color
wait_row usage_tall 24 "$USAGE_PROMPT"
rows_of usage_tall 1 24 >"$WORK/usage_rows"
start usage_short 24 80 C.UTF-8 tmux-256color
wait_row usage_short 24 "$USAGE_PROMPT"
expect_rows usage_short 1 "$WORK/usage_rows"
send usage_short x
finished usage_short 0
send usage_tall x
finished usage_tall 0

report
