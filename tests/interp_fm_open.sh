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

# No batch file for the extension, and no extension at all.
echo x > "$DRIVE/MUSIC/notes.xyz"
err=$("$FM_OPEN" "$DRIVE/MUSIC/notes.xyz" "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "no XYZ.BAT: exit code $rc, expected 1"
[ "$err" = "fm-open: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG)" ] ||
  fail "no XYZ.BAT: message '$err'"
"$FM_OPEN" "$DRIVE/MUSIC/README" "$DRIVE/XTG" 2>/dev/null </dev/null
rc=$?
[ $rc -eq 1 ] || fail "no extension: exit code $rc, expected 1"
[ -e "$WORK/record" ] && fail "a program ran for a file without a batch file"

# A name the DOS rules refuse never reaches a batch line, where its ">"
# would redirect.
echo x > "$DRIVE/MUSIC/a>b.mod"
"$FM_OPEN" "$DRIVE/MUSIC/a>b.mod" "$DRIVE/XTG" 2>/dev/null </dev/null
rc=$?
[ $rc -eq 1 ] || fail "refused name: exit code $rc, expected 1"
[ -e "$WORK/record" ] && fail "a program ran for a refused name"
ls "$DRIVE/XTG" | grep -qv '^mod.bat$' && fail "a file appeared in XTG"

# A blank in the path would split the hook script's command line in the
# wrong places: refused with a message, and nothing runs.
echo x > "$DRIVE/MUSIC/my song.mod"
err=$("$FM_OPEN" "$DRIVE/MUSIC/my song.mod" "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "blank in the name: exit code $rc, expected 1"
case "$err" in *"holds a blank"*) ;; *) fail "blank in the name: message '$err'" ;; esac
[ -e "$WORK/record" ] && fail "a program ran for a name with a blank"

# Refused files, with what the user is told; nothing runs for any of them.
# A "%" would be read as a batch parameter in the launch script
# ("50%OFF.TXT" would open 50OFF.TXT).
mkdir -p "$DRIVE/MUSIC/.hidden"
for f in .dot.mod .hidden/x.mod 'a.b.mod' '50%off.mod' 50off.mod; do
  echo x > "$DRIVE/MUSIC/$f"
done
no_dos_name="cannot be opened: a name in its path is one DOS cannot spell"
refusals=(
  "$DRIVE/MUSIC/.dot.mod|$no_dos_name"
  "$DRIVE/MUSIC/.hidden/x.mod|$no_dos_name"
  "$DRIVE/MUSIC/a.b.mod|$no_dos_name"
  "$DRIVE/MUSIC/50%off.mod|cannot be opened: its DOS path holds a %"
  "/|is on no drive of ROUTEPIK_DRIVES"
  "D:\\X.MOD|is on no drive of ROUTEPIK_DRIVES"
)
for c in "${refusals[@]}"; do
  file=${c%%|*}
  err=$("$FM_OPEN" "$file" "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
  rc=$?
  [ $rc -eq 1 ] || fail "$file: exit code $rc, expected 1"
  case "$err" in
    "fm-open: $file ${c#*|}"*) ;;
    *) fail "$file: message '$err'" ;;
  esac
  [ -e "$WORK/record" ] && fail "a program ran for $file"
  rm -f "$WORK/record"
done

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

[ $FAILED -eq 0 ] && echo "interp_fm_open: ok"
exit $FAILED
