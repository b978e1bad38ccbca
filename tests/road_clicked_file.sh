#!/bin/bash
# The whole road in a real terminal (tmux) while files change at the menu:
# the chosen program starts on the very file that was clicked, or not at
# all. A file created while the menu is shown, that now answers to the DOS
# path NEXT.BAT names (a case twin; a new name taking a short name), or
# another file put in the clicked one's place: nothing starts, the
# interpreter says that the file changed and must be opened again, and
# fm-open ends with 1. No program started sees fm-open's record.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension TXT
# make_recorder's program, noting also whether the record reached it.
cat > "$DRIVE/BIN/record" <<EOF
#!/bin/sh
[ -z "\${ROUTEPIK_CLICKED+set}" ] || echo "\$ROUTEPIK_CLICKED" >> '$WORK/leaked'
{ echo started; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
cat '$WORK/record.'\$\$ >> '$WORK/record'
rm -f '$WORK/record.'\$\$
EOF
chmod +x "$DRIVE/BIN/record"
# Two entries, so that the menu waits for a key.
printf 'C:\\BIN\\RECORD\020-x\r\nless\022\r\n' > "$DRIVE/OPENER/TXT.DAT"

readonly CHANGED='changed while the menu was shown; open it again'

# The pane's text with wrapped lines joined.
joined_text() { tmx capture-pane -p -J -t "$PANE:"; }

# Opens DOCS/$1 through fm-open, runs the command $2 while the menu is
# shown, and picks entry A.
open_and_change() {
  rm -f "$WORK/record" "$DRIVE/XTGOLD/NEXT.BAT"
  start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$1"
  wait_for_text 'Please, choose the program [A to B]' || exit 1
  (cd "$DRIVE/DOCS" && eval "$2")
  send_keys a
}

# The DOS path of the file in the program line of NEXT.BAT, as routepik
# wrote it.
next_bat_path() {
  grep -a '^C:\\BIN\\RECORD ' "$DRIVE/XTGOLD/NEXT.BAT" | tr -d '\r' |
    cut -d' ' -f2
}

# Nothing started, the message shown, exit code 1.
expect_refused() {
  ends_with "$PANE" 1
  expect_not_recorded
  joined_text | grep -qF -- "File $(next_bat_path) $CHANGED" ||
    fail "no message: $(joined_text)"
}

# Nothing changes: the program gets the file.
printf 'clicked\n' > "$DRIVE/DOCS/my notes.txt"
open_and_change "my notes.txt" ":"
wait_for_end
expect_recorded "$DRIVE/DOCS/my notes.txt" -x
joined_text | grep -qF -- "$CHANGED" && fail "a message without a change"

# Another file renamed over the clicked one.
printf 'clicked\n' > "$DRIVE/DOCS/my notes.txt"
open_and_change "my notes.txt" \
  "printf 'impostor\n' > zz.tmp && mv zz.tmp 'my notes.txt'"
expect_refused

# A case twin made at the menu: REPORT.TXT is found before report.txt.
printf 'clicked\n' > "$DRIVE/DOCS/report.txt"
open_and_change report.txt "printf 'twin\n' > REPORT.TXT"
expect_refused
rm -f "$DRIVE/DOCS/REPORT.TXT"

# A second copy of a download, made at the menu. Whether it takes the
# clicked file's short name depends on how short names are made; either
# way the program never gets it: it gets the clicked file while the DOS
# path still leads there, and nothing starts once it leads to the copy.
printf 'clicked\n' > "$DRIVE/DOCS/my notes.txt"
rm -f "$DRIVE/DOCS/my notes (1).txt"
open_and_change "my notes.txt" "printf 'the copy\n' > 'my notes (1).txt'"
wait_until "[ -s '$WORK/$PANE/after' ]" || fail "fm-open did not end"
dos=$(next_bat_path)
[ -n "$dos" ] || fail "NEXT.BAT names no file: $(cat "$DRIVE/XTGOLD/NEXT.BAT")"
rm -f "$DRIVE/PROBE.TXT"
(cd "$DRIVE" && road_env "$BUILD/dosshell" /C "COPY $dos C:\\PROBE.TXT" >/dev/null)
if [ "$(cat "$DRIVE/PROBE.TXT" 2>/dev/null)" = 'the copy' ]; then
  expect_refused
else
  [ "$(cat "$DRIVE/PROBE.TXT" 2>/dev/null)" = clicked ] ||
    fail "$dos leads to neither file"
  ends_with "$PANE" 0
  expect_recorded "$DRIVE/DOCS/my notes.txt" -x
fi

[ -e "$WORK/leaked" ] && fail "a program saw the record: $(cat "$WORK/leaked")"
report
