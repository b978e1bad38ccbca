#!/bin/bash
# While a dialog waits: bytes written to the terminal behind the program's
# back are wiped by a resize (a SIGWINCH from outside, or the window itself
# resized), since the whole screen is drawn again; a terminal shrunk below
# 80 x 24 shows the notice and, once enlarged, the dialog as it was,
# which then takes its keys and writes its file.
source "$(dirname "$0")/signals_lib.sh" "$1"

# The chooser, scribbled over, then sent SIGWINCH: the title bar and every
# row below it as the chooser draws them, nothing of the scribble.
name=chooser_winch
reach_chooser "$name" 30 80
scribble "$name"
wait_text "$name" 'stray text'
kill -s WINCH "$(pid_of "$name")"
wait_gone "$name" 'stray text'
wait_gone "$name" 'scribbled over'
expect_rows "$name" 2 "$CHOOSER_ROWS"
[[ "$(rows_of "$name" 1 1)" == "$TITLE_START"* ]] ||
  fail "$name: row 1 is no title bar: '$(rows_of "$name" 1 1)'"
send "$name" b
finished "$name" 0
# The launch command is the fourth line of the launch script.
[ "$(sed -n 4p "$(drive_of "$name")/XTG/NEXT.BAT")" = $'C:\\BIN\\TRACKER.EXE -q -x C:\\MUSIC\\SONG.MOD\r' ] ||
  fail "$name: the launch script does not run B: $(cat "$(drive_of "$name")/XTG/NEXT.BAT")"

# The teaching field, scribbled over, then the window made larger: the
# field still holds what was typed, and typing goes on in it.
name=teaching_resize
reach_teaching "$name" 30 80
scribble "$name"
wait_text "$name" 'stray text'
tmx resize-window -t "$name:" -x 100 -y 40
wait_gone "$name" 'stray text'
wait_gone "$name" 'scribbled over'
wait_text "$name" 'Program name # 1: C:\S3M'
[[ "$(rows_of "$name" 1 1)" == "$TITLE_START"* ]] ||
  fail "$name: row 1 is no title bar: '$(rows_of "$name" 1 1)'"

# finish_and_check NAME: the teaching dialog ended as finish_teaching ends
# it; then the association file.
finish_and_check() {
  finish_teaching "$1" || return
  finished "$1" 0
  cmp -s <(printf 'C:\\S3M\\PLAY.EXE\021/LOOP\r\n') "$(drive_of "$1")/UTIL/S3M.DAT" ||
    fail "$1: S3M.DAT is not the one program typed: $(od -c "$(drive_of "$1")/UTIL/S3M.DAT" 2>&1)"
}
finish_and_check "$name"

# Shrunk below 80 x 24 at the teaching field (too narrow, too short, both),
# then enlarged: the notice alone while too small, the field with its text
# after.
SIZES=("60 30" "80 23" "40 10")
for size in "${SIZES[@]}"; do
  read -r cols rows <<<"$size"
  name="small_${cols}x$rows"
  reach_teaching "$name" 30 80
  tmx resize-window -t "$name:" -x "$cols" -y "$rows"
  wait_until "shows_notice $name $rows $cols" ||
    fail "$name: not the notice alone: $(pane_of "$name")"
  tmx resize-window -t "$name:" -x 80 -y 30
  wait_text "$name" 'Program name # 1: C:\S3M'
  [[ "$(rows_of "$name" 1 1)" == "$TITLE_START"* ]] ||
    fail "$name: row 1 is no title bar: '$(rows_of "$name" 1 1)'"
  pane_of "$name" | grep -q 'needs a terminal' && fail "$name: the notice stayed"
  finish_and_check "$name"
done

report
