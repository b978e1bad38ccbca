#!/bin/bash
# Options that the launch script acts on, on the whole road: routepik-assoc
# takes them only when told (--batch-syntax) and says in words what they
# do; an entry whose launch line redirects onto the file being opened
# starts nothing and leaves the file whole, the interpreter names the
# redirection and fm-open the entry, with exit code 1; any other
# redirection (>NUL) keeps its DOS meaning.
source "$(dirname "$0")/road_lib.sh" "$1"
ASSOC="$BUILD/routepik-assoc"
[ -x "$ASSOC" ] || { echo "no $ASSOC" >&2; exit 1; }
assoc() { road_env "$ASSOC" "$@"; }

install_opener
hook_extension TXT
make_recorder
printf 'precious\n' > "$DRIVE/DOCS/victim.txt"

# Refused as it is, with the sign in words; taken when told.
assoc add TXT 'C:\BIN\RECORD' --before --options '-d>' > "$WORK/add.out" 2>&1
status=$?
[ "$status" = 1 ] || fail "add of -d> exits $status, not 1"
grep -qF '>FILE (output replaces FILE)' "$WORK/add.out" ||
  fail "add did not say what -d> does: $(cat "$WORK/add.out")"
[ -e "$DRIVE/OPENER/TXT.DAT" ] && fail "the refused add wrote TXT.DAT"
assoc add TXT 'C:\BIN\RECORD' --before --options '-d>' --batch-syntax \
  > "$WORK/add.out" 2>&1 || fail "add --batch-syntax failed: $(cat "$WORK/add.out")"
assoc add TXT 'C:\BIN\RECORD' --after --options '>NUL' --batch-syntax \
  > "$WORK/add.out" 2>&1 || fail "add of >NUL failed: $(cat "$WORK/add.out")"
expect_bytes "$DRIVE/OPENER/TXT.DAT" 'C:\\BIN\\RECORD\021-d>\r\nC:\\BIN\\RECORD\020>NUL\r\n'
assoc show TXT > "$WORK/show.out" 2>&1
for said in 'opens as: C:\BIN\RECORD -d> FILE' \
            'entry A: its options hold batch syntax, which the launch script acts on: >FILE (output replaces FILE); the interpreter refuses a redirection onto the file being opened' \
            'entry B: its options hold batch syntax, which the launch script acts on: >NUL (output replaces NUL); it fails on Windows'; do
  grep -qF -- "$said" "$WORK/show.out" || fail "show did not say: $said; it said: $(cat "$WORK/show.out")"
done

# The open below takes the file as the adds above should have left it.
printf 'C:\\BIN\\RECORD\021-d>\r\nC:\\BIN\\RECORD\020>NUL\r\n' > "$DRIVE/OPENER/TXT.DAT"

# Entry A: nothing starts, the file stays whole.
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/victim.txt"
wait_for_text 'Please, choose the program [A to B]' || exit 1
send_keys a
wait_for_text 'Redirection >C:\DOCS\VICTIM.TXT leads onto the file being opened' || exit 1
tmx capture-pane -p -J -t "$PANE:" |
  grep -qF 'Redirection >C:\DOCS\VICTIM.TXT leads onto the file being opened: nothing started' ||
  fail "the interpreter did not say that nothing started"
expect_said 'entry A of C:\OPENER\TXT.DAT sends a redirection onto the file being opened (>C:\DOCS\VICTIM.TXT): nothing was started; routepik-assoc edit TXT changes it' 1
expect_not_recorded
[ "$(cat "$DRIVE/DOCS/victim.txt")" = precious ] ||
  fail "the opened file was changed: $(od -c "$DRIVE/DOCS/victim.txt" | head -3)"

# Entry B: >NUL is the user's choice; the program gets the file.
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/victim.txt"
wait_for_text 'Please, choose the program [A to B]' || exit 1
send_keys b
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/victim.txt"
[ "$(cat "$DRIVE/DOCS/victim.txt")" = precious ] || fail "entry B changed the opened file"
report
