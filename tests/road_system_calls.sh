#!/bin/bash
# What the whole road (fm-open FILE -> the hook -> ROUTEPIK.EXE -> NEXT.BAT
# -> the program) asks of the kernel, traced by strace:
#  - the clicked file's directory is listed once per open, by fm-open:
#    routepik and the program's start take the file's DOS name from what
#    fm-open found, for a directory of a few names and for one of 1,500
#    names that share a basis, the file keeping its own name or having a
#    short one; a file added meanwhile has the directory listed again;
#  - no process reads a signal's disposition but by the call that sets it;
#  - no process follows the same link twice (the drive lies behind a link).
# Skipped where strace cannot trace.
# Usage: road_system_calls.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
for program in routepik fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done
command -v strace >/dev/null || { echo "SKIPPED: strace is not installed"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
  { echo "SKIPPED: strace cannot trace here"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

DRIVE="$WORK/c"
mkdir -p "$DRIVE/XTGOLD" "$DRIVE/small" "$DRIVE/shots" "$WORK/bin" "$WORK/run"
chmod 700 "$WORK/run"
ln -s "$DRIVE" "$WORK/drive"
printf 'stand-in for the file manager\r\n' >"$DRIVE/XTGOLD/xtg.exe"
# A sanitizer's leak check cannot run under ptrace.
[ -n "${ASAN_OPTIONS+set}" ] && export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ROUTEPIK_DRIVES="C=$WORK/drive" ROUTEPIK_FMDIR='C:\XTGOLD' \
  ROUTEPIK_PAUSE=0 LC_ALL=C.UTF-8 PATH="$WORK/bin:$PATH" \
  XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/no-settings"
unset COMSPEC
(cd "$DRIVE" && printf 'x\rC:\\OPENER\ry' | "$BUILD/routepik" /CONFIG >"$WORK/install.out") ||
  { echo "the installer failed" >&2; cat "$WORK/install.out" >&2; exit 1; }
for ext in MOD PNG; do cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/$ext.BAT"; done
for ext in MOD PNG; do printf 'record\020\r\n' >"$DRIVE/OPENER/$ext.DAT"; done
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >%q\n' "$WORK/recorded" >"$WORK/bin/record"
chmod +x "$WORK/bin/record"
: >"$DRIVE/small/song.mod"
: >"$DRIVE/shots/song.mod"
for i in $(seq 1500); do
  : >"$DRIVE/shots/Screenshot 2026-01-01 at 10.00.00 ($i).png"
done
# Unchanged long enough for what was listed to stand for a while.
sleep 2.5

# trace FILE: the road for FILE under strace, in $WORK/trace.
trace() {
  rm -f "$WORK/recorded"
  strace -f -qq -o "$WORK/trace" \
    -e trace=execve,openat,rt_sigaction,readlink \
    "$BUILD/fm-open" "$1" </dev/null >"$WORK/out" 2>&1 ||
    fail "fm-open $1 ended with $?: $(cat "$WORK/out")"
  [ "$(cat "$WORK/recorded" 2>/dev/null)" = "$1" ] ||
    fail "the program did not get $1: $(cat "$WORK/recorded" 2>/dev/null)"
}

# The calls of fm-open and routepik, each from its execve on: what a
# process does before (posix_spawn's own work in the child) is not its
# program's, and the program started is not theirs.
own_calls() {
  awk '/execve\(/ && / = 0$/ { ran[$1] = /fm-open|ROUTEPIK.EXE/ }
       ran[$1] { print }' "$WORK/trace"
}

# listings DIR: the processes that listed DIR, one line each with how often.
listings() {
  own_calls | grep -F "\"$1\"" | grep O_DIRECTORY | awk '{ print $1 }' |
    sort | uniq -c | awk '{ print $1 }'
}
fm_open_pid() { own_calls | awk '/execve\(/ && /fm-open/ { print $1; exit }'; }

DRIVE_LINK="$WORK/drive"
for file in "$DRIVE_LINK/small/song.mod" "$DRIVE_LINK/shots/song.mod" \
  "$DRIVE_LINK/shots/Screenshot 2026-01-01 at 10.00.00 (750).png"; do
  trace "$file"
  dir=${file%/*}
  listed=$(listings "$dir")
  [ "$listed" = 1 ] || fail "$file: its directory listed $(echo $listed) times, by process"
  by=$(own_calls | grep -F "\"$dir\"" | grep O_DIRECTORY | awk '{ print $1; exit }')
  [ "$by" = "$(fm_open_pid)" ] || fail "$file: its directory listed by another process than fm-open"

  reads=$(own_calls | grep 'rt_sigaction(' | grep -c 'rt_sigaction([A-Z0-9_]*, NULL,')
  [ "$reads" = 0 ] || fail "$file: $reads dispositions read without being set:
$(own_calls | grep 'rt_sigaction([A-Z0-9_]*, NULL,' | head -3)"

  twice=$(own_calls | grep 'readlink(' | awk '{ split($2, a, "\""); print $1, a[2] }' |
    sort | uniq -d)
  [ -z "$twice" ] || fail "$file: links followed twice in one process: $(echo $twice | head -c 300)"
done

# A file added to the directory after fm-open listed it, as by another
# program while the hook runs: routepik lists the directory itself.
printf '@ECHO OFF\r\nECHO added >C:\\SHOTS\\ADDED.TXT\r\nC:\\OPENER\\routepik.exe %%1 C:\\XTGOLD C:\\OPENER\r\ncall C:\\XTGOLD\\next.bat\r\n' \
  >"$DRIVE/XTGOLD/MOD.BAT"
trace "$DRIVE_LINK/shots/song.mod"
routepik_pid=$(own_calls | awk '/execve\(/ && /ROUTEPIK.EXE/ { print $1; exit }')
by_routepik=$(own_calls | grep "^$routepik_pid " | grep -F "\"$DRIVE_LINK/shots\"" |
  grep -c O_DIRECTORY)
[ "$by_routepik" = 1 ] ||
  fail "a file added meanwhile: routepik listed the directory $by_routepik times, not once"

[ "$FAILED" = 0 ] || exit 1
echo "all checks passed"
