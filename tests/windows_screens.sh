#!/usr/bin/env bash
# The 24-row view in a wine console is the terminal's: in a window of
# 80 x 24 the usage screen, the help text and the chooser show the same
# characters, and the cursor stands in the same place, as the POSIX build
# in a terminal of 80 x 24. Colours are not compared: wine's console in a
# terminal shows some backgrounds wrongly. The usage screen's lines about
# drives and the manual are each platform's own, and are left out.
# Usage: windows_screens.sh WINDOWS_BUILD_DIR POSIX_BUILD_DIR
set -u
WBUILD=$(cd "${1:?usage: windows_screens.sh WINDOWS_BUILD POSIX_BUILD}" && pwd)
PBUILD=$(cd "${2:?usage: windows_screens.sh WINDOWS_BUILD POSIX_BUILD}" && pwd)
[ -f "$WBUILD/routepik.exe" ] || { echo "no $WBUILD/routepik.exe" >&2; exit 1; }
[ -x "$PBUILD/routepik" ] || { echo "no $PBUILD/routepik" >&2; exit 1; }
# shellcheck source=tests/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"

DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: > "$DRIVE/MUSIC/SONG.MOD"
printf 'PLAY\020\r\nVIEW\021-v\r\n' > "$DRIVE/UTIL/MOD.DAT"
cp "$WBUILD/routepik.exe" "$WORK/"

# start NAME PLATFORM [FILE]: routepik in an 80 x 24 window, on FILE of
# the test's drive when given (with its file-manager and install
# directories): the POSIX build in a terminal, its drive C the test's
# directory; the Windows build in wine's console, where that directory is
# on wine's drive Z:, the Unix root (cmd.exe, which runs the teaching's
# DEL, knows no other map).
start() {
  local name=$1 platform=$2 file=${3:-}
  if [ "$platform" = posix ]; then
    local args=""
    [ -n "$file" ] && args="'C:\\$file' 'C:\\XTG' 'C:\\UTIL'"
    printf "cd '%s' && exec env -u COMSPEC LC_ALL=C.UTF-8 TERM=tmux-256color ROUTEPIK_DRIVES='C=%s' '%s' %s\n" \
      "$WORK" "$DRIVE" "$PBUILD/routepik" "$args" > "$WORK/$name.sh"
  else
    local z="Z:${DRIVE//\//\\}" args=""
    [ -n "$file" ] && args="'$z\\$file' '$z\\XTG' '$z\\UTIL'"
    printf "cd '%s' && LC_ALL=C.UTF-8 wine routepik.exe %s\nsleep 600\n" \
      "$WORK" "$args" > "$WORK/$name.sh"
  fi
  tmx new-session -d -s "$name" -x 80 -y 24 "bash '$WORK/$name.sh'"
}
# What a window shows: its 24 rows (trailing blanks dropped, the title
# bar's clock, which the two may have drawn in different seconds, as
# CLOCK), then the cursor as "row,column" from 1.
shown() {
  tmx capture-pane -p -t "$1" | sed -e 's/ *$//' \
    -e 's/[0-9][0-9]-[0-9][0-9]-[0-9]\{4\} *[0-9]*:[0-9][0-9]:[0-9][0-9] [ap]m/CLOCK/'
  tmx display -p -t "$1" '#{e|+:#{cursor_y},1},#{e|+:#{cursor_x},1}'
}
# Waits up to 60 s (wine's first start) until a window shows a text.
wait_for() {
  for _ in $(seq 600); do
    tmx capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1 never showed: $2
$(tmx capture-pane -p -t "$1")"
  return 1
}
# same WHAT POSIX WINDOWS [ROWS]: both windows show the same (only the
# sed range ROWS of their rows, and the cursor, when given).
same() {
  local rows=${4:-1,\$}
  sleep 0.5  # the last draw after the text waited for
  shown "$2" | sed -n "${rows}p;\$p" > "$WORK/$2.shown"
  shown "$3" | sed -n "${rows}p;\$p" > "$WORK/$3.shown"
  cmp -s "$WORK/$2.shown" "$WORK/$3.shown" ||
    fail "$1 differs in the wine console (+) from the terminal (-):
$(diff -u "$WORK/$2.shown" "$WORK/$3.shown")"
}

# The usage screen, whose row 25 is blank: rows 1 to 24, the title row
# first; rows 19 to 23 (drives, the manual) are each platform's own.
start usage_posix posix
start usage_wine windows
wait_for usage_posix '<Press H for immediate help' &&
  wait_for usage_wine '<Press H for immediate help' &&
  same "the usage screen" usage_posix usage_wine '1,18p;24'
# H: the help text scrolls in behind it.
tmx send-keys -t usage_posix h
tmx send-keys -t usage_wine h
wait_for usage_posix 'troubles to install RoutePICK' &&
  wait_for usage_wine 'troubles to install RoutePICK' &&
  same "the help text" usage_posix usage_wine

# The chooser, whose status row holds its question: rows 2 to 25, the
# title row and its clock left out.
start chooser_posix posix 'MUSIC\SONG.MOD'
start chooser_wine windows 'MUSIC\SONG.MOD'
wait_for chooser_posix 'Please, choose the program [A to B]' &&
  wait_for chooser_wine 'Please, choose the program [A to B]' &&
  same "the chooser" chooser_posix chooser_wine

# A kind routepik does not know, declined: the teaching's question, then,
# after the DEL of NEXT.BAT that cmd.exe runs on Windows, the screen that
# says so.
: > "$DRIVE/MUSIC/SONG.XYZ"
start teach_posix posix 'MUSIC\SONG.XYZ'
start teach_wine windows 'MUSIC\SONG.XYZ'
wait_for teach_posix 'Would you like to add this format to the list?' &&
  wait_for teach_wine 'Would you like to add this format to the list?' &&
  same "the teaching's question" teach_posix teach_wine
tmx send-keys -t teach_posix n
tmx send-keys -t teach_wine n
wait_for teach_posix 'Ok! Try again...' &&
  wait_for teach_wine 'Ok! Try again...' &&
  same "a teaching declined" teach_posix teach_wine

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "the 24-row screens of the wine console passed"
