#!/bin/bash
# routepik-assoc cannot lose entries nor be held up, run as a program:
# editors that empty the form, remove it or fail change nothing; an import
# from /dev/zero or an endless pipe is refused within a memory limit; a
# lock that another program (flock(1)) keeps is waited for five seconds at
# most, said after half a second; the edit form is gone after SIGTERM and
# SIGHUP; help that cannot be written is a failure; "--" ends the options.
source "$(dirname "$0")/tmux_lib.sh" "$1"
ASSOC="$BUILD/routepik-assoc"
[ -x "$ASSOC" ] || { echo "no $ASSOC" >&2; exit 1; }

DRIVE="$WORK/c"
mkdir -p "$DRIVE/UTIL" "$WORK/tmp"
DAT="$DRIVE/UTIL/TXT.DAT"
ENTRIES='vim\021-R\r\nless\022\r\n'
# assoc [NAME=VALUE...] WORD...: routepik-assoc on the drive, in the
# environment given first. env execs it: a job's $! is its process id.
assoc() {
  local vars=()
  while [[ $1 == *=* ]]; do
    vars+=("$1")
    shift
  done
  env -u VISUAL -u ROUTEPIK_INSTDIR -u ROUTEPIK_FMDIR LC_ALL=C.UTF-8 \
    ROUTEPIK_DRIVES="C=$DRIVE" TMPDIR="$WORK/tmp" "${vars[@]}" \
    "$ASSOC" --dir 'C:\UTIL' "$@"
}
# run_assoc [NAME=VALUE...] WORD...: runs it, output in $WORK/out and
# $WORK/err, its status in $status.
run_assoc() {
  assoc "$@" >"$WORK/out" 2>"$WORK/err"
  status=$?
}
# said TEXT: the error output holds the text.
said() {
  grep -qF -- "$1" "$WORK/err" || fail "not said: '$1'; said: $(cat "$WORK/err")"
}
no_form_left() {
  [ -z "$(ls -A "$WORK/tmp")" ] || fail "$1: left in TMPDIR: $(ls -A "$WORK/tmp")"
}

# Editors that lose the form, or fail.
for editor in 'truncate -s 0' rm false; do
  printf "$ENTRIES" >"$DAT"
  run_assoc EDITOR="$editor" edit TXT
  [ "$status" = 1 ] || fail "EDITOR=$editor: exit status $status, not 1"
  said 'TXT.DAT is left as it was'
  expect_bytes "$DAT" "$ENTRIES"
  no_form_left "EDITOR=$editor"
done
# A form left without entries changes nothing; remove --all does that.
cat >"$WORK/comments-only" <<'EOF'
#!/bin/sh
printf '# none\n' >"$1"
EOF
chmod +x "$WORK/comments-only"
run_assoc EDITOR="$WORK/comments-only" edit TXT
[ "$status" = 1 ] || fail "a form without entries: exit status $status"
said 'the form holds no entry'
expect_bytes "$DAT" "$ENTRIES"
run_assoc remove TXT --all
[ "$status" = 0 ] || fail "remove --all: exit status $status"
[ -e "$DAT" ] && fail "remove --all left TXT.DAT"

# Bounded input, under a memory limit that an unbounded read runs past (a
# sanitized build maps more than any such limit: there only the refusal
# is checked).
LIMIT=""
grep -q '^ROUTEPIK_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null ||
  LIMIT="ulimit -v 65536;"
printf "$ENTRIES" >"$DAT"
bounded() {
  bash -c "$LIMIT"' "$@"' bounded "$@" >"$WORK/out" 2>"$WORK/err"
  status=$?
}
bounded env ROUTEPIK_DRIVES="C=$DRIVE" "$ASSOC" --dir 'C:\UTIL' import /dev/zero
[ "$status" = 1 ] || fail "import /dev/zero: exit status $status, not 1"
said '/dev/zero: line 1 is longer than 4 KiB'
bounded env ROUTEPIK_DRIVES="C=$DRIVE" \
  sh -c 'yes "TXT	p	none" | "$0" --dir "C:\UTIL" import -' "$ASSOC"
[ "$status" = 1 ] || fail "yes | import -: exit status $status, not 1"
said 'the text is larger than 1 MiB'
expect_bytes "$DAT" "$ENTRIES"

# A lock that another program keeps. routepik-assoc's own lock file is
# its owner's alone.
run_assoc add TXT nano
[ "$status" = 0 ] || fail "add: exit status $status"
LOCK="$DRIVE/UTIL/.TXT.DAT.lock"
[ "$(stat -c %a "$LOCK")" = 600 ] || fail "the lock file is $(stat -c %a "$LOCK")"
cp "$DAT" "$WORK/before"
# The holder is the sleep itself (exec), so that killing it lets go.
(flock 9 && exec sleep 60) 9<>"$LOCK" &
holder=$!
wait_until "! flock -n $(printf '%q' "$LOCK") true" || fail "the lock was never held"
(assoc add TXT vi >"$WORK/out" 2>"$WORK/err"; echo $? >"$WORK/add.status") &
# Said while it still waits.
wait_until "grep -qF 'waiting for C:\\UTIL\\TXT.DAT' $(printf '%q' "$WORK/err")" ||
  fail "the wait was never said"
[ -e "$WORK/add.status" ] && fail "add did not wait for the lock"
said "another program holds its lock ($LOCK)"
wait_until "[ -s $(printf '%q' "$WORK/add.status") ]" || fail "add waits on past its bound"
status=$(cat "$WORK/add.status" 2>/dev/null)
[ "$status" = 1 ] || fail "add past a held lock: exit status $status, not 1"
said 'C:\UTIL\TXT.DAT: another program still holds its lock after 5 seconds: nothing is changed'
cmp -s "$DAT" "$WORK/before" || fail "TXT.DAT changed past a held lock"
kill "$holder"
wait "$holder" 2>/dev/null

# The form goes with an edit that a signal ends.
# The editor notes its own process id and routepik-assoc's, its parent.
cat >"$WORK/waiting-editor" <<EOF
#!/bin/sh
echo \$PPID >'$WORK/assoc.pid'
echo \$\$ >'$WORK/editor.pid'
exec sleep 60
EOF
chmod +x "$WORK/waiting-editor"
for signal in TERM HUP; do
  rm -f "$WORK/editor.pid" "$WORK/assoc.pid"
  assoc EDITOR="$WORK/waiting-editor" edit TXT >/dev/null 2>&1 &
  editing=$!
  wait_until "[ -s $(printf '%q' "$WORK/editor.pid") ]" || fail "$signal: no editor"
  [ -n "$(ls -A "$WORK/tmp")" ] || fail "$signal: no form while editing"
  kill -"$signal" "$(cat "$WORK/assoc.pid")"
  wait "$editing"
  status=$?
  [ "$status" -gt 128 ] || fail "$signal: exit status $status"
  no_form_left "SIG$signal"
  kill "$(cat "$WORK/editor.pid")" 2>/dev/null
  cmp -s "$DAT" "$WORK/before" || fail "$signal: TXT.DAT changed"
done

# Help that cannot be written, and "--".
assoc --help >/dev/full 2>/dev/null
[ "$?" -ne 0 ] || fail "--help >/dev/full exits 0"
run_assoc show -- -x.txt
[ "$status" = 0 ] || fail "show -- -x.txt: exit status $status: $(cat "$WORK/err")"
grep -qF 'TXT  C:\UTIL\TXT.DAT' "$WORK/out" || fail "show -- -x.txt: $(cat "$WORK/out")"
report
