#!/bin/bash
# fm-open in a real terminal (tmux): a file under names DOS cannot spell
# goes the whole road under its short names, and the chosen host program
# gets its real host path; a two-letter extension is a kind of its own; a
# file that cannot be routed is said so, and the
# message waits for a key; a hostile name in a message cannot steer the
# terminal.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension TXT
hook_extension MD
hook_extension HTML
make_recorder
mkdir -p "$DRIVE/DOCS/with space" "$DRIVE/EMPTY"
printf 'Dear diary,\n' > "$DRIVE/DOCS/with space/my notes.txt"
printf '<p>page</p>\n' > "$DRIVE/DOCS/with space/my page.html"
printf '# Notes\n' > "$DRIVE/DOCS/README.md"
printf 'x\n' > "$DRIVE/DOCS/README"
printf 'C:\\BIN\\RECORD\020-x\r\nless\022\r\n' > "$DRIVE/OPENER/TXT.DAT"
# routepik names the kind after the path's last three characters, or
# after an extension of one or two letters.
cp "$DRIVE/OPENER/TXT.DAT" "$DRIVE/OPENER/TML.DAT"
cp "$DRIVE/OPENER/TXT.DAT" "$DRIVE/OPENER/MD.DAT"

# The pane's text with wrapped lines joined.
joined_text() { tmx capture-pane -p -J -t "$PANE:"; }

# The whole road: fm-open -> TXT.BAT -> routepik -> NEXT.BAT -> the program.
start_in_pane "$DRIVE/DOCS/with space" "$BUILD/fm-open" "my notes.txt"
wait_for_text 'Please, choose the program [A to B]' || exit 1
send_keys a
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/with space/my notes.txt" -x
grep -qa '^C:\\BIN\\RECORD C:\\DOCS\\W~YRO5AF\\M~2HDBAO.TXT -x' \
  "$DRIVE/XTGOLD/NEXT.BAT" || fail "NEXT.BAT: $(cat "$DRIVE/XTGOLD/NEXT.BAT")"

# A short name keeps its whole extension, and with it its batch file.
rm -f "$WORK/record"
start_in_pane "$DRIVE/DOCS/with space" "$BUILD/fm-open" "my page.html"
wait_for_text 'Please, choose the program [A to B]' || exit 1
send_keys a
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/with space/my page.html" -x
grep -qa '^C:\\BIN\\RECORD C:\\DOCS\\W~YRO5AF\\M~D73ZK9.HTML -x' \
  "$DRIVE/XTGOLD/NEXT.BAT" || fail "NEXT.BAT: $(cat "$DRIVE/XTGOLD/NEXT.BAT")"

# README.md opens with MD.DAT.
rm -f "$WORK/record"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" README.md
wait_for_text 'Please, choose the program [A to B]' || exit 1
send_keys a
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/README.md" -x
grep -qa '^C:\\BIN\\RECORD C:\\DOCS\\README.MD -x' \
  "$DRIVE/XTGOLD/NEXT.BAT" || fail "NEXT.BAT: $(cat "$DRIVE/XTGOLD/NEXT.BAT")"

# A file that cannot be routed, with no fallback opener: the reason and
# the setting that would open it, then a wait for a key; the terminal's
# modes come back as they were.
rm -f "$WORK/record"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" README
wait_for_text 'Press any key to return' || exit 1
[ "$(joined_text | head -3)" = "fm-open: README: no program is set to open files without an extension
fm-open: no opener takes it instead: ROUTEPIK_FALLBACK names the program for files routepik does not open
Press any key to return" ] || fail "the refusal reads: $(joined_text)"
has_ended "$PANE" && fail "fm-open ended before a key"
send_keys x
ends_with "$PANE" 1 && modes_kept "$PANE"
expect_not_recorded
# An ending signal at the wait gives the terminal back too.
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" README
wait_for_text 'Press any key to return' || exit 1
kill -TERM "$(pid_of "$PANE")"
ends_with "$PANE" 143 && modes_kept "$PANE"
# ROUTEPIK_PAUSE=0: no wait.
start_in_pane "$DRIVE/DOCS" env ROUTEPIK_PAUSE=0 "$BUILD/fm-open" README
ends_with "$PANE" 1
screen_text | grep -q 'Press any key' && fail "ROUTEPIK_PAUSE=0 still waits"

# A name that would set the title, clear the screen and draw a prompt if it
# reached the terminal raw.
evil=$'x\e]2;PWNED\a\e[2J\e[5;5HFAKE PROMPT.txt'
printf 'x\n' > "$DRIVE/DOCS/$evil"
title_before=$(tmx display-message -p -t "$PANE:" '#{pane_title}')
start_in_pane "$DRIVE/DOCS" env ROUTEPIK_PAUSE=0 bash -c \
  'echo STILL HERE; exec "$@"' fm-open "$BUILD/fm-open" "$evil" "$DRIVE/EMPTY"
ends_with "$PANE" 1
expect_row 1 'STILL HERE'
joined_text | grep -qF 'FAKE PROMPT.txt: no program is set to open .TXT files' ||
  fail "no message: $(joined_text)"
joined_text | grep -qF '←]2;PWNED•←[2J←[5;5HFAKE PROMPT.txt' ||
  fail "the name is not shown as glyphs: $(joined_text)"
[ "$(screen_row 5)" = '    FAKE PROMPT.txt' ] && fail "the name drew on the screen"
title_after=$(tmx display-message -p -t "$PANE:" '#{pane_title}')
[ "$title_after" = "$title_before" ] || fail "the title became '$title_after'"
case $title_after in *PWNED*) fail "the title was set" ;; esac
report
