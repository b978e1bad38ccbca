#!/usr/bin/env bash
# The names Windows gives, in a wine console in tmux: fm-open opens full
# paths of long names (several dots, letters DOS cannot spell) under the
# volume's short names, the batch file picked by the long name's extension
# and the kind read from the short name routepik gets; a hidden file and a
# path too long for DOS get their own words. cmd.exe is a shell: a name
# with & is refused through the hook and through fm-open, a long name the
# hook quoted never runs an earlier NEXT.BAT, and a batch-file fallback
# never gets a name cmd.exe would act on. The helpers' messages show é as
# it is.
# Usage: windows_names.sh BUILD_DIR (the Windows build).
set -u
BUILD=$(cd "${1:?usage: windows_names.sh BUILD_DIR}" && pwd)
[ -f "$BUILD/routepik.exe" ] || { echo "no $BUILD/routepik.exe" >&2; exit 1; }
# shellcheck source=tests/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"
upper() { tr '[:lower:]' '[:upper:]'; }
mkdir -p "$WORK/UTIL" "$WORK/XTG" "$WORK/DOCS"
cp "$BUILD/routepik.exe" "$WORK/UTIL/ROUTEPIK.EXE"
cp "$BUILD/fm-open.exe" "$BUILD/routepik-assoc.exe" "$BUILD/dosshell.exe" "$WORK/"
# The installer's hook script, and its copy for .txt and .jpeg.
printf '@ECHO OFF\r\n%s\\routepik.exe %%1 %s %s\r\ncall %s\\next.bat\r\n' \
  "$(dos "$WORK/UTIL")" "$(dos "$WORK/XTG")" "$(dos "$WORK/UTIL")" \
  "$(dos "$WORK/XTG")" > "$WORK/UTIL/EXT.BAT"
cp "$WORK/UTIL/EXT.BAT" "$WORK/XTG/TXT.BAT"
cp "$WORK/UTIL/EXT.BAT" "$WORK/XTG/JPEG.BAT"
# The batch file of the short name's extension, which must not run.
printf '@ECHO JPE.BAT> %s\r\n' "$(dos "$WORK/wrong.txt")" > "$WORK/XTG/JPE.BAT"
# The program of every kind: its arguments, then what the file holds.
RECORD=$(dos "$WORK/record.txt")
printf '@ECHO %%*> %s\r\n@TYPE %%1>> %s\r\n' "$RECORD" "$RECORD" > "$WORK/REC.BAT"
REC=$(dos "$WORK/REC.BAT" | upper)
for kind in TXT GZ JS JPE; do printf '%s\020\r\n' "$REC" > "$WORK/UTIL/$kind.DAT"; done
DOCS=$(dos "$WORK/DOCS" | upper)

# run NAME SCRIPT [COLUMNS]: the script's lines in a wine console of 80
# (or COLUMNS) x 25 from $WORK, its exit code into $WORK/NAME.status;
# waits up to 60 s for it.
run() {
  printf "cd '%s' || exit 1\nexport LC_ALL=C.UTF-8\n%s\necho \$? > '%s/%s.status'\nsleep 600\n" \
    "$WORK" "$2" "$WORK" "$1" > "$WORK/$1.sh"
  rm -f "$WORK/$1.status"
  tmx new-session -d -s "$1" -x "${3:-80}" -y 25 "bash '$WORK/$1.sh'"
  for _ in $(seq 600); do [ -s "$WORK/$1.status" ] && return 0; sleep 0.1; done
  fail "$1 never ended: $(tmx capture-pane -p -t "$1")"
  return 1
}
status() { cat "$WORK/$1.status" 2>/dev/null; }
# hook NAME PATH: the file manager's Open, cmd.exe running TXT.BAT with
# the path quoted (from a batch file, so that only cmd.exe reads the line).
hook() {
  printf '@%s "%s"\r\n' "$(dos "$WORK/XTG/TXT.BAT")" "$(dos "$2")" > "$WORK/$1.BAT"
  run "$1" "wine cmd /c $1.BAT"
}
recorded() { tr -d '\r' 2>/dev/null < "$WORK/record.txt"; }
FM_OPEN="ROUTEPIK_PAUSE=0 ROUTEPIK_FALLBACK= ROUTEPIK_INSTDIR='$(dos "$WORK/UTIL")' wine fm-open.exe --fmdir '$(dos "$WORK/XTG")'"

# Full paths as Windows gives them: each opens through routepik, the
# program gets the DOS path under the volume's short name, and that path
# leads to the very file.
n=0
for name in notes.v2.txt v1.2.txt archive.tar.gz jquery.min.js 日本.txt \
  Отчёт.txt "photo 2024.jpeg"; do
  n=$((n + 1))
  ext=$(printf '%s' "${name##*.}" | upper)
  [ "$ext" = JPEG ] && ext=JPE
  printf 'the file %s\r\n' "$n" > "$WORK/DOCS/$name"
  rm -f "$WORK/record.txt" "$WORK/wrong.txt"
  run "open$n" "$FM_OPEN '$(dos "$WORK/DOCS/$name")' 2> '$WORK/open$n.said'"
  [ "$(status "open$n")" = 0 ] ||
    fail "$name: fm-open ended with $(status "open$n"): $(cat "$WORK/open$n.said")"
  got=$(recorded)
  case $got in
    "$DOCS\\"*~*".$ext "$'\n'"the file $n") ;;
    *) fail "$name reached the program as: '$got'" ;;
  esac
  [ ! -e "$WORK/wrong.txt" ] || fail "$name: the short extension's batch file ran"
done

# A hidden file, and a DOS path one character longer than the 129 DOS
# allows: each its own words; with no fallback, fm-open ends with 1.
printf 'x\r\n' > "$WORK/DOCS/.dot.txt"
long="$WORK/DOCS/$(printf 'e%.0s' $(seq $((130 - ${#DOCS} - 7))))"
mkdir -p "$long"
printf 'x\r\n' > "$long/a.txt"
[ "$(dos "$long/a.txt" | wc -c)" -eq 130 ] || fail "the long path is not 130 characters"
rm -f "$WORK/record.txt"
run refused "$FM_OPEN '$(dos "$WORK/DOCS/.dot.txt")' 2> '$WORK/hidden.said'
echo \$? > '$WORK/hidden.code'
$FM_OPEN '$(dos "$long/a.txt")' 2> '$WORK/long.said'"
grep -qF "fm-open: $(dos "$WORK/DOCS/.dot.txt") cannot be routed: it is hidden (its name begins with a dot), and routepik does not see hidden files" \
  "$WORK/hidden.said" || fail "the hidden file's words: $(cat "$WORK/hidden.said")"
grep -qF "fm-open: $(dos "$long/a.txt") cannot be routed: its DOS path $(dos "$long/a.txt" | upper) is longer than the 129 characters DOS allows" \
  "$WORK/long.said" || fail "the long path's words: $(cat "$WORK/long.said")"
[ "$(cat "$WORK/hidden.code")/$(status refused)" = 1/1 ] ||
  fail "the refusals ended with $(cat "$WORK/hidden.code") and $(status refused)"
[ ! -e "$WORK/record.txt" ] || fail "a refused file reached the program"

# A & in a name, through the hook as the file manager runs it: routepik
# ends at its error exit and writes no NEXT.BAT, so cmd.exe runs neither
# the program on part of the name nor the rest as a command.
printf 'x\r\n' > "$WORK/DOCS/A&ECHO.TXT"
rm -f "$WORK/record.txt" "$WORK/XTG/NEXT.BAT"
hook amp "$WORK/DOCS/A&ECHO.TXT"
tmx capture-pane -p -t amp | grep -qF 'Error in the command line' ||
  fail "A&ECHO.TXT through the hook: $(tmx capture-pane -p -t amp)"
[ ! -e "$WORK/XTG/NEXT.BAT" ] || fail "NEXT.BAT for A&ECHO.TXT: $(cat "$WORK/XTG/NEXT.BAT")"
[ ! -e "$WORK/record.txt" ] || fail "the program ran on A&ECHO.TXT as '$(recorded)'"
# Through fm-open: refused with the reason, before anything runs.
run amp_fm "$FM_OPEN '$(dos "$WORK/DOCS/A&ECHO.TXT")' 2> '$WORK/amp.said'"
[ "$(status amp_fm)" = 1 ] || fail "fm-open on A&ECHO.TXT ended with $(status amp_fm)"
grep -qF "holds a character cmd.exe acts on (& | < > ^ ( ) % !)" "$WORK/amp.said" ||
  fail "fm-open's words for A&ECHO.TXT: $(cat "$WORK/amp.said")"
[ ! -e "$WORK/record.txt" ] || fail "fm-open ran the program on A&ECHO.TXT"

# A long name the hook quoted: routepik takes out the file-manager
# directory's earlier NEXT.BAT before its error exit, and the hook's CALL
# finds none to run.
printf 'x\r\n' > "$WORK/DOCS/my notes.txt"
printf '@ECHO stale> %s\r\n' "$RECORD" > "$WORK/XTG/NEXT.BAT"
rm -f "$WORK/record.txt"
hook blank "$WORK/DOCS/my notes.txt"
tmx capture-pane -p -t blank | grep -qF 'Error in the command line' ||
  fail "a long name through the hook: $(tmx capture-pane -p -t blank)"
[ ! -e "$WORK/record.txt" ] || fail "an earlier NEXT.BAT ran: '$(recorded)'"
[ ! -e "$WORK/XTG/NEXT.BAT" ] || fail "the earlier NEXT.BAT is still there"

# A batch file as the fallback: a name cmd.exe would act on is not given
# to it (RAN.BAT, in the current directory, would run), and fm-open says
# so; a name it cannot act on is.
RAN=$(dos "$WORK/ran.txt")
printf '@ECHO ran> %s\r\n' "$RAN" > "$WORK/RAN.BAT"
printf '@ECHO %%*> %s\r\n' "$(dos "$WORK/fallback.txt")" > "$WORK/FB.BAT"
FB=$(dos "$WORK/FB.BAT")
printf 'x\r\n' > "$WORK/DOCS/a&RAN&x.txt"
printf 'x\r\n' > "$WORK/DOCS/no extension"
run fallback "ROUTEPIK_PAUSE=0 ROUTEPIK_FALLBACK='$FB' wine fm-open.exe --fmdir '$(dos "$WORK/XTG")' '$(dos "$WORK/DOCS/a&RAN&x.txt")' 2> '$WORK/fallback.said'
echo \$? > '$WORK/fallback.code'
ROUTEPIK_PAUSE=0 ROUTEPIK_FALLBACK='$FB' wine fm-open.exe --fmdir '$(dos "$WORK/XTG")' '$(dos "$WORK/DOCS/no extension")' 2>> '$WORK/fallback.said'"
[ ! -e "$WORK/ran.txt" ] || fail "the fallback's cmd.exe ran RAN.BAT"
grep -qF "fm-open: the fallback opener $FB is a batch file, and cmd.exe, which runs it, would act on a character of $(dos "$WORK/DOCS/a&RAN&x.txt") (& | < > ^ ( ) % !): not starting it" \
  "$WORK/fallback.said" || fail "fm-open's words for the batch fallback: $(cat "$WORK/fallback.said")"
grep -qF "holds a character cmd.exe acts on" "$WORK/fallback.said" ||
  fail "the refusal was not said with a fallback set: $(cat "$WORK/fallback.said")"
[ "$(cat "$WORK/fallback.code")" = 1 ] ||
  fail "the refused fallback ended with $(cat "$WORK/fallback.code")"
got=$(tr -d '\r' 2>/dev/null < "$WORK/fallback.txt")
[ "$got" = "\"$(dos "$WORK/DOCS/no extension")\"" ] ||
  fail "the fallback got: '$got'"

# é in the console, as UTF-16: fm-open's, routepik-assoc's and dosshell's
# words.
run accent "ROUTEPIK_PAUSE=0 wine fm-open.exe --fmdir '$(dos "$WORK/XTG")' nope-é.txt
wine routepik-assoc.exe --dir nope-é list
wine dosshell.exe /C ECHO café" 120
shown=$(tmx capture-pane -p -t accent)
for line in "fm-open: nope-é.txt: no such file" \
  "routepik-assoc: the install directory $(dos "$WORK" | upper)\\NOPE-é does not exist" \
  "café"; do
  printf '%s\n' "$shown" | grep -qxF -- "$line" || fail "not shown: '$line' in:
$shown"
done

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "the names Windows gives passed"
