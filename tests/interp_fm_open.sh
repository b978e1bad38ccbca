#!/usr/bin/env bash
# fm-open on a temporary drive: the batch file named after the file's
# extension runs from the file-manager directory, with the file's DOS path
# as %1, and starts a host program on the file's host path.
# Usage: interp_fm_open.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
FM_OPEN="$BUILD/fm-open"
[ -x "$FM_OPEN" ] || { echo "no $FM_OPEN" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE=$(cd "$WORK" && pwd -P)/c
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
export ROUTEPIK_DRIVES="C=$DRIVE"
unset ROUTEPIK_FMDIR COMSPEC
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

echo music > "$DRIVE/MUSIC/song.mod"
: > "$DRIVE/MUSIC/README"
# The host program: records its working directory and its arguments.
cat > "$DRIVE/UTIL/rec" <<SCRIPT
#!/bin/sh
pwd > "$WORK/record"
for a in "\$@"; do printf '%s\n' "\$a" >> "$WORK/record"; done
exit 7
SCRIPT
chmod 755 "$DRIVE/UTIL/rec"
# Named in lower case: the lookup of MOD.BAT is case-insensitive.
printf '@ECHO OFF\r\nC:\\UTIL\\REC %%1 --loop %%0\r\n' > "$DRIVE/XTG/mod.bat"

expect_record() {  # what: expected record
  local got
  got=$(cat "$WORK/record" 2>/dev/null)
  [ "$got" = "$2" ] || fail "$1: record is '$got', expected '$2'"
  rm -f "$WORK/record"
}
want="$DRIVE/XTG
$DRIVE/MUSIC/song.mod
--loop
MOD.BAT"

# A host path, relative to the current directory, with FMDIR given.
(cd "$DRIVE/MUSIC" && "$FM_OPEN" song.mod "$DRIVE/XTG" </dev/null)
rc=$?
[ $rc -eq 7 ] || fail "host path: exit code $rc, expected 7"
expect_record "host path" "$want"

# A DOS path, with FMDIR from ROUTEPIK_FMDIR.
ROUTEPIK_FMDIR="$DRIVE/XTG" "$FM_OPEN" 'C:\MUSIC\SONG.MOD' </dev/null
rc=$?
[ $rc -eq 7 ] || fail "DOS path: exit code $rc, expected 7"
expect_record "DOS path" "$want"

# Names DOS cannot spell or a command line cannot carry go under their
# short names; the host program gets the real host path.
mkdir -p "$DRIVE/MUSIC/.hidden" "$DRIVE/MUSIC/with space"
# Case twins are two files: notes.mod beside NOTES.MOD is N~27O0Z4.MOD.
echo x > "$DRIVE/MUSIC/NOTES.MOD"
routed=('a>b.mod' 'my song.mod' 'a.b.mod' '50%off.mod' '.hidden/x.mod'
        'with space/my notes.mod' 'readme\..\..\UTIL\rec.mod' notes.mod
        NOTES.MOD)
for f in "${routed[@]}"; do
  echo x > "$DRIVE/MUSIC/$f"
  (cd "$DRIVE/MUSIC" && "$FM_OPEN" "$f" "$DRIVE/XTG" </dev/null)
  rc=$?
  [ $rc -eq 7 ] || fail "$f: exit code $rc, expected 7"
  expect_record "$f" "$DRIVE/XTG
$DRIVE/MUSIC/$f
--loop
MOD.BAT"
done

# Files that cannot be routed, with what the user is told; nothing runs for
# any of them.
for f in .dot.mod notes.xyz README; do echo x > "$DRIVE/MUSIC/$f"; done
M="$DRIVE/MUSIC"
refusals=(
  "$M/.dot.mod|1|$M/.dot.mod cannot be routed: it is hidden (its name begins with a dot), and routepik does not see hidden files"
  "$M/notes.xyz|1|$M/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG)"
  "$M/README|1|$M/README: no program is set to open files without an extension"
  "$M/missing.mod|1|$M/missing.mod: no such file"
  "/|1|/ is not a file"
  "D:\\X.MOD|1|D:\\X.MOD is on no drive of ROUTEPIK_DRIVES"
  "/etc/passwd|1|/etc/passwd is on no drive of ROUTEPIK_DRIVES"
)
for c in "${refusals[@]}"; do
  IFS='|' read -r file code message <<< "$c"
  err=$("$FM_OPEN" "$file" "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
  rc=$?
  [ $rc -eq "$code" ] || fail "$file: exit code $rc, expected $code"
  [ "$err" = "fm-open: $message" ] || fail "$file: message '$err'"
  [ -e "$WORK/record" ] && fail "a program ran for $file"
  rm -f "$WORK/record"
done

# A link under a name: through it ".." leaves the directory the path shows,
# so the DOS path of what the user sees is another file.
mkdir -p "$DRIVE/ELSE/inner"
echo theirs > "$DRIVE/ELSE/x.mod"
echo mine > "$DRIVE/MUSIC/x.mod"
ln -s "$DRIVE/ELSE/inner" "$DRIVE/MUSIC/link"
err=$(cd "$DRIVE/MUSIC" && "$FM_OPEN" link/../x.mod "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "link: exit code $rc, expected 1"
[ "$err" = "fm-open: link/../x.mod would open $DRIVE/MUSIC/x.mod; not opening it" ] ||
  fail "link: message '$err'"
[ -e "$WORK/record" ] && fail "a program ran through the link"

# ROUTEPIK_FALLBACK takes every file that is not routed: its words, then
# the host path; without ROUTEPIK_FALLBACK in its environment; fm-open ends
# with its exit code.
cat > "$DRIVE/UTIL/fallback" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a" >> "$WORK/record"; done
echo "fallback=\${ROUTEPIK_FALLBACK-unset}" >> "$WORK/record"
exit 5
SCRIPT
chmod 755 "$DRIVE/UTIL/fallback"
echo x > "$M/-dash.xyz"
for f in notes.xyz .dot.mod README -dash.xyz link/../x.mod; do
  (cd "$M" && ROUTEPIK_FALLBACK="$DRIVE/UTIL/fallback  one 'two" \
    "$FM_OPEN" "$f" "$DRIVE/XTG" </dev/null 2>"$WORK/err")
  rc=$?
  [ $rc -eq 5 ] || fail "fallback for $f: exit code $rc, expected 5"
  [ -s "$WORK/err" ] && fail "fallback for $f: said $(cat "$WORK/err")"
  arg=$f
  [ "$f" = -dash.xyz ] && arg=./-dash.xyz
  expect_record "fallback for $f" "one
'two
$arg
fallback=unset"
done
# A routed file is never handed to the fallback.
ROUTEPIK_FALLBACK="$DRIVE/UTIL/fallback" "$FM_OPEN" "$M/song.mod" "$DRIVE/XTG" </dev/null
rc=$?
[ $rc -eq 7 ] || fail "routed with a fallback set: exit code $rc, expected 7"
expect_record "routed with a fallback set" "$want"
# A fallback that cannot be started: 127, and both reasons.
err=$(ROUTEPIK_FALLBACK="no-such-opener -x" "$FM_OPEN" "$M/notes.xyz" "$DRIVE/XTG" 2>&1 </dev/null)
rc=$?
[ $rc -eq 127 ] || fail "missing fallback: exit code $rc, expected 127"
[ "$err" = "fm-open: $M/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG)
fm-open: cannot start the fallback opener no-such-opener: No such file or directory" ] ||
  fail "missing fallback: message '$err'"

# A drive whose root is a symbolic link: a path relative to the current
# directory (which the host gives without the link) is on that drive.
ln -s "$DRIVE" "$WORK/link"
(cd "$WORK/link/MUSIC" &&
  ROUTEPIK_DRIVES="C=$WORK/link" "$FM_OPEN" song.mod 'C:\XTG' </dev/null)
rc=$?
[ $rc -eq 7 ] || fail "linked root: exit code $rc, expected 7"
expect_record "linked root" "$DRIVE/XTG
$WORK/link/MUSIC/song.mod
--loop
MOD.BAT"

# Wrong arguments: the usage message.
err=$("$FM_OPEN" 2>&1 </dev/null)
rc=$?
[ $rc -eq 2 ] || fail "no arguments: exit code $rc, expected 2"
case "$err" in *"Usage: fm-open FILE [FMDIR]"*) ;; *) fail "no usage: '$err'" ;; esac
"$FM_OPEN" "$DRIVE/MUSIC/song.mod" 2>/dev/null </dev/null
rc=$?
[ $rc -eq 2 ] || fail "no FMDIR: exit code $rc, expected 2"

# "--" ends the options: after it, a name that begins with "-" (even
# "--help") is the file.
echo x > "$M/-rf.mod"
(cd "$M" && "$FM_OPEN" -- -rf.mod "$DRIVE/XTG" </dev/null)
rc=$?
[ $rc -eq 7 ] || fail "-- -rf.mod: exit code $rc, expected 7"
expect_record "-- -rf.mod" "$DRIVE/XTG
$M/-rf.mod
--loop
MOD.BAT"
err=$(cd "$M" && "$FM_OPEN" -- --help "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "-- --help: exit code $rc, expected 1"
[ "$err" = "fm-open: --help: no such file" ] || fail "-- --help: message '$err'"

# The help on standard output; when it cannot be written there, a failure.
out=$("$FM_OPEN" --help </dev/null)
rc=$?
[ $rc -eq 0 ] || fail "--help: exit code $rc, expected 0"
case "$out" in "Usage: fm-open FILE [FMDIR]"*) ;; *) fail "--help: '$out'" ;; esac
if [ -c /dev/full ]; then
  for option in --help -h; do
    err=$("$FM_OPEN" "$option" 2>&1 >/dev/full </dev/null)
    rc=$?
    [ $rc -eq 1 ] || fail "$option >/dev/full: exit code $rc, expected 1"
    [ "$err" = "fm-open: cannot write the help to standard output" ] ||
      fail "$option >/dev/full: message '$err'"
  done
fi

[ $FAILED -eq 0 ] && echo "interp_fm_open: ok"
exit $FAILED
