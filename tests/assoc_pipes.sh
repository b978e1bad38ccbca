#!/bin/bash
# routepik-assoc, fm-open and dosshell writing into a pipe whose reader has
# gone end quietly, as SIGPIPE ends a program (141 from the shell), while a
# write to a file keeps its own error; and what routepik-assoc loads: no
# command but those that seed maps GIO, and a status of a file is one
# system call (no access(2) calls). Skipped where strace cannot trace.
# Usage: bash tests/assoc_pipes.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: assoc_pipes.sh BUILD_DIR}" && pwd)
command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
  { echo "strace cannot trace here: skipped"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

mkdir -p "$WORK/c/OPENER" "$WORK/home" "$WORK/bin"
printf '#!/bin/sh\n' >"$WORK/bin/a-viewer-with-a-long-name"
chmod +x "$WORK/bin/a-viewer-with-a-long-name"
export PATH="$WORK/bin:$PATH"
# 2,000 kinds: each output far more than a pipe holds (64 KiB).
python3 - "$WORK/c/OPENER" <<'PY'
import sys
digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
for i in range(2000):
    kind = "ABCDEFGH"[i // 1296] + digits[i // 36 % 36] + digits[i % 36]
    with open(f"{sys.argv[1]}/{kind}.DAT", "wb") as f:
        f.write(b"vim\x10\r\nless\x10\r\nmore\x10\r\n"
                b"a-viewer-with-a-long-name\x10\r\n")
PY
printf '@ECHO OFF\r\n' >"$WORK/c/MANY.BAT"
for i in $(seq 5000); do printf 'ECHO line %d\r\n' "$i"; done >>"$WORK/c/MANY.BAT"
export ROUTEPIK_DRIVES="C=$WORK/c" HOME="$WORK/home"
unset ROUTEPIK_FMDIR ROUTEPIK_INSTDIR XDG_DATA_HOME XDG_CONFIG_HOME COMSPEC
ASSOC=("$BUILD/routepik-assoc" --dir 'C:\OPENER')

# A reader that takes one line and goes.
for words in "list" "list --long" "list --tsv"; do
  # shellcheck disable=SC2086
  first=$("${ASSOC[@]}" $words 2>"$WORK/err" | head -1; echo "status ${PIPESTATUS[0]}")
  case $first in
    *"status 141") ;;
    *) fail "routepik-assoc $words | head -1: $first" ;;
  esac
  [ -s "$WORK/err" ] && fail "routepik-assoc $words | head -1 said: $(cat "$WORK/err")"
done
first=$(cd "$WORK/c" && "$BUILD/dosshell" /C MANY.BAT 2>"$WORK/err" | head -1; echo "status ${PIPESTATUS[0]}")
[ "$first" = "line 1
status 141" ] || fail "dosshell /C MANY.BAT | head -1: $first"
[ -s "$WORK/err" ] && fail "dosshell | head -1 said: $(cat "$WORK/err")"

# A pipe whose reader is gone before the first write.
closed_pipe() {  # COMMAND...: its exit status (negative: the signal), then its error output
  python3 - "$@" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run(sys.argv[1:], stdout=w, stderr=subprocess.PIPE,
                   stdin=subprocess.DEVNULL, cwd=os.environ["HOME"] + "/../c")
print(p.returncode, p.stderr.decode(errors="replace").strip())
PY
}
while IFS='|' read -r what words; do
  # shellcheck disable=SC2086
  got=$(closed_pipe $words)
  [ "$got" = "-13 " ] || fail "$what into a closed pipe: $got (want -13, nothing said)"
done <<EOF2
routepik-assoc --version|$BUILD/routepik-assoc --version
routepik-assoc --help|$BUILD/routepik-assoc --help
routepik-assoc list|$BUILD/routepik-assoc --dir C:\\OPENER list
fm-open --version|$BUILD/fm-open --version
fm-open --help|$BUILD/fm-open --help
dosshell /C ECHO|$BUILD/dosshell /C ECHO hello
dosshell /?|$BUILD/dosshell /?
EOF2

# A write to a file that fails keeps its own error.
"${ASSOC[@]}" export >/dev/full 2>"$WORK/err"
status=$?
[ "$status" = 1 ] || fail "export > /dev/full: exit status $status, expected 1"
grep -q "write error" "$WORK/err" || fail "export > /dev/full said: $(cat "$WORK/err")"

# GIO is mapped by the commands that seed only.
opened() {  # COMMAND...: the files it opened
  strace -qq -f -e trace=openat,open -o "$WORK/trace" "$@" >/dev/null 2>&1 </dev/null
  cat "$WORK/trace"
}
for words in "--version" "--dir C:\\OPENER list" "--dir C:\\OPENER add TXT vi"; do
  # shellcheck disable=SC2086
  opened "$BUILD/routepik-assoc" $words | grep -q libgio &&
    fail "routepik-assoc $words opens libgio"
done
# The trace sees it where it is loaded: init seeds.
opened "$BUILD/routepik-assoc" init --dry-run | grep -q 'libgio-2.0' ||
  fail "routepik-assoc init --dry-run opens no libgio: the trace sees nothing"

# A status is one system call: list asks the kernel nothing more of its
# files (the dynamic loader's own look for ld.so.preload aside).
strace -qq -f -e trace=access,faccessat,faccessat2 -o "$WORK/trace" \
  "${ASSOC[@]}" list >/dev/null 2>&1
grep -q "$WORK" "$WORK/trace" &&
  fail "list calls access(2): $(grep "$WORK" "$WORK/trace" | head -3)"

[ "$FAILURES" = 0 ] && echo "assoc_pipes: all passed"
exit $((FAILURES > 0))
