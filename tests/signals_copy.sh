#!/usr/bin/env bash
# dosshell's COPY ended by a signal while its copy stands in a hidden
# temporary beside the target (the sync held by a tracer, as a slow disk
# would hold it): the temporary is removed, no target appears, and the
# exit status is the signal's. What SIGKILL leaves behind is swept by the
# next write in that directory. Skipped where strace cannot trace.
# Usage: signals_copy.sh BUILD_DIR
set -u
set -m  # background jobs keep SIGINT and SIGQUIT at their defaults
BUILD=$(cd "${1:?build directory}" && pwd)
DOSSHELL="$BUILD/dosshell"
command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
  { echo "strace cannot trace here: skipped"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE=$(cd "$WORK" && pwd -P)/c
mkdir -p "$DRIVE/OUT"
head -c 300000 /dev/zero >"$DRIVE/BIG.BIN"
export ROUTEPIK_DRIVES="C=$DRIVE"
unset COMSPEC
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }
cd "$DRIVE" || exit 1

# copy_held SIG: a COPY into OUT, killed by SIG once its temporary exists;
# prints the exit status.
copy_held() {
  strace -qq -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
    "$DOSSHELL" /C COPY BIG.BIN OUT </dev/null >/dev/null 2>&1 &
  local tracer=$! i
  for i in $(seq 200); do
    [ -n "$(find "$DRIVE/OUT" -name '.routepik-*.tmp')" ] && break
    sleep 0.05
  done
  [ -n "$(find "$DRIVE/OUT" -name '.routepik-*.tmp')" ] || fail "$1: no temporary was seen"
  local program
  program=$(cat "/proc/$tracer/task/$tracer/children")
  # shellcheck disable=SC2086  # one process id a word
  kill -s "$1" $program
  wait "$tracer"
  echo $?
}

for sig in TERM INT HUP QUIT USR1 ALRM XCPU; do
  status=$(copy_held "$sig")
  [ "$status" = $((128 + $(kill -l "$sig"))) ] ||
    fail "$sig: exit status $status"
  left=$(ls -A "$DRIVE/OUT")
  [ -z "$left" ] || fail "$sig: left behind: $left"
done

status=$(copy_held KILL)
[ -n "$(find "$DRIVE/OUT" -name '.routepik-*.tmp')" ] ||
  fail "KILL: no temporary to sweep (status $status)"
printf 'small' >"$DRIVE/SMALL.TXT"
"$DOSSHELL" /C COPY SMALL.TXT OUT </dev/null >/dev/null
[ "$(ls -A "$DRIVE/OUT")" = SMALL.TXT ] ||
  fail "the next copy did not sweep: $(ls -A "$DRIVE/OUT")"

[ "$FAILED" = 0 ] && echo "all passed"
exit "$FAILED"
