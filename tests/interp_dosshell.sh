#!/usr/bin/env bash
# dosshell: one command after /C, a batch file with its arguments, the exit
# code of the last program, and the prompt until EXIT.
# Usage: interp_dosshell.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
DOSSHELL="$BUILD/dosshell"
[ -x "$DOSSHELL" ] || { echo "no $DOSSHELL" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE=$(cd "$WORK" && pwd -P)/c
mkdir -p "$DRIVE/BIN" "$DRIVE/DATA"
export ROUTEPIK_DRIVES="C=$DRIVE"
unset COMSPEC
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }
check() {  # what got want
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}
cd "$DRIVE"

printf '#!/bin/sh\nexit 4\n' > "$DRIVE/BIN/four"
chmod 755 "$DRIVE/BIN/four"
printf '@ECHO OFF\r\nECHO %%0 got %%1 and %%2\r\nC:\\BIN\\FOUR\r\n' > "$DRIVE/GO.BAT"

check "echo" "$("$DOSSHELL" /C ECHO a  b </dev/null)" "a b"
check "echo in one word" "$("$DOSSHELL" /C 'ECHO a  b' </dev/null)" "a  b"
out=$("$DOSSHELL" /C go one two </dev/null)
rc=$?
check "batch" "$out" "go got one and two"
check "batch exit code" "$rc" 4
"$DOSSHELL" /C 'MD DATA>NUL' </dev/null
check "exit code without a program" "$?" 0
"$DOSSHELL" /C 'ECHO kept>DATA\OUT.TXT' </dev/null
check "redirection" "$(cat "$DRIVE/DATA/OUT.TXT")" "$(printf 'kept\r')"

out=$(printf 'CD DATA\nCD\nEXIT\nECHO not run\n' | "$DOSSHELL")
check "prompt" "$out" 'C:\>C:\DATA>C:\DATA
C:\DATA>'

# A trailing dot names the empty extension: NOEXT. is NOEXT for COPY, for
# DEL and in the host path a program is handed.
mkdir -p "$DRIVE/A"
printf 'no extension\r\n' >"$DRIVE/A/NOEXT"
printf '#!/bin/sh\ncat "$1"\n' >"$DRIVE/BIN/show"
chmod 755 "$DRIVE/BIN/show"
out=$("$DOSSHELL" /C 'COPY C:\A\NOEXT. C:\B.TXT' </dev/null)
check "copy of NOEXT." "$out" '        1 file(s) copied'
cmp -s "$DRIVE/A/NOEXT" "$DRIVE/B.TXT" || fail "copy of NOEXT.: B.TXT differs"
out=$("$DOSSHELL" /C 'C:\BIN\SHOW C:\A\NOEXT.' </dev/null)
check "program handed NOEXT." "$out" "$(printf 'no extension\r')"
"$DOSSHELL" /C 'COPY C:\B.TXT C:\A\NEW.' </dev/null >/dev/null
[ -f "$DRIVE/A/NEW" ] || fail "copy to NEW. made $(ls "$DRIVE/A")"
"$DOSSHELL" /C 'DEL C:\A\NOEXT.' </dev/null
[ ! -e "$DRIVE/A/NOEXT" ] || fail "DEL NOEXT. left NOEXT"

"$DOSSHELL" /X 2>/dev/null </dev/null
check "wrong switch" "$?" 2

[ $FAILED -eq 0 ] && echo "interp_dosshell: ok"
exit $FAILED
