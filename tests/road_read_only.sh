#!/bin/bash
# The file-manager directory where nothing can be removed (a read-only
# mount; for a user other than root, a directory without write permission)
# after an open that chose a program: fm-open cannot remove the launch
# script that open left, so it runs nothing, says why, waits for a key and
# ends with 1; the earlier program does not open the earlier file again.
# Skipped where neither can be made (root without a mount namespace).
# shellcheck disable=SC2016  # the words expand in the shell they start
source "$(dirname "$0")/road_lib.sh" "$1"

XTGOLD="$DRIVE/XTGOLD"
# The words that run a command with XTGOLD unwritable, and the reason
# fm-open gives for it.
if unshare -m sh -c 'mount --bind -o ro "$1" "$1"' sh "$XTGOLD" 2>/dev/null; then
  UNWRITABLE=(unshare -m sh -c 'mount --bind -o ro "$1" "$1" && shift && exec "$@"'
              sh "$XTGOLD")
  REASON="Permission denied"
elif [ "$(id -u)" != 0 ]; then
  UNWRITABLE=(sh -c 'chmod a-w "$1" && shift && exec "$@"' sh "$XTGOLD")
  REASON="Path/File access error"
  trap 'chmod u+w "$XTGOLD"; cleanup' EXIT
else
  echo "no read-only mount can be made here: skipped"
  exit 77
fi

install_opener
hook_extension TXT
make_recorder
printf 'C:\\BIN\\RECORD\022\r\n' > "$DRIVE/OPENER/TXT.DAT"
printf 'read me\n' > "$DRIVE/DOCS/readme.txt"
printf 'notes\n' > "$DRIVE/DOCS/notes.txt"

start_in_pane "$DRIVE/DOCS" "$BUILD/fm-open" "$DRIVE/DOCS/readme.txt"
wait_for_end || exit 1
expect_recorded "$DRIVE/DOCS/readme.txt"
[ -f "$XTGOLD/NEXT.BAT" ] || fail "readme.txt's open left no NEXT.BAT"

start_in_pane "$DRIVE/DOCS" env -u ROUTEPIK_PAUSE "${UNWRITABLE[@]}" \
  "$BUILD/fm-open" "$DRIVE/DOCS/notes.txt"
wait_for_text 'Press any key to return' || exit 1
joined=$(tmx capture-pane -p -J -t "$PANE:")
case $joined in
  *"fm-open: cannot remove $XTGOLD/NEXT.BAT ($REASON), the launch script of an earlier open: not running TXT.BAT"*) ;;
  *) fail "not the reason: $joined" ;;
esac
send_keys x
ends_with "$PANE" 1
expect_not_recorded
[ -f "$XTGOLD/NEXT.BAT" ] || fail "NEXT.BAT is gone from the unwritable directory"
report
