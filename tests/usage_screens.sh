#!/usr/bin/env bash
# The usage and help screens in a real terminal (tmux, 80 x 25): what they
# show, H on the usage screen, the exit code, and the terminal's settings
# given back as they were.
# Usage: usage_screens.sh BUILD_DIR

set -u
BUILD=$(cd "${1:?build directory}" && pwd)
ROUTEPIK="$BUILD/routepik"
[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

WORK=$(mktemp -d)
SESSION=usage
FAILED=0
RUNS=0
SOCKET=""

# Each run gets a server of its own, so no run waits on the end of the last.
stop_server() {
  [ -z "$SOCKET" ] || tmux -L "$SOCKET" kill-server 2>/dev/null
}
trap 'stop_server; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# Runs routepik with the arguments in a fresh pane; the pane records the
# terminal settings before and after, and the exit code.
start_routepik() {
  rm -f "$WORK/rc" "$WORK/stty.before" "$WORK/stty.after"
  stop_server
  RUNS=$((RUNS + 1))
  SOCKET="routepik-usage-$$-$RUNS"
  local args=""
  [ $# -eq 0 ] || args=$(printf ' %q' "$@")
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd '$WORK' && stty -g > stty.before; \
     env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen-256color \
     '$ROUTEPIK'$args; echo \$? > rc.tmp; stty -g > stty.after; \
     mv rc.tmp rc; sleep 600"
  tmux -L "$SOCKET" set-option -t "$SESSION" status off >/dev/null
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION"; }
send_keys() { tmux -L "$SOCKET" send-keys -t "$SESSION" "$@"; }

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

wait_for_end() {
  local i
  for i in $(seq 100); do
    [ -s "$WORK/rc" ] && break
    sleep 0.1
  done
  if [ ! -s "$WORK/rc" ]; then
    fail "routepik did not end"
    return 1
  fi
  [ "$(cat "$WORK/rc")" = 0 ] || fail "exit code $(cat "$WORK/rc"), not 0"
  cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
    fail "terminal settings changed: $(cat "$WORK/stty.before") ->" \
      "$(cat "$WORK/stty.after")"
}

# Compares rows first..last of the pane (trailing blanks dropped) with the
# lines of a file.
expect_rows() {
  local first=$1 last=$2 file=$3
  screen_text | sed -n "${first},${last}p" | sed 's/ *$//' > "$WORK/got"
  diff "$file" "$WORK/got" > "$WORK/diff" || {
    fail "rows $first to $last differ (< expected, > shown):"
    cat "$WORK/diff" >&2
  }
}

# The usage screen, rows 1 to 7 and 24, trailing blanks dropped.
HYPHENS=$(printf '%079d' 0 | tr 0 -)
cat > "$WORK/usage_head" <<END
RoutePICK for XtreeGold(tm), 10/04/93, release v1.1
$HYPHENS

Usage: [Read the file 'READ.ME' for informations]
       Type ROUTEPIK /CONFIG to install RoutePICK
       type ROUTEPIK /H      to get some help

END
echo "<Press H for immediate help or any other key to exit.>" \
  > "$WORK/usage_prompt"

# The help text, rows 1 to 24, and the blank row 25.
cat > "$WORK/help" <<END

$HYPHENS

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
END

check_usage_screen() {
  expect_rows 1 7 "$WORK/usage_head"
  expect_rows 24 24 "$WORK/usage_prompt"
  local long
  long=$(screen_text | sed -n '8,23p' | sed 's/ *$//' | awk 'length > 70')
  [ -z "$long" ] || fail "information lines longer than 70: $long"
}

# No arguments, then an arrow key: the usage screen stays.
start_routepik
wait_for_text "<Press H for immediate help" && {
  check_usage_screen
  send_keys Up
  wait_for_end
  # Left on the screen after the end (the prompt of the shell may follow).
  screen_text | grep -qF "<Press H for immediate help" ||
    fail "the usage screen did not stay"
  screen_text | grep -qF "troubles to install" && fail "help shown on Up"
}

# No arguments, then h: the help text scrolls in over the usage screen.
start_routepik
wait_for_text "<Press H for immediate help" && {
  send_keys h
  wait_for_text "troubles to install RoutePICK" && {
    sleep 0.2
    expect_rows 1 24 "$WORK/help"
    [ -z "$(screen_text | sed -n '25p' | tr -d ' ')" ] || fail "row 25 not blank"
    send_keys Enter
    wait_for_end
    screen_text | grep -qF "troubles to install RoutePICK" ||
      fail "the help text did not stay"
  }
}

# A help switch in lower case: the help text on the cleared screen.
start_routepik /h
wait_for_text "troubles to install RoutePICK" && {
  expect_rows 1 24 "$WORK/help"
  send_keys x
  wait_for_end
}

exit "$FAILED"
