#!/usr/bin/env bash
# The whole road of the Windows build in a wine console in tmux: cmd.exe
# runs the extension's copy of the hook script with a file's path, as a
# file manager's Open does; the installed ROUTEPIK.EXE shows its title
# screen and chooser in their colours and glyphs; a letter picks a
# program; cmd.exe runs NEXT.BAT, and the program chosen (a batch file
# that records its arguments) gets the file's path. Then fm-open does the
# same through %ComSpec%, refuses a path that cmd.exe would act on, hands
# on a long name under the volume's short name, says which entry names a
# program that is not there, and that the size notice of a small console
# window was left.
# Usage: windows_road.sh BUILD_DIR (the Windows build).
set -u
BUILD=$(cd "${1:?usage: windows_road.sh BUILD_DIR}" && pwd)
[ -f "$BUILD/routepik.exe" ] || { echo "no $BUILD/routepik.exe" >&2; exit 1; }
# shellcheck source=tests/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"
mkdir -p "$WORK/UTIL" "$WORK/XTG" "$WORK/DOCS"
cp "$BUILD/routepik.exe" "$WORK/UTIL/ROUTEPIK.EXE"
# The installer's hook script, copied under the extension's name.
printf '@ECHO OFF\r\n%s\\routepik.exe %%1 %s %s\r\ncall %s\\next.bat\r\n' \
  "$(dos "$WORK/UTIL")" "$(dos "$WORK/XTG")" "$(dos "$WORK/UTIL")" \
  "$(dos "$WORK/XTG")" > "$WORK/XTG/TXT.BAT"
# A recording program: its arguments, one line.
printf '@ECHO %%*> %s\r\n' "$(dos "$WORK/record.txt")" > "$WORK/REC.BAT"
REC=$(dos "$WORK/REC.BAT" | tr '[:lower:]' '[:upper:]')
printf '%s\020\r\n%s\021-b\r\n' "$REC" "$REC" > "$WORK/UTIL/TXT.DAT"
printf 'Dear diary,\r\n' > "$WORK/DOCS/README.TXT"
FILE=$(dos "$WORK/DOCS/README.TXT")

cat > "$WORK/run.sh" <<RUN
cd '$WORK' || exit 1
wine cmd /c '$(dos "$WORK/XTG/TXT.BAT")' '$FILE'
echo "exit \$?" > '$WORK/status'
sleep 600
RUN
tmx new-session -d -s road -x 80 -y 25 "bash '$WORK/run.sh'"

# Waits up to 60 s (wine's first start makes its prefix) for a text.
wait_for() {
  for _ in $(seq 600); do
    tmx capture-pane -p -t road 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never shown: $1"
  tmx capture-pane -p -t road >&2
  return 1
}
row() { tmx capture-pane -p -t road | sed -n "$1p"; }
row_colours() { tmx capture-pane -p -e -t road | sed -n "$1p"; }

wait_for 'Please, choose the program [A to B]' || exit 1
# The title bar: blue on cyan (1 on 11, the background's low three bits);
# the frame in CP437's box glyphs, bright cyan on blue (11 on 1).
row 1 | grep -qF 'RoutePICK for XtreeGold(tm)' || fail "title: $(row 1)"
row_colours 1 | grep -qF $'\e[34m\e[46m' || fail "title colours: $(row_colours 1 | cat -v)"
[ "$(row 2)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "frame: $(row 2)"
row_colours 2 | grep -qF $'\e[96m\e[44m' || fail "frame colours: $(row_colours 2 | cat -v)"
row 3 | grep -qF "A) $REC [File]" || fail "entry A: $(row 3)"
row 4 | grep -qF "B) $REC -b [File]" || fail "entry B: $(row 4)"
row 24 | grep -qF '└' || fail "frame bottom: $(row 24)"

tmx send-keys -t road b
for _ in $(seq 300); do [ -s "$WORK/status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/status" 2>/dev/null)" = "exit 0" ] ||
  fail "the hook ended with: $(cat "$WORK/status" 2>/dev/null)"
[ -f "$WORK/XTG/NEXT.BAT" ] || fail "no NEXT.BAT"
got=$(tr -d '\r' < "$WORK/record.txt" 2>/dev/null)
[ "$got" = "-b $(printf '%s' "$FILE" | tr '[:lower:]' '[:upper:]')" ] ||
  fail "the program got: '$got'"

# fm-open does what the file manager does: %ComSpec% /C the batch file.
# A path that cmd.exe would act on is not routed, and it says so.
rm -f "$WORK/record.txt" "$WORK/status"
cp "$BUILD/fm-open.exe" "$WORK/"
printf 'x\r\n' > "$WORK/DOCS/A&B.TXT"
cat > "$WORK/open.sh" <<RUN
cd '$WORK' || exit 1
ROUTEPIK_PAUSE=0 wine fm-open.exe '$(dos "$WORK/DOCS/A&B.TXT")' '$(dos "$WORK/XTG")' 2> '$WORK/refused'
echo "refused \$?" > '$WORK/status'
wine fm-open.exe '$FILE' '$(dos "$WORK/XTG")'
echo "exit \$?" >> '$WORK/status'
sleep 600
RUN
tmx new-session -d -s open -x 80 -y 25 "bash '$WORK/open.sh'"
for _ in $(seq 300); do
  tmx capture-pane -p -t open | grep -qF 'Please, choose the program' && break
  sleep 0.1
done
grep -qF "holds a character cmd.exe acts on (& | < > ^ ( ) % !)" "$WORK/refused" ||
  fail "fm-open's refusal: $(cat "$WORK/refused")"
tmx send-keys -t open A
for _ in $(seq 300); do grep -q '^exit' "$WORK/status" 2>/dev/null && break; sleep 0.1; done
[ "$(cat "$WORK/status")" = "$(printf 'refused 1\nexit 0')" ] ||
  fail "fm-open ended with: $(cat "$WORK/status")"
got=$(tr -d '\r' < "$WORK/record.txt" 2>/dev/null)
# Entry A puts its (empty) options after the file, behind a blank.
[ "$got" = "$(printf '%s ' "$FILE" | tr '[:lower:]' '[:upper:]')" ] ||
  fail "through fm-open the program got: '$got'"

# A name DOS cannot spell, given as Windows spells it (UTF-16 on the
# command line): routed under the short name the volume stores for it.
rm -f "$WORK/record.txt" "$WORK/status"
printf 'x\r\n' > "$WORK/DOCS/café notes.txt"
printf '%s\020\r\n' "$REC" > "$WORK/UTIL/TXT.DAT"
cat > "$WORK/long.sh" <<RUN
cd '$WORK' || exit 1
wine fm-open.exe '$(dos "$WORK/DOCS/café notes.txt")' '$(dos "$WORK/XTG")'
echo "exit \$?" > '$WORK/status'
sleep 600
RUN
tmx new-session -d -s long -x 80 -y 25 "bash '$WORK/long.sh'"
for _ in $(seq 300); do [ -s "$WORK/status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/status" 2>/dev/null)" = "exit 0" ] ||
  fail "fm-open of a long name ended with: $(cat "$WORK/status" 2>/dev/null)"
got=$(tr -d '\r' < "$WORK/record.txt" 2>/dev/null)
case $got in
  "$(printf '%s' "$(dos "$WORK/DOCS")" | tr '[:lower:]' '[:upper:]')\\"*~*.TXT" ") ;;
  *) fail "a long name reached the program as: '$got'" ;;
esac

# A program that is not there: cmd.exe cannot run NEXT.BAT's command, and
# fm-open says which entry of which association file names it, and ends
# with its code for a program not started (7).
rm -f "$WORK/status"
MISSING=$(dos "$WORK/NOSUCH.EXE" | tr '[:lower:]' '[:upper:]')
printf '%s\020\r\n' "$MISSING" > "$WORK/UTIL/TXT.DAT"
cat > "$WORK/missing.sh" <<RUN
cd '$WORK' || exit 1
ROUTEPIK_PAUSE=0 wine fm-open.exe '$FILE' '$(dos "$WORK/XTG")' 2> '$WORK/said'
echo "exit \$?" > '$WORK/status'
sleep 600
RUN
tmx new-session -d -s missing -x 80 -y 25 "bash '$WORK/missing.sh'"
for _ in $(seq 300); do
  tmx capture-pane -p -t missing | grep -qF 'Please, choose the program' && break
  sleep 0.1
done
tmx send-keys -t missing A
for _ in $(seq 300); do [ -s "$WORK/status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/status" 2>/dev/null)" = "exit 7" ] ||
  fail "fm-open of a missing program ended with: $(cat "$WORK/status" 2>/dev/null)"
TXT_DAT=$(dos "$WORK/UTIL/TXT.DAT" | tr '[:lower:]' '[:upper:]')
grep -qF "fm-open: the program \"$MISSING\" was not found: it is entry A of $TXT_DAT; routepik-assoc edit TXT changes it" "$WORK/said" ||
  fail "fm-open's words for a missing program: $(cat "$WORK/said")"

# A console window too small for the screen: the notice, left with q
# (wine's console drops a lone Escape), ends routepik as a terminal it
# cannot use: no NEXT.BAT, the notice erased, and fm-open says so and ends
# with 9.
rm -f "$WORK/status" "$WORK/record.txt" "$WORK/XTG/NEXT.BAT"
printf '%s\020\r\n%s\021-b\r\n' "$REC" "$REC" > "$WORK/UTIL/TXT.DAT"
# The same fm-open as for the missing program, in a smaller window.
tmx new-session -d -s small -x 70 -y 20 "bash '$WORK/missing.sh'"
for _ in $(seq 300); do
  tmx capture-pane -p -t small | grep -qF 'this one is 70 x 20' && break
  sleep 0.1
done
tmx send-keys -t small q
for _ in $(seq 300); do [ -s "$WORK/status" ] && break; sleep 0.1; done
[ "$(cat "$WORK/status" 2>/dev/null)" = "exit 9" ] ||
  fail "the size notice left ended fm-open with: $(cat "$WORK/status" 2>/dev/null)"
grep -qF "fm-open: the terminal was too small for routepik (it needs 80 x 24), and its notice was left: nothing was opened" "$WORK/said" ||
  fail "fm-open's words for the size notice left: $(cat "$WORK/said")"
[ ! -e "$WORK/XTG/NEXT.BAT" ] || fail "NEXT.BAT written although the notice was left"
[ ! -e "$WORK/record.txt" ] || fail "a program started although the notice was left"
# And the notice is erased: nothing of routepik's is left in the window.
for _ in $(seq 50); do
  tmx capture-pane -p -t small | grep -qF 'this one is 70 x 20' || break
  sleep 0.1
done
tmx capture-pane -p -t small | grep -qF 'this one is 70 x 20' &&
  fail "the size notice stayed in the window: $(tmx capture-pane -p -t small)"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "the Windows road passed"
