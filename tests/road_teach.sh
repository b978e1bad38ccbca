#!/bin/bash
# The whole road for a kind of file not known yet: the teaching dialog
# learns one program, this open starts nothing, and the next open starts
# that program on the file. A one-letter extension is a kind of its own.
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
wait_for_end || exit 1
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
wait_until "has_ended $PANE" || fail "main.c: the teaching did not end"
expect_bytes "$DRIVE/OPENER/C.DAT" 'C:\\BIN\\RECORD\022\r\n'
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/main.c"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/main.c"
report
