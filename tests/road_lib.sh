# shellcheck shell=bash
# Shared by the installer and whole-road black-box tests: a temporary drive
# C with a file-manager directory, a private tmux server and programs run in
# an 80 x 25 pane.
# Usage: source this file with the build directory as $1.

set -u
BUILD=$(cd "${1:?build directory}" && pwd)
for program in routepik dosshell fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

WORK=$(mktemp -d)
DRIVE="$WORK/c"
mkdir -p "$DRIVE/XTGOLD" "$DRIVE/DOCS" "$DRIVE/BIN"
printf 'stand-in for the file manager\r\n' > "$DRIVE/XTGOLD/xtg.exe"
# Each pane gets a server of its own, so that a new one never meets the
# last one shutting down.
PANES=0
SOCKET="routepik-road-$$-0"
SESSION=road
FAILED=0

cleanup() {
  local n
  for n in $(seq 0 "$PANES"); do
    tmux -L "routepik-road-$$-$n" kill-server 2>/dev/null
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# The environment every program of a test runs in.
road_env() {
  env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 ROUTEPIK_DRIVES="C=$DRIVE" \
    ROUTEPIK_FMDIR='C:\XTGOLD' "$@"
}

# Taller than the program's 25 rows, so that nothing the hook script prints
# after routepik has ended scrolls its last screen away.
PANE_ROWS=40

# Runs a command line in a fresh pane from directory $1; its exit code
# lands in $WORK/rc and the pane stays open with the final screen.
start_in_pane() {
  local dir=$1
  shift
  rm -f "$WORK/rc"
  tmux -L "$SOCKET" kill-server 2>/dev/null
  PANES=$((PANES + 1))
  SOCKET="routepik-road-$$-$PANES"
  local words
  words=$(printf ' %q' "$@")
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y "$PANE_ROWS" \
    "cd '$dir' && env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 \
     TERM=screen-256color ROUTEPIK_DRIVES='C=$DRIVE' \
     ROUTEPIK_FMDIR='C:\\XTGOLD' $words; echo \$? > '$WORK/rc'; sleep 600"
  tmux -L "$SOCKET" set-option -t "$SESSION" status off >/dev/null
}

screen_text() {
  tmux -L "$SOCKET" capture-pane -p -t "$SESSION"
}

# Row r (1-based) of the pane, trailing blanks dropped.
screen_row() {
  screen_text | sed -n "${1}p" | sed 's/ *$//'
}

# Row r with its colours, as tmux sends them.
screen_row_colors() {
  tmux -L "$SOCKET" capture-pane -p -e -t "$SESSION" | sed -n "${1}p"
}

# Waits (up to 10 s) until the pane shows the text.
wait_for_text() {
  local i
  for _ in $(seq 100); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed '$1'"
  screen_text >&2
  return 1
}

# Waits (up to 10 s) for the pane's command to end; checks its exit code
# (0 unless given).
wait_for_end() {
  local want=${1:-0} i
  for _ in $(seq 100); do
    [ -s "$WORK/rc" ] && break
    sleep 0.1
  done
  if [ ! -s "$WORK/rc" ]; then
    fail "the program did not end"
    screen_text >&2
    return 1
  fi
  [ "$(cat "$WORK/rc")" = "$want" ] ||
    fail "exit code $(cat "$WORK/rc"), not $want"
}

send_keys() {
  tmux -L "$SOCKET" send-keys -t "$SESSION" "$@"
}

# Sends a text as typed, character by character.
type_text() {
  tmux -L "$SOCKET" send-keys -t "$SESSION" -l -- "$1"
}

expect_row() {
  local got
  got=$(screen_row "$1")
  [ "$got" = "$2" ] || fail "row $1 is '$got', not '$2'"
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

# Installs into C:\OPENER through the installer itself, keys on standard
# input (the file-manager field's start text C:\XTGOLD is taken as it is).
install_opener() {
  (cd "$DRIVE" && printf 'x\rC:\\OPENER\ry' |
    road_env "$BUILD/routepik" /CONFIG >"$WORK/install.out") ||
    { fail "the installer failed"; cat "$WORK/install.out" >&2; exit 1; }
}

# Makes the hook script the file manager's batch file for an extension.
hook_extension() {
  cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/$1.BAT"
}

# A host program that records each argument it gets on a line of
# $WORK/record, the first line being how it was started.
make_recorder() {
  cat > "$DRIVE/BIN/record" <<EOF
#!/bin/sh
# Written whole at once, so that a reader never sees half a record.
{ echo started; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
cat '$WORK/record.'\$\$ >> '$WORK/record'
rm -f '$WORK/record.'\$\$
EOF
  chmod +x "$DRIVE/BIN/record"
}

# Expects the recorder to have run once, with exactly these arguments.
expect_recorded() {
  local want
  want=$(printf '%s\n' started "$@")
  if [ ! -f "$WORK/record" ]; then
    fail "the chosen program never ran"
    return
  fi
  [ "$(cat "$WORK/record")" = "$want" ] ||
    fail "the program got: $(tr '\n' ' ' < "$WORK/record"), not: $*"
  rm -f "$WORK/record"
}

expect_not_recorded() {
  [ -f "$WORK/record" ] &&
    fail "a program ran: $(tr '\n' ' ' < "$WORK/record")"
  rm -f "$WORK/record"
}
