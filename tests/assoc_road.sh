#!/bin/bash
# routepik-assoc on the whole road: a TXT.DAT broken by hand the way a new
# user breaks it (a line appended without the placement character) makes
# every open end at the error exit, and check names the line and the cause;
# edit mends it; add puts a new entry in, and the next open through fm-open
# lists it in the chooser and starts it; text from an entry reaches the
# terminal only as glyphs.
source "$(dirname "$0")/road_lib.sh" "$1"
ASSOC="$BUILD/routepik-assoc"
[ -x "$ASSOC" ] || { echo "no $ASSOC" >&2; exit 1; }
# Found from the hook script in ROUTEPIK_FMDIR, as a user would run it.
assoc() { road_env "$ASSOC" "$@"; }

install_opener
hook_extension TXT
make_recorder
printf 'Dear diary,\n' > "$DRIVE/DOCS/readme.txt"
printf 'C:\\BIN\\RECORD\020--after x\r\n' > "$DRIVE/OPENER/TXT.DAT"
printf 'mcedit\n' >> "$DRIVE/OPENER/TXT.DAT"

# routepik refuses the file, and fm-open names the line and the mend...
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/readme.txt"
wait_for_text 'Error in the command line' || exit 1
expect_said 'C:\OPENER\TXT.DAT line 2: no placement character; routepik-assoc edit TXT mends it' 6
expect_not_recorded
# ... and check says where and why, with exit code 1.
assoc check TXT > "$WORK/check.out"
status=$?
[ "$status" = 1 ] || fail "check of the broken file exits $status, not 1"
grep -qF 'TXT.DAT:2: error: no placement character (16, 17 or 18) in this line: every open of a file of this kind ends at "Error in the command line"' \
  "$WORK/check.out" || fail "check said: $(cat "$WORK/check.out")"

# edit shows the line taken as none; saved, the file is mended.
printf '#!/bin/sh\ngrep -q "^mcedit\tnone\t$" "$1" && touch "$1"\n' > "$WORK/editor"
chmod +x "$WORK/editor"
VISUAL="$WORK/editor" assoc edit TXT > "$WORK/edit.out" 2>&1 ||
  fail "edit failed: $(cat "$WORK/edit.out")"
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\020--after x\r\nmcedit\022\r\n'
assoc check TXT > "$WORK/check.out"
status=$?
[ "$status" = 0 ] || fail "check of the mended file exits $status: $(cat "$WORK/check.out")"

# add, then open: the chooser lists the new entry, and it runs.
assoc add readme.txt 'C:\BIN\RECORD' --before --options '-n 3' > "$WORK/add.out" ||
  fail "add failed: $(cat "$WORK/add.out")"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/readme.txt"
wait_for_text 'Please, choose the program [A to C]' || exit 1
expect_row 3 "$(printf '│%-78s│' '   A) C:\BIN\RECORD [File] --after x')"
expect_row 4 "$(printf '│%-78s│' '   B) mcedit  [File] ')"
expect_row 5 "$(printf '│%-78s│' '   C) C:\BIN\RECORD -n 3 [File] ')"
send_keys c
wait_for_end || exit 1
expect_recorded -n 3 "$DRIVE/DOCS/readme.txt"

# An ESC in an entry is shown as its glyph and colours nothing.
assoc add TXT 'C:\BIN\RECORD' --after --options "$(printf '\033[41mRED')" >/dev/null ||
  fail "add of an entry with an ESC failed"
start_in_pane "$DRIVE/DOCS" "$ASSOC" show TXT
wait_for_text '←[41mRED' || exit 1
wait_for_end || exit 1
screen_text | grep -n 'RED' > "$WORK/red.row"
row=$(cut -d: -f1 < "$WORK/red.row" | head -n 1)
screen_row_colors "$row" | grep -q $'\033\\[[0-9;]*41' &&
  fail "the entry's ESC coloured the terminal: $(screen_row_colors "$row" | od -c | head)"
assoc remove TXT D > /dev/null || fail "remove failed"
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\020--after x\r\nmcedit\022\r\nC:\\BIN\\RECORD\021-n 3\r\n'

# export, then import into an empty install directory: the same bytes.
cp "$DRIVE/OPENER/TXT.DAT" "$WORK/TXT.before"
assoc export > "$WORK/assoc.tsv" || fail "export failed"
rm "$DRIVE/OPENER/TXT.DAT"
assoc import "$WORK/assoc.tsv" > /dev/null || fail "import failed"
cmp -s "$WORK/TXT.before" "$DRIVE/OPENER/TXT.DAT" ||
  fail "export and import changed TXT.DAT"
# Twenty runs at once, each adding one entry: the lock lets none of them
# lose another's change.
pids=()
for i in $(seq 1 20); do
  assoc add CSV "p$i" > /dev/null 2>"$WORK/add$i.err" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || fail "a parallel add failed: $(cat "$WORK"/add*.err)"
done
for i in $(seq 1 20); do
  grep -qa "^p$i"$'\022\r'"\$" "$DRIVE/OPENER/CSV.DAT" || fail "the entry p$i was lost"
done
[ "$(wc -l < "$DRIVE/OPENER/CSV.DAT")" = 20 ] ||
  fail "CSV.DAT has $(wc -l < "$DRIVE/OPENER/CSV.DAT") lines, not 20"
report
