#!/bin/bash
# The whole road for a kind of file not known yet: the teaching dialog
# learns one program, and the file opens with it at once; the next open
# starts that program without a question. A teaching that ends at once,
# with no program, opens nothing: fm-open says how to give the kind one.
# Declined, nothing is learnt, and the fallback opens the file without a
# wait for a key. A one-letter extension is a kind of its own. A kind
# with no batch file in the file-manager directory is taught through the
# install directory's hook script.
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension CSV
hook_extension C
make_recorder
printf 'planet,moons\nMars,2\n' > "$DRIVE/DOCS/planets.csv"
# A launch script left by an earlier open must not run again.
printf '@ECHO OFF\r\nC:\\BIN\\RECORD stale\r\n' > "$DRIVE/XTGOLD/NEXT.BAT"
# The fallback opener: records that it ran, and on what.
cat > "$DRIVE/BIN/fallback" <<SCRIPT
#!/bin/sh
{ echo fallback; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record'
exit 6
SCRIPT
chmod +x "$DRIVE/BIN/fallback"

# teach PROGRAM [OPTIONS PLACEMENT]: answers the teaching dialog with one
# program and ends the list.
teach() {
  wait_for_text "Sorry, RoutePICK doesn't know this file format" || return 1
  send_keys y
  wait_for_text 'Program name # 1:' || return 1
  type_text "$1"
  send_keys Enter
  if [ $# -gt 1 ]; then
    type_text "$2"
    send_keys Enter
    wait_for_text 'Are the options [A]fter or [B]efore the file name?' || return 1
    send_keys "$3"
  else
    send_keys Enter
  fi
  wait_for_text 'Program name # 2:' || return 1
  send_keys Enter Enter
}

start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/planets.csv"
teach 'C:\BIN\RECORD' '-n 3' b || exit 1
# Opened again at once, with what was just taught.
wait_for_end || exit 1
expect_recorded -n 3 "$DRIVE/DOCS/planets.csv"
[ -e "$DRIVE/XTGOLD/NEXT.BAT" ] && grep -q stale "$DRIVE/XTGOLD/NEXT.BAT" &&
  fail "the old launch script is still there"
expect_bytes "$DRIVE/OPENER/CSV.DAT" 'C:\\BIN\\RECORD\021-n 3\r\n'

# One program known: it is taken at once.
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/planets.csv"
wait_for_end || exit 1
expect_recorded -n 3 "$DRIVE/DOCS/planets.csv"

# main.c is of kind C: taught, it writes C.DAT, and it opens.
printf 'int main;\n' > "$DRIVE/DOCS/main.c"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/main.c"
teach 'C:\BIN\RECORD' || exit 1
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/main.c"
expect_bytes "$DRIVE/OPENER/C.DAT" 'C:\\BIN\\RECORD\022\r\n'
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/main.c"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/main.c"

# The list ended at once: entry A has no program, so nothing opens, and
# fm-open says how to give the kind one.
printf 'x\n' > "$DRIVE/DOCS/notes.csv"
rm "$DRIVE/OPENER/CSV.DAT"
start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/notes.csv"
wait_for_text "Sorry, RoutePICK doesn't know this file format" || exit 1
send_keys y
wait_for_text 'Program name # 1:' || exit 1
send_keys Enter Enter
expect_said 'routepik knows CSV files now (C:\OPENER\CSV.DAT), but its entry A has no program: routepik-assoc edit CSV gives it one' 3
expect_not_recorded

# Declined: nothing learnt, said so, and the fallback opens the file at
# once, with no wait for a key; fm-open ends with its code.
rm "$DRIVE/OPENER/CSV.DAT"
start_in_pane "$DRIVE/DOCS" env ROUTEPIK_FALLBACK="$DRIVE/BIN/fallback" \
  "$BUILD/fm-open" "$DRIVE/DOCS/notes.csv"
wait_for_text "Sorry, RoutePICK doesn't know this file format" || exit 1
send_keys n
wait_for_text 'Ok! Try again...' || exit 1
send_keys x
ends_with "$PANE" 6
[ "$(cat "$WORK/record" 2>/dev/null)" = "fallback
$DRIVE/DOCS/notes.csv" ] || fail "declined: the fallback got: $(cat "$WORK/record" 2>/dev/null)"
rm -f "$WORK/record"
screen_text | grep -qF 'fm-open: nothing was learnt: routepik still does not know CSV files' ||
  fail "declined: fm-open did not say so: $(screen_text)"
screen_text | grep -qF 'Press any key' && fail "declined: fm-open waited for a key"
[ -e "$DRIVE/OPENER/CSV.DAT" ] && fail "declined, CSV.DAT was written"

# A kind without a batch file of its own, and no hook copy at all: the
# install directory's hook script, found through ROUTEPIK_INSTDIR, runs in
# its place; taught, the file opens, and the next one of its kind too.
rm "$DRIVE"/XTGOLD/*.BAT
printf 'a,b\n' > "$DRIVE/DOCS/data.xyz"
printf 'c,d\n' > "$DRIVE/DOCS/more.xyz"
start_in_pane "$DRIVE/DOCS" env 'ROUTEPIK_INSTDIR=C:\OPENER' \
  "$BUILD/fm-open" "$DRIVE/DOCS/data.xyz"
teach 'C:\BIN\RECORD' || exit 1
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/data.xyz"
expect_bytes "$DRIVE/OPENER/XYZ.DAT" 'C:\\BIN\\RECORD\022\r\n'
start_in_pane "$DRIVE/DOCS" env 'ROUTEPIK_INSTDIR=C:\OPENER' \
  "$BUILD/fm-open" "$DRIVE/DOCS/more.xyz"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/more.xyz"
report
