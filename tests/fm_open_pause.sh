#!/usr/bin/env bash
# fm-open's "Press any key to return" in an interactive shell in a real
# terminal (tmux): run in the foreground, a refusal waits for a key; run as
# a background job (lf's "&" commands), with the terminal still its input
# and error output, the same refusal says why and ends at once, where a
# wait for a key would stop the job for good. A refusal after which the
# fallback opens the file says why and does not wait. Skipped where tmux
# is missing.
# Usage: fm_open_pause.sh BUILD_DIR
# shellcheck disable=SC2016  # the typed words expand in the shell in tmux
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
source "$(dirname "$0")/tmux_lib.sh" "$1"
FM_OPEN="$BUILD/fm-open"
[ -x "$FM_OPEN" ] || { echo "no $FM_OPEN" >&2; exit 1; }

mkdir -p "$WORK/fm"
echo hidden > "$WORK/.hidden.txt"
# An interactive shell, so that "&" makes a job of its own process group
# whose input stays the terminal. The words typed below stay short: the
# paths come from the environment.
tmx new-session -d -s shell -x 100 -y 30 \
  "env -u ROUTEPIK_PAUSE -u ROUTEPIK_FALLBACK -u ROUTEPIK_FMDIR \
   ROUTEPIK_DRIVES='C=$WORK' F='$FM_OPEN' D='$WORK/fm' M='$WORK/missing.txt' \
   S='$WORK/status' H='$WORK/.hidden.txt' PS1='$ ' bash --norc --noprofile -i" ||
  { echo "tmux cannot start" >&2; exit 1; }
type_line() {
  send shell -l -- "$1"
  send shell Enter
}
wait_text shell '$' || exit 1

# In the foreground: the refusal, then the wait for a key.
type_line '"$F" "$M" "$D"; echo "foreground ended: $?"'
wait_text shell 'missing.txt: no such file' || exit 1
wait_text shell 'Press any key to return' || exit 1
sleep 0.3
pane_of shell | grep -qE 'foreground ended: [0-9]' &&
  fail "the foreground refusal did not wait for a key"
send shell x
wait_text shell 'foreground ended: 1'
type_line 'clear'
wait_gone shell 'foreground ended'

# A fallback opens the file: the refusal is said, and nothing waits.
type_line 'ROUTEPIK_FALLBACK=true "$F" "$H" "$D"; echo "fallback ended: $?"'
wait_text shell 'fallback ended: 0' || exit 1
pane_of shell | grep -qF '.hidden.txt cannot be routed: it is hidden' ||
  fail "the refusal before the fallback was not said"
pane_of shell | grep -q 'Press any key to return' &&
  fail "fm-open waited for a key before the fallback"
type_line 'clear'
wait_gone shell 'fallback ended'

# In the background: the refusal, and the end without a key.
type_line '( "$F" "$M" "$D"; echo $? >"$S" ) &'
wait_until "[ -s $(printf '%q' "$WORK/status") ]" || {
  fail "the background refusal did not end: it waits for a key"
  pane_of shell >&2
}
[ "$(cat "$WORK/status" 2>/dev/null)" = 1 ] ||
  fail "background: exit status '$(cat "$WORK/status" 2>/dev/null)', expected 1"
wait_text shell 'missing.txt: no such file'
pane_of shell | grep -q 'Press any key to return' &&
  fail "the background refusal asked for a key"

report
