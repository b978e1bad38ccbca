#!/bin/bash
# The whole road for a kind of file not known yet: the teaching dialog
# learns one program, this open starts nothing (fm-open says so and waits
# for a key), and the next open starts that program on the file. Declined,
# nothing is learnt. A one-letter extension is a kind of its own.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension CSV
hook_extension C
make_recorder
printf 'planet,moons\nMars,2\n' > "$DRIVE/DOCS/planets.csv"
# A launch script left by an earlier open must not run again.
printf '@ECHO OFF\r\nC:\\BIN\\RECORD stale\r\n' > "$DRIVE/XTGOLD/NEXT.BAT"

start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/planets.csv"
wait_for_text "Sorry, RoutePICK doesn't know this file format" || exit 1
send_keys y
wait_for_text 'Program name # 1:' || exit 1
type_text 'C:\BIN\RECORD'
send_keys Enter
type_text '-n 3'
send_keys Enter
wait_for_text 'Are the options [A]fter or [B]efore the file name?' || exit 1
send_keys b
wait_for_text 'Program name # 2:' || exit 1
send_keys Enter Enter
expect_said 'routepik knows CSV files now (C:\OPENER\CSV.DAT): open the file again to use what it learnt' 3
expect_not_recorded
[ -e "$DRIVE/XTGOLD/NEXT.BAT" ] && fail "the old launch script is still there"
expect_bytes "$DRIVE/OPENER/CSV.DAT" 'C:\\BIN\\RECORD\021-n 3\r\n'

# One program known: it is taken at once.
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/planets.csv"
wait_for_end || exit 1
expect_recorded -n 3 "$DRIVE/DOCS/planets.csv"

# main.c is of kind C: taught, it writes C.DAT, and then it opens.
rm -f "$WORK/record"
printf 'int main;\n' > "$DRIVE/DOCS/main.c"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/main.c"
wait_for_text "Sorry, RoutePICK doesn't know this file format" || exit 1
send_keys y
wait_for_text 'Program name # 1:' || exit 1
type_text 'C:\BIN\RECORD'
send_keys Enter Enter
wait_for_text 'Program name # 2:' || exit 1
send_keys Enter Enter
expect_said 'routepik knows C files now (C:\OPENER\C.DAT): open the file again to use what it learnt' 3
expect_bytes "$DRIVE/OPENER/C.DAT" 'C:\\BIN\\RECORD\022\r\n'
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/main.c"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/main.c"

# Declined: nothing learnt, and said so.
printf 'x\n' > "$DRIVE/DOCS/notes.csv"
rm "$DRIVE/OPENER/CSV.DAT"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/notes.csv"
wait_for_text "Sorry, RoutePICK doesn't know this file format" || exit 1
send_keys n
wait_for_text 'Ok! Try again...' || exit 1
send_keys x
expect_said 'nothing was learnt: routepik still does not know CSV files' 4
[ -e "$DRIVE/OPENER/CSV.DAT" ] && fail "declined, CSV.DAT was written"
expect_not_recorded
report
