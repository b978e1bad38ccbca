#!/bin/bash
# The whole road to routepik's error exit, and fm-open's words about it,
# each end with exit code 6: a teaching that meets a full disk as it
# writes the association file (a small tmpfs), one whose association file
# another program keeps locked (flock(1)), and a choice that meets a full
# disk as it writes NEXT.BAT. fm-open names the file the failure was about
# and does not read an association file that was being written. Root only,
# in a mount namespace of its own; skipped where neither a tmpfs nor a
# mount namespace can be made.
if [ -z "${ROUTEPIK_IN_NAMESPACE:-}" ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIPPED: needs root and a mount namespace"
    exit 77
  fi
  exec env ROUTEPIK_IN_NAMESPACE=1 unshare -m --propagation private \
    bash "$0" "$@"
fi
source "$(dirname "$0")/road_lib.sh" "$1"
command -v flock >/dev/null || { echo "flock is missing" >&2; exit 1; }

# full DIR: a tmpfs of 64 KiB at DIR, filled to its last byte but for what
# the files already there hold.
full() {
  mkdir -p "$1"
  mount -t tmpfs -o size=64k tmpfs "$1" || {
    echo "SKIPPED: no tmpfs can be mounted here"
    exit 77
  }
  cp -a "$WORK/$(basename "$1").files/." "$1/" 2>/dev/null
  dd if=/dev/zero of="$1/filler" bs=4k 2>/dev/null
  : # dd ends at the full disk
}
trap 'umount "$DRIVE/FULL" "$DRIVE/FMFULL" 2>/dev/null; cleanup' EXIT

install_opener
make_recorder
printf 'planet,moons\nMars,2\n' >"$DRIVE/DOCS/planets.csv"
printf 'notes\n' >"$DRIVE/DOCS/notes.txt"

# teach_one: answers the teaching dialog with one program, no options.
teach_one() {
  wait_for_text "Sorry, RoutePICK doesn't know this file format" || return 1
  send_keys y
  wait_for_text 'Program name # 1:' || return 1
  type_text 'C:\BIN\RECORD'
  send_keys Enter Enter
  wait_for_text 'Program name # 2:' || return 1
  send_keys Enter Enter
}

# A teaching whose install directory is a full disk: the association file
# cannot be written.
printf '@ECHO OFF\r\nC:\\OPENER\\routepik.exe %%1 C:\\XTGOLD C:\\FULL\r\ncall C:\\XTGOLD\\next.bat\r\n' \
  >"$DRIVE/XTGOLD/CSV.BAT"
full "$DRIVE/FULL"
start_in_pane "$DRIVE/DOCS" env -u ROUTEPIK_PAUSE "$BUILD/fm-open" \
  "$DRIVE/DOCS/planets.csv"
teach_one || exit 1
expect_said 'cannot write C:\FULL\CSV.DAT: Disk full' 6
[ -e "$DRIVE/FULL/CSV.DAT" ] && fail "a part of CSV.DAT was left"
expect_not_recorded

# A teaching while another program keeps the association file's lock past
# routepik's wait.
hook_extension CSV
flock "$DRIVE/OPENER/.CSV.DAT.lock" sleep 60 &
LOCKER=$!
wait_until "[ -e '$DRIVE/OPENER/.CSV.DAT.lock' ]"
start_in_pane "$DRIVE/DOCS" env -u ROUTEPIK_PAUSE "$BUILD/fm-open" \
  "$DRIVE/DOCS/planets.csv"
teach_one || exit 1
# routepik waits five seconds for the holder before it gives up, within
# the ten that expect_said waits.
expect_said 'another routepik or routepik-assoc is changing C:\OPENER\CSV.DAT; try again' 6
kill "$LOCKER" 2>/dev/null
wait "$LOCKER" 2>/dev/null
[ -e "$DRIVE/OPENER/CSV.DAT" ] && fail "CSV.DAT was written past the lock"
expect_not_recorded

# A choice whose file-manager directory is a full disk: NEXT.BAT cannot be
# written. Its files stand there before it fills.
mkdir -p "$WORK/FMFULL.files"
cp "$DRIVE/XTGOLD/xtg.exe" "$WORK/FMFULL.files/"
printf '@ECHO OFF\r\nC:\\OPENER\\routepik.exe %%1 C:\\FMFULL C:\\OPENER\r\ncall C:\\FMFULL\\next.bat\r\n' \
  >"$WORK/FMFULL.files/TXT.BAT"
printf 'C:\\BIN\\RECORD\022\r\n' >"$DRIVE/OPENER/TXT.DAT"
full "$DRIVE/FMFULL"
start_in_pane "$DRIVE/DOCS" env -u ROUTEPIK_PAUSE ROUTEPIK_FMDIR='C:\FMFULL' \
  "$BUILD/fm-open" "$DRIVE/DOCS/notes.txt"
expect_said 'cannot write C:\FMFULL\NEXT.BAT: Disk full' 6
[ -e "$DRIVE/FMFULL/NEXT.BAT" ] && fail "a part of NEXT.BAT was left"
expect_not_recorded
report
