# shellcheck shell=bash
# Shared by the signals_*.sh tests: the terminal_lib.sh harness (private
# tmux server, modes before and after, exit status, process id), plus a
# temporary drive C of its own for each run, laid out so that every screen
# of the program can be reached: a known kind of file with two programs, an
# unknown kind, an old launch script and a file-manager directory for the
# installer.
# Sourced with the build directory as $1.

source "$(dirname "${BASH_SOURCE[0]}")/terminal_lib.sh" "$1"

# The drive of run NAME.
drive_of() { echo "$WORK/$1/c"; }

make_drive() {
  local drive=$1
  mkdir -p "$drive/MUSIC" "$drive/XTG" "$drive/UTIL" "$drive/XTGOLD" \
    "$drive/ELSEWHERE"
  : >"$drive/MUSIC/SONG.MOD"
  : >"$drive/MUSIC/SONG.S3M"
  printf 'C:\\PLAYERS\\MODPLAY.EXE\020/V\r\nC:\\BIN\\TRACKER.EXE\021-q -x\r\n' \
    >"$drive/UTIL/MOD.DAT"
  printf 'old\r\n' >"$drive/XTG/NEXT.BAT"
  printf 'stand-in for the file manager\r\n' >"$drive/XTGOLD/xtg.exe"
}

# start_in NAME ROWS COLS DIR [ARGS...]: routepik in a session of its own,
# started from DIR of the run's drive (a fresh one), with the drive mapped
# as C and no COMSPEC. The wrapper is run_in_window's: stty -g before and
# after, the exit status as the shell reports it, the process id. The words
# of the array RUN_PREFIX, if set, come before the program (a tracer).
RUN_PREFIX=()
start_in() {
  local name=$1 rows=$2 cols=$3 sub=$4
  shift 4
  local drive="$WORK/$name/c"
  make_drive "$drive"
  run_in_window -e -d "$name" "$rows" "$cols" "$drive/$sub" \
    env -u COMSPEC LC_ALL=C.UTF-8 LANG=C.UTF-8 TERM=screen-256color \
    ROUTEPIK_DRIVES="C=$drive" "${RUN_PREFIX[@]}" "$ROUTEPIK" "$@"
}

# Sends a text as typed.
type_text() { send "$1" -l -- "$2"; }

# Writes bytes straight to the pane's terminal, behind the program's back.
scribble() {
  printf '\e[H\e[2J\e[31mscribbled over\e[0m\r\n\e[10;5Hstray text' \
    >"$(tmx display -p -t "$1:" '#{pane_tty}')"
}

# Every file and directory of a drive with the bytes of each file, for
# comparing the drive before and after.
drive_state() {
  (cd "$1" && find . | LC_ALL=C sort && find . -type f -exec cksum {} + |
    LC_ALL=C sort)
}

# The screens the program waits at, each reached in a fresh run:
# reach_SCREEN NAME ROWS COLS. Each returns once the screen waits for a key.
reach_usage() {
  start_in "$1" "$2" "$3" .
  wait_row "$1" 24 "$USAGE_PROMPT"
}
reach_chooser() {
  start_in "$1" "$2" "$3" . 'c:\music\song.mod' 'c:\xtg' 'c:\util'
  wait_text "$1" 'Please, choose the program [A to B]'
}
# The teaching dialog's program-name field, with C:\S3M typed into it.
reach_teaching() {
  start_in "$1" "$2" "$3" . 'C:\MUSIC\SONG.S3M' 'C:\XTG' 'C:\UTIL'
  wait_text "$1" 'Would you like to add this format to the list?' || return
  send "$1" y
  wait_text "$1" 'Program name # 1:' || return
  type_text "$1" 'C:\S3M'
  wait_text "$1" 'Program name # 1: C:\S3M'
}
# finish_teaching NAME: at the teaching field reached above, the rest of
# the first program, placement B, and an empty second name, which ends the
# list and makes the dialog write its association file.
finish_teaching() {
  type_text "$1" '\PLAY.EXE'
  send "$1" Enter
  type_text "$1" '/LOOP'
  send "$1" Enter
  wait_text "$1" 'Are the options [A]fter or [B]efore the file name?' || return
  send "$1" b
  wait_text "$1" 'Program name # 2:' || return
  send "$1" Enter Enter
}
# The installer's file-manager directory field, from a directory without
# the program.
reach_installer() {
  start_in "$1" "$2" "$3" ELSEWHERE /CONFIG
  wait_text "$1" 'Welcome to RoutePICK v1.0 intallation!' || return
  send "$1" Space
  wait_text "$1" 'XtreeGold(tm) drive & path: C:\XTGOLD'
}

# Rows of the chooser of the drive's two programs, from row 2 to row 25:
# the frame of the work area with the list inside, then the prompt.
CHOOSER_ROWS="$WORK/chooser_rows"
{
  printf '┌%s┐\n' "$(printf '─%.0s' $(seq 78))"
  printf '│%-78s│\n' '   A) C:\PLAYERS\MODPLAY.EXE [File] /V'
  printf '│%-78s│\n' '   B) C:\BIN\TRACKER.EXE -q -x [File] '
  for _ in $(seq 19); do printf '│%78s│\n' ''; done
  printf '└%s┘\n' "$(printf '─%.0s' $(seq 78))"
  echo 'Please, choose the program [A to B]'
} >"$CHOOSER_ROWS"
# shellcheck disable=SC2034  # used by the tests that source this file
TITLE_START='                        RoutePICK for XtreeGold(tm)'
