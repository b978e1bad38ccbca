#!/bin/bash
# The two ends inside an open request start no program: the error exit (an
# association file with a line that holds no placement character; the
# hook is run as the file manager runs it) and the not-found end (the hook
# given a file that is not there).
# Nor does a terminal that routepik cannot use, right after an open that
# chose a program: the earlier launch script is gone before anything is
# shown. Nor does a hook whose routepik cannot start (moved away, or not
# executable) after such an open: fm-open removed the earlier launch script
# before it ran the hook.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
make_recorder
hook_extension C
hook_extension TXT
printf 'int main;\n' > "$DRIVE/DOCS/main.c"
printf 'C:\\BIN\\RECORD\022\r\n' > "$DRIVE/OPENER/TXT.DAT"
printf 'C:\\BIN\\RECORD\022\r\nnano -v\r\n' > "$DRIVE/OPENER/C.DAT"

start_in_pane "$DRIVE/XTGOLD" "$BUILD/dosshell" /C 'C.BAT C:\DOCS\MAIN.C'
wait_for_text 'Error in the command line' || exit 1
expect_row 1 ''
expect_row 2 'Error in the command line'
expect_row 3 'Please, check the spelling.'
expect_row 4 'Type ROUTEPIK /H to get help.'
wait_for_end || exit 1
expect_not_recorded

# The same on a terminal of 25 rows: the error lines stay on rows 2 to 4,
# and what the hook script says next starts on row 6, below them.
PANE_ROWS=25 start_in_pane "$DRIVE/XTGOLD" "$BUILD/dosshell" /C 'C.BAT C:\DOCS\MAIN.C'
wait_for_end || exit 1
expect_row 1 ''
expect_row 2 'Error in the command line'
expect_row 3 'Please, check the spelling.'
expect_row 4 'Type ROUTEPIK /H to get help.'
expect_row 5 ''
expect_row 6 'Bad command or file name'

# The hook script as the file manager runs it, on a file that is gone.
start_in_pane "$DRIVE/XTGOLD" "$BUILD/dosshell" /C 'TXT.BAT C:\DOCS\GONE.TXT'
wait_for_text 'File not found...' || exit 1
expect_row 2 'File not found...'
expect_row 3 'Please, check the spelling.'
expect_row 4 'Type ROUTEPIK /H to get help.'
wait_for_end || exit 1
expect_not_recorded

# a.txt opened and its program chosen; then b.txt on a terminal routepik
# cannot use (TERM unset or dumb): the hook script goes on, and a.txt's
# program does not run again.
printf 'a\n' > "$DRIVE/DOCS/a.txt"
printf 'b\n' > "$DRIVE/DOCS/b.txt"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/a.txt"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/a.txt"
rm -f "$WORK/record"
for term in unset dumb; do
  if [ "$term" = unset ]; then term_env=(env -u TERM); else term_env=(env TERM=dumb); fi
  start_in_pane "$DRIVE/DOCS" "${term_env[@]}" "$BUILD/fm-open" "$DRIVE/DOCS/b.txt"
  wait_for_text 'Bad command or file name' || fail "TERM $term: the hook script did not go on"
  expect_not_recorded
done

# a.txt opened and its program chosen; then b.txt with ROUTEPIK.EXE moved
# away, then not executable: the hook cannot start routepik, and its CALL
# finds no launch script to open a.txt with again.
ROUTEPIK_EXE="$DRIVE/OPENER/ROUTEPIK.EXE"
for how in moved unexecutable; do
  start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/a.txt"
  wait_for_end || exit 1
  expect_recorded "$DRIVE/DOCS/a.txt"
  [ -f "$DRIVE/XTGOLD/NEXT.BAT" ] || fail "$how: a.txt's open left no NEXT.BAT"
  case $how in
    moved) mv "$ROUTEPIK_EXE" "$ROUTEPIK_EXE.away" ;;
    unexecutable) chmod a-x "$ROUTEPIK_EXE" ;;
  esac
  start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/b.txt"
  wait_for_text 'Bad command or file name' || fail "$how: no word of routepik"
  wait_until "has_ended $PANE" || fail "$how: fm-open did not end"
  expect_not_recorded
  [ -e "$DRIVE/XTGOLD/NEXT.BAT" ] && fail "$how: the earlier NEXT.BAT is left"
  case $how in
    moved) mv "$ROUTEPIK_EXE.away" "$ROUTEPIK_EXE" ;;
    unexecutable) chmod a+x "$ROUTEPIK_EXE" ;;
  esac
done
report
