# Shared by the terminal_*.sh tests: runs routepik in a detached tmux
# window of its own (private server socket), waits for screens, reads them
# back with their colours and checks the terminal's modes and exit status.
# Sourced with the build directory as $1.

set -u
BUILD=${1:?build directory}
ROUTEPIK="$(cd "$BUILD" && pwd)/routepik"
WORK=$(mktemp -d)
SOCKET="rp$$"
FAILURES=0

tmx() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

cat >"$WORK/tmux.conf" <<'CONF'
set -g status off
CONF

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# Waits (at most 10 s) until a command succeeds.
wait_until() {
  local i
  for i in $(seq 100); do
    if eval "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# start NAME ROWS COLS LOCALE TERM [ARGS...]: routepik in a new window.
# The wrapper keeps the modes before and after, the exit status and the
# process id, then prints DONE below what the program left.
start() {
  local name=$1 rows=$2 cols=$3 locale=$4 term=$5
  shift 5
  local dir="$WORK/$name"
  mkdir -p "$dir"
  local args=""
  local a
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  cat >"$dir/run.sh" <<RUN
ulimit -c 0
stty -g >"$dir/before"
# The shell's own report of a signal goes with the program's errors.
{ bash -c 'echo \$\$ >"$dir/pid"; exec env LC_ALL=$locale TERM=$term "$ROUTEPIK"$args'; } 2>"$dir/stderr"
echo \$? >"$dir/status"
stty -g >"$dir/after"
echo DONE
# The window stays as the program left it until the server ends.
exec sleep 600
RUN
  # A session of its own for each run: its size is the one asked for.
  tmx new-session -d -s "$name" -x "$cols" -y "$rows" \
    "bash --norc --noprofile $dir/run.sh" ||
    { echo "tmux cannot start" >&2; exit 1; }
  wait_until "[ -s '$dir/pid' ]" || fail "$name: did not start"
}

# Rows FIRST to LAST (1-based) of the window as plain text.
rows_of() {
  tmx capture-pane -p -t "$1:" -S $(($2 - 1)) -E $(($3 - 1))
}

# One row with its colours as escape sequences.
colour_row() {
  tmx capture-pane -p -e -t "$1:" -S $(($2 - 1)) -E $(($2 - 1))
}

# wait_row NAME ROW TEXT: waits until the row shows the text.
wait_row() {
  wait_until "[ \"\$(rows_of $1 $2 $2)\" = $(printf '%q' "$3") ]" ||
    fail "$1: row $2 never showed '$3', it shows '$(rows_of "$1" "$2" "$2")'"
}

# finished NAME STATUS: the program ended with that status and gave the
# terminal's modes back as they were.
finished() {
  local dir="$WORK/$1"
  wait_until "[ -s '$dir/after' ]" || { fail "$1: did not end"; return; }
  [ "$(cat "$dir/status")" = "$2" ] ||
    fail "$1: exit status $(cat "$dir/status"), expected $2"
  cmp -s "$dir/before" "$dir/after" ||
    fail "$1: terminal modes changed: $(cat "$dir/before") -> $(cat "$dir/after")"
}

# expect_rows NAME FIRST FILE: rows from FIRST on equal the lines of FILE.
expect_rows() {
  local count
  count=$(wc -l <"$3")
  rows_of "$1" "$2" $(($2 + count - 1)) >"$WORK/got"
  diff -u "$3" "$WORK/got" >"$WORK/diff" || fail "$1: rows differ:
$(cat "$WORK/diff")"
}

send() { tmx send-keys -t "$1:" "${@:2}"; }

# The texts of the screens.
USAGE_TOP="$WORK/usage_top"
cat >"$USAGE_TOP" <<'TEXT'
RoutePICK for XtreeGold(tm), 10/04/93, release v1.1
-------------------------------------------------------------------------------

Usage: [Read the file 'READ.ME' for informations]
       Type ROUTEPIK /CONFIG to install RoutePICK
       type ROUTEPIK /H      to get some help

TEXT
USAGE_PROMPT="<Press H for immediate help or any other key to exit.>"
HELP="$WORK/help"
cat >"$HELP" <<'TEXT'

-------------------------------------------------------------------------------

        This program uses one of the special abilities of XtreeGold (tm)
(v2.0 to 3.0): the function 'Open'.
This will help experienced users to easily set up this option without
editing the batch files. For example, if you usualy play your Modules
(.MOD files, Amiga musics) with the option 'Open' from XtreeGold(tm), you might
want to have more flexibility (i.e. to have a list of your Modules Players)
to play the music files **whithout** shelling to DOS. Other examples
are given in the intallation section.

First of all, you MUST type ROUTEPIK /CONFIG to correctly install RoutePICK.
A batch file called EXT.BAT will be created. Make a backup of your batch files
in the XtreeGold directory. Then, you will have to copy EXT.BAT to all your
custom batch files in the XtreeGold directory. (not on EXE.BAT, COM.BAT and
BAT.BAT: this may bug XtreeGold.)
Go back to Xtree and try to use the function Open. RoutePICK will be loaded and
then will ask you some questions: you will be able to enter more than one
program if you want. Type VARIABLE in upper case for the options if you want to
enter each time a new parameter for the chosen program. Press 2 times ENTER to
end the program(s) list. For more information about the function 'Open', try to
get some help from XtreeGold manual and/or XtreeGold help. If you have some
troubles to install RoutePICK, read the file READ.ME or contact me.
TEXT

ESC=$'\e'
# Light grey on black, as tmux reports it.
GREY_ON_BLACK="${ESC}[37m${ESC}[40m"

# grey_on_black ROW: the row, as colour_row gives it, is light grey on
# black from its first cell: black background first, no other background,
# no foreground but light grey (or the default on blanks).
grey_on_black() {
  [[ "$1" == "${ESC}[37m${ESC}[40m"* || "$1" == "${ESC}[40m"* ]] &&
    [[ "$1" != *"${ESC}[4"[1-9]m* && "$1" != *"${ESC}[3"[0-68]m* &&
       "$1" != *"${ESC}[9"[0-7]m* ]]
}

report() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
