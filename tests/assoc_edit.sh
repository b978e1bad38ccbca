#!/bin/bash
# routepik-assoc edit with a real editor in a real terminal: vim gets the
# terminal and the form; an entry typed with a tab is written in routepik's
# format, and so is one whose tabs the editor turned into blanks; a wrong
# line is named with its cause, and giving up leaves the file as it was. Skipped where vim is missing (make test installs it).
source "$(dirname "$0")/road_lib.sh" "$1"
ASSOC="$BUILD/routepik-assoc"
[ -x "$ASSOC" ] || { echo "no $ASSOC" >&2; exit 1; }
command -v vim >/dev/null || { echo "vim is missing: skipped"; exit 77; }
# No user configuration, no viminfo, no swap file: the keys below mean the
# same everywhere.
EDIT=(env -u VISUAL EDITOR='vim -u NONE -i NONE -n' "$ASSOC" --dir 'C:\OPENER')
mkdir -p "$DRIVE/OPENER"
printf 'C:\\BIN\\RECORD\020--after x\r\n' > "$DRIVE/OPENER/TXT.DAT"

start_in_pane "$DRIVE" "${EDIT[@]}" edit TXT
wait_for_text '# The programs that open files of kind TXT (C:\OPENER\TXT.DAT).' || exit 1
wait_for_text 'C:\BIN\RECORD' || exit 1
send_keys G o
type_text 'nano'
send_keys Tab
type_text 'before'
send_keys Tab
type_text '-v^I+1'
send_keys Escape
type_text ':wq'
send_keys Enter
wait_for_text 'Written C:\OPENER\TXT.DAT: 2 entries.' || exit 1
wait_for_end || exit 1
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\020--after x\r\nnano\021-v\t+1\r\n'

# vim with expandtab turns the tabs into blanks: the line is split at its
# placement word, and the options keep their own blanks.
start_in_pane "$DRIVE" "${EDIT[@]}" edit TXT
wait_for_text 'nano' || exit 1
type_text ':set expandtab'
send_keys Enter G o
type_text 'vi'
send_keys Tab
type_text 'before'
send_keys Tab
type_text '-R  -c 1'
send_keys Escape
type_text ':wq'
send_keys Enter
wait_for_text 'Written C:\OPENER\TXT.DAT: 3 entries.' || exit 1
wait_for_end || exit 1
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\020--after x\r\nnano\021-v\t+1\r\nvi\021-R  -c 1\r\n'

# A line with neither a tab nor a placement word: named, then given up.
start_in_pane "$DRIVE" "${EDIT[@]}" edit TXT
wait_for_text 'nano' || exit 1
send_keys G o
type_text 'vim -R'
send_keys Escape
type_text ':wq'
send_keys Enter
wait_for_text 'form line 12: no tab after the program' || exit 1
wait_for_text 'Edit again (y), or give up and leave TXT.DAT as it is (n)?' || exit 1
type_text 'n'
send_keys Enter
wait_for_text 'given up: TXT.DAT is left as it was' || exit 1
ends_with "$PANE" 1 || exit 1
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\020--after x\r\nnano\021-v\t+1\r\nvi\021-R  -c 1\r\n'
report
