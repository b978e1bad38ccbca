#!/bin/bash
# The whole road for a known kind of file: fm-open runs the extension's copy
# of the hook script, the installed ROUTEPIK.EXE lists the two programs, the
# key picks one, and the launch script starts it on the file's host path
# with the options where the entry's placement puts them.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension TXT
make_recorder
printf 'Dear diary,\n' > "$DRIVE/DOCS/readme.txt"
printf 'C:\\BIN\\RECORD\020--after x\r\nC:\\BIN\\RECORD\021-b -c\r\n' \
  > "$DRIVE/OPENER/TXT.DAT"

# key, then the arguments the chosen program gets
cases=(
  "b|-b|-c|$DRIVE/DOCS/readme.txt"
  "A|$DRIVE/DOCS/readme.txt|--after|x"
)
for c in "${cases[@]}"; do
  key=${c%%|*}
  IFS='|' read -r -a want <<< "${c#*|}"
  start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/readme.txt"
  wait_for_text 'Please, choose the program [A to B]' || exit 1
  expect_row 3 "$(printf '│%-78s│' '   A) C:\BIN\RECORD [File] --after x')"
  expect_row 4 "$(printf '│%-78s│' '   B) C:\BIN\RECORD -b -c [File] ')"
  send_keys "$key"
  wait_for_end || exit 1
  expect_recorded "${want[@]}"
done

# The launch script of the last open stays; its program line is the one
# chosen.
grep -qa '^C:\\BIN\\RECORD C:\\DOCS\\README.TXT --after x' \
  "$DRIVE/XTGOLD/NEXT.BAT" || fail "NEXT.BAT: $(cat "$DRIVE/XTGOLD/NEXT.BAT")"
report
