# shellcheck shell=bash
# The tmux plumbing of the black-box tests: a private tmux server whose
# socket lies in the test's temporary directory (both gone at exit), fail
# counting, waiting with a deadline, programs started in a session of their
# own that keeps their exit status, process id and terminal modes, and rows
# read back with or without their colours.
# Sourced with the build directory as $1; sets BUILD, ROUTEPIK and WORK.

set -u
BUILD=$(cd "${1:?build directory}" && pwd)
ROUTEPIK="$BUILD/routepik"
[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

WORK=$(mktemp -d)
FAILURES=0
# The settings file of fm-open and routepik-assoc that the account may
# have (routepik-assoc init writes one) reaches no test.
export XDG_CONFIG_HOME="$WORK/no-settings"

# tmux on the private server. The status line is off before the first
# session, so that each window is as tall as asked from its start.
tmx() { tmux -S "$WORK/tmux.socket" -f "$WORK/tmux.conf" "$@"; }
echo 'set -g status off' >"$WORK/tmux.conf"

cleanup() {
  tmx kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# Ends the test: status 1 if a check failed.
report() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# wait_until COMMAND: tries the command (a string, evaluated) every 0.1 s
# until it succeeds, at most 100 times (some 10 s); 1 if it never did.
wait_until() {
  local _
  for _ in $(seq 100); do
    if eval "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

# run_in_window [-e] [-d] NAME ROWS COLS DIR WORD...: runs the words as a
# command from directory DIR in a new session NAME, ROWS x COLS. The wrapper
# keeps in $WORK/NAME the terminal's modes before and after the run (before,
# after), the process id (pid: the command's own, it is exec'd) and the exit
# status as the shell reports it (status: 128 + the number of a signal that
# ended it). -e sends the error output, with the shell's own report of a
# signal, to $WORK/NAME/stderr in place of the window; -d prints DONE below
# what the command left; -g holds the command back until the file
# $WORK/NAME/go exists (time to record the window's output from its first
# byte). The window stays as the command left it until the server ends.
run_in_window() {
  local errors="" mark="" gate=""
  while :; do
    case $1 in
      -e) errors=1 ;;
      -d) mark="echo DONE" ;;
      -g) gate=1 ;;
      *) break ;;
    esac
    shift
  done
  local name=$1 rows=$2 cols=$3 from=$4
  shift 4
  local dir="$WORK/$name"
  local q words="" word
  q=$(printf '%q' "$dir")
  [ -z "$errors" ] || errors=" 2>$q/stderr"
  [ -z "$gate" ] || gate=" while [ ! -e $q/go ]; do sleep 0.05; done;"
  mkdir -p "$dir"
  for word in "$@"; do words+=" $(printf '%q' "$word")"; done
  cat >"$dir/run.sh" <<RUN
ulimit -c 0
cd $(printf '%q' "$from") || exit 1
stty -g >$q/before
{ ( echo \$BASHPID >$q/pid;$gate exec$words ); }$errors
echo \$? >$q/status
stty -g >$q/after
$mark
exec sleep 600
RUN
  tmx new-session -d -s "$name" -x "$cols" -y "$rows" \
    "bash --norc --noprofile $q/run.sh" ||
    { echo "tmux cannot start" >&2; exit 1; }
  wait_until "[ -s $q/pid ]" || fail "$name: did not start"
}

pid_of() { cat "$WORK/$1/pid"; }

# has_ended NAME: the command of session NAME has ended.
has_ended() { [ -s "$WORK/$1/status" ]; }

# The whole window of session NAME as plain text.
pane_of() { tmx capture-pane -p -t "$1:"; }

# rows_of NAME FIRST LAST: rows FIRST to LAST (1-based) as plain text.
rows_of() {
  tmx capture-pane -p -t "$1:" -S $(($2 - 1)) -E $(($3 - 1))
}

# colour_row NAME ROW: one row with its colours as escape sequences.
colour_row() {
  tmx capture-pane -p -e -t "$1:" -S $(($2 - 1)) -E $(($2 - 1))
}

# send NAME KEYS...: keys as tmux names them (-l -- TEXT: a text as typed).
send() { tmx send-keys -t "$1:" "${@:2}"; }

# wait_row NAME ROW TEXT: waits until the row shows the text.
wait_row() {
  wait_until "[ \"\$(rows_of $1 $2 $2)\" = $(printf '%q' "$3") ]" ||
    fail "$1: row $2 never showed '$3', it shows '$(rows_of "$1" "$2" "$2")'"
}

# wait_text NAME TEXT: waits until the window shows the text somewhere.
wait_text() {
  wait_until "pane_of $1 | grep -qF -- $(printf '%q' "$2")" || {
    fail "$1: the screen never showed '$2'"
    pane_of "$1" >&2
    return 1
  }
}

# wait_gone NAME TEXT: waits until the window no longer shows the text.
wait_gone() {
  wait_until "! pane_of $1 | grep -qF -- $(printf '%q' "$2")" || {
    fail "$1: '$2' stayed on the screen"
    pane_of "$1" >&2
    return 1
  }
}

# wait_rows NAME FIRST FILE: waits until the rows from FIRST on equal the
# lines of FILE; fails with the difference if they never do.
wait_rows() {
  local count
  count=$(wc -l <"$3")
  wait_until "rows_of $1 $2 $(($2 + count - 1)) | cmp -s $(printf '%q' "$3") -" ||
    expect_rows "$@"
}

# expect_rows NAME FIRST FILE: rows from FIRST on equal the lines of FILE.
expect_rows() {
  local count
  count=$(wc -l <"$3")
  rows_of "$1" "$2" $(($2 + count - 1)) >"$WORK/got"
  diff -u "$3" "$WORK/got" >"$WORK/diff" || fail "$1: rows differ:
$(cat "$WORK/diff")"
}

# ends_with NAME STATUS: waits for the command's end and checks its exit
# status; 1 if it did not end.
ends_with() {
  local dir="$WORK/$1"
  wait_until "[ -s $(printf '%q' "$dir/after") ]" || {
    fail "$1: did not end"
    pane_of "$1" >&2
    return 1
  }
  [ "$(cat "$dir/status")" = "$2" ] ||
    fail "$1: exit status $(cat "$dir/status"), expected $2"
}

# modes_kept NAME: the terminal's modes after the run are those before it.
modes_kept() {
  local dir="$WORK/$1"
  cmp -s "$dir/before" "$dir/after" ||
    fail "$1: terminal modes changed: $(cat "$dir/before") -> $(cat "$dir/after")"
}

# finished NAME STATUS: the command ended with that status and gave the
# terminal's modes back as they were.
finished() {
  ends_with "$1" "$2" || return
  modes_kept "$1"
}

# Compares a file with the bytes printf makes of the format.
expect_bytes() {
  local file=$1
  shift
  if [ ! -f "$file" ]; then
    fail "$file is missing"
    return
  fi
  # shellcheck disable=SC2059
  printf "$@" >"$WORK/expected"
  cmp -s "$WORK/expected" "$file" || {
    fail "$file differs"
    od -c "$file" >&2
  }
}

# The pane: one command at a time, in a session of its own that replaces
# the last one. The new session comes first, so that the server never runs
# empty and ends while the next one starts.
PANE=""
PANES=0

# open_pane ROWS COLS DIR WORD...: the words as a command in a fresh pane,
# its error output in the pane.
open_pane() {
  local last=$PANE
  PANES=$((PANES + 1))
  PANE="pane$PANES"
  run_in_window "$PANE" "$@"
  [ -z "$last" ] || tmx kill-session -t "$last" 2>/dev/null
}

screen_text() { pane_of "$PANE"; }

# Row r (1-based) of the pane, trailing blanks dropped.
screen_row() {
  screen_text | sed -n "${1}p" | sed 's/ *$//'
}

# Row r with its colours, as tmux sends them.
screen_row_colors() { colour_row "$PANE" "$1"; }

send_keys() { send "$PANE" "$@"; }

# Waits (up to 10 s) until the pane shows the text.
wait_for_text() { wait_text "$PANE" "$1"; }

# Waits (up to 10 s) for the pane's command to end; checks exit status 0
# (ends_with "$PANE" STATUS for another).
wait_for_end() { ends_with "$PANE" 0; }

expect_row() {
  local got
  got=$(screen_row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', not '$2'"
}
