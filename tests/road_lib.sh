# shellcheck shell=bash
# Shared by the installer and whole-road black-box tests: a temporary drive
# C with a file-manager directory, and programs run in an 80 x 40 pane of
# tmux_lib.sh.
# Usage: source this file with the build directory as $1.

source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$1"
for program in dosshell fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

DRIVE="$WORK/c"
mkdir -p "$DRIVE/XTGOLD" "$DRIVE/DOCS" "$DRIVE/BIN"
printf 'stand-in for the file manager\r\n' > "$DRIVE/XTGOLD/xtg.exe"

# The environment every program of a test runs in. No opener of the
# machine's opens what fm-open does not route: a test that wants one names
# it in ROUTEPIK_FALLBACK, or unsets that for fm-open to pick among its
# stand-ins (no graphical session, no mailcap rule).
ROAD_ENV=(env -u COMSPEC -u DISPLAY -u WAYLAND_DISPLAY -u ROUTEPIK_INSTDIR
          LANG=C.UTF-8 LC_ALL=C.UTF-8 ROUTEPIK_DRIVES="C=$DRIVE"
          ROUTEPIK_FMDIR='C:\XTGOLD' ROUTEPIK_FALLBACK= MAILCAPS=/dev/null)
road_env() { "${ROAD_ENV[@]}" "$@"; }

# Taller than the program's 25 rows, so that nothing the hook script prints
# after routepik has ended scrolls its last screen away.
PANE_ROWS=40

# Runs a command line in a fresh pane from directory $1, in the road's
# environment; the pane stays open with the final screen.
start_in_pane() {
  local dir=$1
  shift
  open_pane "$PANE_ROWS" 80 "$dir" "${ROAD_ENV[@]}" TERM=screen-256color "$@"
}

# Sends a text as typed, character by character.
type_text() { send_keys -l -- "$1"; }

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

# fm-open's words after a hook that opened nothing: "fm-open: TEXT" on the
# screen while it waits for a key (wrapped lines joined); then a key, and
# fm-open's exit code.
expect_said() {  # TEXT CODE
  wait_for_text 'Press any key to return' || { fail "no pause after: $1"; return; }
  tmx capture-pane -p -J -t "$PANE:" | grep -qF "fm-open: $1" ||
    fail "fm-open did not say: $1; the screen: $(tmx capture-pane -p -J -t "$PANE:")"
  has_ended "$PANE" && fail "fm-open ended before a key"
  send_keys x
  ends_with "$PANE" "$2"
}
