# Shared by the open-with black-box tests: a temporary drive C, a private
# tmux server, and the program run in an 80 x 30 pane: the 25 rows of its
# screen, and room below for what follows its end.
# Usage: source this file with the build directory as $1.

set -u
BUILD=$(cd "${1:?build directory}" && pwd)
ROUTEPIK="$BUILD/routepik"
[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

WORK=$(mktemp -d)
DRIVE="$WORK/c"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
SOCKET="routepik-openwith-$$"
SESSION=ow
FAILED=0

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# Starts routepik in a fresh pane with the given arguments; its exit code
# lands in $WORK/rc and the pane stays open with the final screen.
start_routepik() {
  rm -f "$WORK/rc"
  tmux -L "$SOCKET" kill-server 2>/dev/null
  local args
  args=$(printf ' %q' "$@")
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 30 \
    "cd '$DRIVE' && env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen-256color \
     ROUTEPIK_DRIVES='C=$DRIVE' '$ROUTEPIK'$args; \
     echo \$? > '$WORK/rc'; sleep 600"
  tmux -L "$SOCKET" set-option -t "$SESSION" status off >/dev/null
}

# The pane's text, one line per row.
screen_text() {
  tmux -L "$SOCKET" capture-pane -p -t "$SESSION"
}

# Row r (1-based) of the pane, trailing blanks dropped.
screen_row() {
  screen_text | sed -n "${1}p" | sed 's/ *$//'
}

# Waits (up to 10 s) until the pane shows the text.
wait_for_text() {
  local i
  for i in $(seq 100); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed '$1'"
  screen_text >&2
  return 1
}

# Waits (up to 10 s) for the program to end; checks exit code 0.
wait_for_end() {
  local i
  for i in $(seq 100); do
    [ -s "$WORK/rc" ] && break
    sleep 0.1
  done
  if [ ! -s "$WORK/rc" ]; then
    fail "routepik did not end"
    screen_text >&2
    return 1
  fi
  [ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc"), not 0"
}

send_keys() {
  tmux -L "$SOCKET" send-keys -t "$SESSION" "$@"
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
  printf "$@" > "$WORK/expected"
  cmp -s "$WORK/expected" "$file" || {
    fail "$file differs"
    od -c "$file" >&2
  }
}

expect_row() {
  local got
  got=$(screen_row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', not '$2'"
}

# A row of the title screen's work area: the frame, then the text from
# column 2, blank-padded to column 79, then the frame.
framed_row() {
  printf '│%-78s│' "$1"
}
