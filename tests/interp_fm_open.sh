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
# No settings file of the account's reaches fm-open here.
export XDG_CONFIG_HOME="$WORK/no-settings"
trap 'rm -rf "$WORK"' EXIT
DRIVE=$(cd "$WORK" && pwd -P)/c
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
export ROUTEPIK_DRIVES="C=$DRIVE"
unset ROUTEPIK_FMDIR ROUTEPIK_INSTDIR ROUTEPIK_FALLBACK COMSPEC DISPLAY \
  WAYLAND_DISPLAY PAGER
# No opener of the machine's reaches the test: its own stand-ins come
# first on PATH, and the machine's mailcap files are not read.
mkdir -p "$WORK/bin"
export PATH="$WORK/bin:$PATH" MAILCAPS="$WORK/mailcap"
: > "$WORK/mailcap"
for opener in xdg-open pager less viewer; do
  cat > "$WORK/bin/$opener" <<SCRIPT
#!/bin/sh
{ echo $opener; for a in "\$@"; do printf '%s\n' "\$a"; done; } >> "$WORK/record"
exit 3
SCRIPT
  chmod 755 "$WORK/bin/$opener"
done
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

# Files that cannot be routed, with what the user is told; with
# ROUTEPIK_FALLBACK empty nothing runs for any of them, and for a file
# that exists fm-open names the setting that would have opened it.
for f in .dot.mod notes.xyz README tool.exe last.next; do echo x > "$DRIVE/MUSIC/$f"; done
printf '@ECHO OFF\r\nC:\\UTIL\\REC C:\\MUSIC\\SONG.MOD\r\n' > "$DRIVE/XTG/NEXT.BAT"
printf '@ECHO OFF\r\nC:\\UTIL\\REC %%1\r\n' > "$DRIVE/XTG/EXE.BAT"
M="$DRIVE/MUSIC"
NONE="fm-open: no opener takes it instead: ROUTEPIK_FALLBACK names the program for files routepik does not open"
refusals=(
  "$M/.dot.mod|1|$M/.dot.mod cannot be routed: it is hidden (its name begins with a dot), and routepik does not see hidden files|$NONE"
  "$M/notes.xyz|1|$M/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG; ROUTEPIK_INSTDIR is not set and no hook script in C:\XTG starts routepik)|$NONE"
  "$M/README|1|$M/README: no program is set to open files without an extension|$NONE"
  "$M/tool.exe|1|$M/tool.exe cannot be routed: files of the extensions EXE, COM, BAT and NEXT never are|$NONE"
  "$M/last.next|1|$M/last.next cannot be routed: files of the extensions EXE, COM, BAT and NEXT never are|$NONE"
  "$M/missing.mod|1|$M/missing.mod: no such file|"
  "/|1|/ is not a file|$NONE"
  "D:\\X.MOD|1|D:\\X.MOD is on no drive of ROUTEPIK_DRIVES|"
  "/etc/passwd|1|/etc/passwd is on no drive of ROUTEPIK_DRIVES|$NONE"
)
for c in "${refusals[@]}"; do
  IFS='|' read -r file code message none <<< "$c"
  err=$(ROUTEPIK_FALLBACK= "$FM_OPEN" "$file" "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
  rc=$?
  [ $rc -eq "$code" ] || fail "$file: exit code $rc, expected $code"
  said="fm-open: $message"
  [ -z "$none" ] || said="$said
$none"
  [ "$err" = "$said" ] || fail "$file: message '$err'"
  [ -e "$WORK/record" ] && fail "a program ran for $file"
  rm -f "$WORK/record"
done

# c:x.txt names a host file relative to the current directory, not the
# DOS path C:X.TXT (which is C:\X.TXT here); without that file it is
# no file at all.
echo mine > "$M/c:x.mod"
echo other > "$DRIVE/X.MOD"
(cd "$M" && "$FM_OPEN" c:x.mod "$DRIVE/XTG" </dev/null)
rc=$?
[ $rc -eq 7 ] || fail "c:x.mod: exit code $rc, expected 7"
got=$(sed -n 2p "$WORK/record" 2>/dev/null)
[ "$got" = "$M/c:x.mod" ] || fail "c:x.mod opened '$got'"
rm -f "$WORK/record"
err=$(cd "$DRIVE" && "$FM_OPEN" c:y.mod "$DRIVE/XTG" 2>&1 </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "c:y.mod: exit code $rc, expected 1"
[ "$err" = "fm-open: c:y.mod: no such file" ] || fail "c:y.mod: message '$err'"
[ -e "$WORK/record" ] && fail "a program ran for c:y.mod"

# A link under a name: through it ".." leaves the directory the path shows,
# so the DOS path of what the user sees is another file.
mkdir -p "$DRIVE/ELSE/inner"
echo theirs > "$DRIVE/ELSE/x.mod"
echo mine > "$DRIVE/MUSIC/x.mod"
ln -s "$DRIVE/ELSE/inner" "$DRIVE/MUSIC/link"
err=$(cd "$DRIVE/MUSIC" && ROUTEPIK_FALLBACK= "$FM_OPEN" link/../x.mod "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "link: exit code $rc, expected 1"
[ "$err" = "fm-open: link/../x.mod would open $DRIVE/MUSIC/x.mod; not opening it
$NONE" ] ||
  fail "link: message '$err'"
[ -e "$WORK/record" ] && fail "a program ran through the link"

# ROUTEPIK_FALLBACK takes every file that is not routed: its words, then
# the host path; ROUTEPIK_FALLBACK empty in its environment, so that it
# cannot come round; fm-open ends with its exit code. The refusal is said
# first.
cat > "$DRIVE/UTIL/fallback" <<SCRIPT
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a" >> "$WORK/record"; done
echo "fallback=\${ROUTEPIK_FALLBACK-unset}" >> "$WORK/record"
exit 5
SCRIPT
chmod 755 "$DRIVE/UTIL/fallback"
echo x > "$M/-dash.xyz"
for f in notes.xyz .dot.mod README -dash.xyz link/../x.mod tool.exe; do
  (cd "$M" && ROUTEPIK_FALLBACK="$DRIVE/UTIL/fallback  one 'two" \
    "$FM_OPEN" --fmdir "$DRIVE/XTG" -- "$f" </dev/null 2>"$WORK/err")
  rc=$?
  [ $rc -eq 5 ] || fail "fallback for $f: exit code $rc, expected 5"
  case $(cat "$WORK/err") in
    "fm-open: $f"*) ;;
    *) fail "fallback for $f: said '$(cat "$WORK/err")'" ;;
  esac
  [ "$(wc -l < "$WORK/err")" -eq 1 ] || fail "fallback for $f: said more: $(cat "$WORK/err")"
  arg=$f
  [ "$f" = -dash.xyz ] && arg=./-dash.xyz
  expect_record "fallback for $f" "one
'two
$arg
fallback="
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
[ "$err" = "fm-open: $M/notes.xyz: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG; ROUTEPIK_INSTDIR is not set and no hook script in C:\XTG starts routepik)
fm-open: cannot start the fallback opener no-such-opener: No such file or directory" ] ||
  fail "missing fallback: message '$err'"

# ROUTEPIK_FALLBACK unset: the opener is picked at the open. Stand-ins
# record which one ran: xdg-open in a graphical session, else mailcap's
# see when run-mailcap finds a rule, else for text $PAGER, else less;
# else nothing, and fm-open names the setting.
printf '%%PDF-1.4\n' > "$M/paper.pdf"
printf '\211PNG\r\n\032\n\0\0' > "$M/picture.xyz"
echo 'a text' > "$M/text.xyz"
printf 'application/pdf; %s %%s\n' "$WORK/bin/viewer" > "$WORK/mailcap"
picks=(
  "text.xyz|DISPLAY=:0|xdg-open"
  "text.xyz|WAYLAND_DISPLAY=wayland-0|xdg-open"
  "paper.pdf|DISPLAY=|viewer"
  "text.xyz|PAGER=$WORK/bin/pager|pager"
  "text.xyz|PAGER=|less"
)
SKIPPED=""
for c in "${picks[@]}"; do
  IFS='|' read -r f setting opener <<< "$c"
  if [ "$opener" = viewer ] && ! command -v run-mailcap >/dev/null; then
    SKIPPED="mailcap's see: run-mailcap is missing (make deps installs mailcap)"
    continue
  fi
  err=$(cd "$M" && env "$setting" "$FM_OPEN" --fmdir "$DRIVE/XTG" -- "$f" 2>&1 >/dev/null </dev/null)
  rc=$?
  [ $rc -eq 3 ] || fail "$f with $setting: exit code $rc, expected 3 (the opener's)"
  # run-mailcap hands its rule the file's full path.
  arg=$f
  [ "$opener" = viewer ] && arg="$M/$f"
  expect_record "$f with $setting" "$opener
$arg"
  case $err in "fm-open: $f: no program is set"*) ;; *) fail "$f with $setting: said '$err'" ;; esac
done
err=$(cd "$M" && PAGER="$WORK/bin/pager" "$FM_OPEN" picture.xyz "$DRIVE/XTG" 2>&1 </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "no opener: exit code $rc, expected 1"
[ "$err" = "fm-open: picture.xyz: no program is set to open .XYZ files (no XYZ.BAT in $DRIVE/XTG; ROUTEPIK_INSTDIR is not set and no hook script in C:\XTG starts routepik)
$NONE" ] || fail "no opener: message '$err'"
[ -e "$WORK/record" ] && fail "an opener ran for picture.xyz"
rm -f "$WORK/record"

# Program files go to the fallback, or run with --run-programs, from the
# current directory, with no arguments; a file that only looks
# executable goes through its batch file.
cat > "$M/run.mod" <<SCRIPT
#!/bin/sh
{ pwd; echo "ran with \$# arguments"; } > "$WORK/record"
exit 4
SCRIPT
chmod 755 "$M/run.mod"
(cd "$M" && ROUTEPIK_FMDIR="$DRIVE/XTG" "$FM_OPEN" --run-programs -- run.mod </dev/null 2>"$WORK/err")
rc=$?
[ $rc -eq 4 ] || fail "--run-programs: exit code $rc, expected 4"
expect_record "--run-programs" "$M
ran with 0 arguments"
err=$(cd "$M" && ROUTEPIK_FALLBACK="$DRIVE/UTIL/fallback" "$FM_OPEN" run.mod "$DRIVE/XTG" 2>&1 </dev/null)
rc=$?
[ $rc -eq 5 ] || fail "a program without --run-programs: exit code $rc, expected 5"
[ "$err" = "fm-open: run.mod is a program (an executable ELF binary or #! script): it is not opened through routepik" ] ||
  fail "a program without --run-programs: message '$err'"
expect_record "a program without --run-programs" "run.mod
fallback="
chmod 755 "$M/song.mod"
"$FM_OPEN" --run-programs --fmdir "$DRIVE/XTG" -- "$M/song.mod" </dev/null
rc=$?
[ $rc -eq 7 ] || fail "an executable that is no program: exit code $rc, expected 7"
expect_record "an executable that is no program" "$want"
chmod 644 "$M/song.mod"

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
case "$err" in *"Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE..."*) ;; *) fail "no usage: '$err'" ;; esac
"$FM_OPEN" "$DRIVE/MUSIC/song.mod" 2>/dev/null </dev/null
rc=$?
[ $rc -eq 2 ] || fail "no FMDIR: exit code $rc, expected 2"

# "--" ends the options: after it, a name that begins with "-" (even
# "--help") is the file, and so is every other word.
echo x > "$M/-rf.mod"
(cd "$M" && "$FM_OPEN" --fmdir "$DRIVE/XTG" -- -rf.mod </dev/null)
rc=$?
[ $rc -eq 7 ] || fail "-- -rf.mod: exit code $rc, expected 7"
expect_record "-- -rf.mod" "$DRIVE/XTG
$M/-rf.mod
--loop
MOD.BAT"
err=$(cd "$M" && ROUTEPIK_FMDIR="$DRIVE/XTG" "$FM_OPEN" -- --help 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 1 ] || fail "-- --help: exit code $rc, expected 1"
[ "$err" = "fm-open: --help: no such file" ] || fail "-- --help: message '$err'"
err=$(cd "$M" && "$FM_OPEN" -rf.mod "$DRIVE/XTG" 2>&1 >/dev/null </dev/null)
rc=$?
[ $rc -eq 2 ] || fail "-rf.mod without --: exit code $rc, expected 2"
case "$err" in "fm-open: unknown option -rf.mod"*) ;; *) fail "-rf.mod without --: '$err'" ;; esac

# Several files open one after the other, each through its batch file
# or, while others follow, the fallback as a child; the last one's code
# is fm-open's.
printf '@ECHO OFF\r\npager %%1\r\n' > "$DRIVE/XTG/TXT.BAT"
echo one > "$M/one.txt"
(cd "$M" && ROUTEPIK_FALLBACK="$DRIVE/UTIL/fallback" "$FM_OPEN" --fmdir "$DRIVE/XTG" \
   -- song.mod README one.txt </dev/null 2>"$WORK/err")
rc=$?
[ $rc -eq 3 ] || fail "three files: exit code $rc, expected 3 (the last one's)"
expect_record "three files" "$DRIVE/XTG
$M/song.mod
--loop
MOD.BAT
README
fallback=
pager
$M/one.txt"
[ "$(cat "$WORK/err")" = "fm-open: README: no program is set to open files without an extension" ] ||
  fail "three files: said '$(cat "$WORK/err")'"

# The help on standard output; when it cannot be written there, a failure.
out=$("$FM_OPEN" --help </dev/null)
rc=$?
[ $rc -eq 0 ] || fail "--help: exit code $rc, expected 0"
case "$out" in "Usage: fm-open [--fmdir DIR] [--run-programs] [--] FILE..."*) ;; *) fail "--help: '$out'" ;; esac
if [ -c /dev/full ]; then
  for option in --help -h; do
    err=$("$FM_OPEN" "$option" 2>&1 >/dev/full </dev/null)
    rc=$?
    [ $rc -eq 1 ] || fail "$option >/dev/full: exit code $rc, expected 1"
    [ "$err" = "fm-open: cannot write the help to standard output" ] ||
      fail "$option >/dev/full: message '$err'"
  done
fi

[ $FAILED -ne 0 ] && exit 1
[ -n "$SKIPPED" ] && { echo "SKIPPED: $SKIPPED"; exit 77; }
echo "interp_fm_open: ok"
