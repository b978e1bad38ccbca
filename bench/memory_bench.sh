#!/bin/bash
# Peak memory (maximum resident set size of the process) for input that
# arrives faster than the program takes it, each next to the same run with
# no such input (the idle figure). Measures, asserts nothing.
#  1. 50 MiB of keys on standard input of an open request at the chooser
#     (stream backend); idle: no input.
#  2. a 4 MiB paste into the terminal at the chooser (tmux); idle: the
#     chooser with one key.
#  3. a batch file of one 50 MiB line run by dosshell; idle: a batch file
#     of one short line.
# Needs GNU time (its %M is the program's own peak, nothing of a parent
# that forked it) and tmux.
# Usage: bench/memory_bench.sh BUILD_DIR [MIB_OF_KEYS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
MIB=${2:-50}
ROUTEPIK="$BUILD/routepik"
DOSSHELL="$BUILD/dosshell"
WORK=$(mktemp -d)
SOCKET="rpmem$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT

DRIVE="$WORK/c"
mkdir -p "$DRIVE/DOCS" "$DRIVE/XTGOLD" "$DRIVE/OPENER"
echo text >"$DRIVE/DOCS/A.TXT"
printf 'cat\020\r\nless\020\r\n' >"$DRIVE/OPENER/TXT.DAT"
export ROUTEPIK_DRIVES="C=$DRIVE"
unset COMSPEC

[ -x /usr/bin/time ] || { echo "needs GNU time: apt-get install time" >&2; exit 1; }
# peak OUT_FILE COMMAND...: runs the command, writes its peak RSS in KiB.
peak() { local out=$1; shift; /usr/bin/time -f %M -o "$out" "$@"; }

OPEN=('C:\DOCS\A.TXT' 'C:\XTGOLD' 'C:\OPENER')
row() {  # what idle_file loaded_file
  awk -v w="$1" -v i="$(cat "$2")" -v l="$(cat "$3")" 'BEGIN {
    printf "%-44s idle %6d KiB  loaded %6d KiB  difference %+6d KiB\n",
           w, i, l, l - i }'
}

# 1. Keys on standard input.
peak "$WORK/stdin_idle" "$ROUTEPIK" "${OPEN[@]}" </dev/null >/dev/null
head -c "${MIB}M" /dev/zero | tr '\0' z >"$WORK/keys"
peak "$WORK/stdin_loaded" "$ROUTEPIK" "${OPEN[@]}" <"$WORK/keys" >/dev/null
row "${MIB} MiB of keys on standard input" "$WORK/stdin_idle" "$WORK/stdin_loaded"

# 2. A paste into the terminal: the program runs in tmux under GNU time,
# the paste goes in at the chooser, then the key b ends it.
in_terminal() {  # NAME PASTE_FILE_OR_EMPTY
  local name=$1 paste=$2 i
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "env TERM=xterm-256color LC_ALL=C.UTF-8 /usr/bin/time -f %M -o $WORK/$name $ROUTEPIK 'C:\\DOCS\\A.TXT' 'C:\\XTGOLD' 'C:\\OPENER'; sleep 600"
  for i in $(seq 100); do
    tmux -L "$SOCKET" capture-pane -p -t "$name:" | grep -q 'choose the program' && break
    sleep 0.1
  done
  if [ -n "$paste" ]; then
    tmux -L "$SOCKET" load-buffer "$paste"
    tmux -L "$SOCKET" paste-buffer -t "$name:"
  fi
  tmux -L "$SOCKET" send-keys -t "$name:" b
  for i in $(seq 1200); do [ -s "$WORK/$name" ] && break; sleep 0.1; done
}
head -c 4M /dev/zero | tr '\0' z >"$WORK/paste"
in_terminal paste_idle ""
in_terminal paste_loaded "$WORK/paste"
row "4 MiB paste into the terminal at the menu" "$WORK/paste_idle" "$WORK/paste_loaded"

# 3. A long batch-file line.
printf 'ECHO short\r\n' >"$DRIVE/SHORT.BAT"
{ printf 'ECHO '; head -c "${MIB}M" /dev/zero | tr '\0' z; printf '\r\n'; } >"$DRIVE/LONG.BAT"
(cd "$DRIVE" && peak "$WORK/batch_idle" "$DOSSHELL" /C SHORT.BAT </dev/null >/dev/null)
(cd "$DRIVE" && peak "$WORK/batch_loaded" "$DOSSHELL" /C LONG.BAT </dev/null >/dev/null)
row "a ${MIB} MiB batch-file line in dosshell" "$WORK/batch_idle" "$WORK/batch_loaded"
