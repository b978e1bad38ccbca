#!/bin/bash
# Measures, without asserting, what the terminal backend costs:
#  - CPU used while the usage screen waits 10 s for a key (goal: under
#    0.2 % of one core);
#  - bytes written to the terminal to draw the usage screen;
#  - wall time of `routepik /h` with a key on standard input (stream
#    backend), best of 20 runs.
# Usage: bench/terminal_bench.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
ROUTEPIK="$BUILD/routepik"
WORK=$(mktemp -d)
SOCKET="rpbench$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
CLK_TCK=$(getconf CLK_TCK)

wait_for() {
  local i
  for i in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# 1. CPU while idle on the usage screen.
tmux -L "$SOCKET" -f /dev/null new-session -d -s idle -x 80 -y 30 \
  "bash -c 'echo \$\$ >$WORK/pid; exec env TERM=xterm-256color LC_ALL=C.UTF-8 $ROUTEPIK'"
wait_for "$WORK/pid"
sleep 1
pid=$(cat "$WORK/pid")
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
tmux -L "$SOCKET" send-keys -t idle: x
awk -v t=$((after - before)) -v hz="$CLK_TCK" 'BEGIN {
  printf "idle usage screen: %d ticks of CPU in 10 s = %.3f %% of one core\n",
         t, 100 * t / hz / 10 }'

# 2. Bytes sent to the terminal for the usage screen, recorded by tmux.
# The recording starts once the screen is up; a resize signal then makes
# the program draw the whole screen again from a cleared terminal, which is
# what its first draw sends.
tmux -L "$SOCKET" -f /dev/null new-session -d -s bytes -x 80 -y 30 \
  "bash -c 'echo \$\$ >$WORK/pid2; exec env TERM=xterm-256color LC_ALL=C.UTF-8 $ROUTEPIK'"
wait_for "$WORK/pid2"
sleep 0.5
tmux -L "$SOCKET" pipe-pane -o -t bytes: "cat >$WORK/bytes"
sleep 0.5
kill -s WINCH "$(cat "$WORK/pid2")"
sleep 0.5
tmux -L "$SOCKET" pipe-pane -t bytes:
redraw=$(wc -c <"$WORK/bytes")
tmux -L "$SOCKET" send-keys -t bytes: x
sleep 0.3
cells=$(printf '%s' "$("$ROUTEPIK" </dev/null)" | wc -c)
echo "usage screen drawn in full: $redraw bytes (its visible text alone: $cells bytes)"

# 3. Wall time of `routepik /h` with a key on standard input.
best=""
for i in $(seq 20); do
  start=$(date +%s%N)
  printf 'x' | "$ROUTEPIK" /h >/dev/null
  end=$(date +%s%N)
  t=$(((end - start) / 1000))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
echo "routepik /h, stream backend, key on stdin: best of 20 = $best us"
