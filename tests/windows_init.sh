#!/bin/bash
# routepik-assoc init under wine with no HOME, in a prefix of its own:
# its directories below a LOCALAPPDATA with a blank, by their short paths;
# kinds seeded from the registry (.txt is notepad through txtfile, and the
# OpenWithProgids and OpenWithList entries planted here); Explorer's verb
# read back from HKCU; undo leaving the prefix's registry and folders as
# they were. Then, with nothing to seed for .txt (its classes gone),
# `add .txt notepad` gives the kind its program, and the verb's command
# line, run on a long name in a wine console in tmux, shows routepik's
# chooser; the entry picked gets the file. A batch file on PATH stands for
# notepad: nothing is started but routepik's programs, reg and cmd.
#
# Usage: windows_init.sh BUILD_DIR (the Windows build).
set -u
BUILD=$(cd "${1:?usage: windows_init.sh BUILD_DIR}" && pwd)
for tool in wine tmux; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool"; exit 77; }
done
WORK=$(mktemp -d)
tmx() { tmux -S "$WORK/tmux.socket" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null; WINEPREFIX=$WORK/prefix wineserver -k >/dev/null 2>&1; rm -rf "$WORK"' EXIT
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all
unset HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
fail=0
check() {  # what, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; fail=1; fi
}
wine cmd /c exit </dev/null >/dev/null 2>&1
C=$WINEPREFIX/drive_c
mkdir -p "$C/users/Ann Lee/Local" "$C/users/Ann Lee/Roaming" "$C/rec dir"
cp "$BUILD/routepik.exe" "$BUILD/routepik-assoc.exe" "$BUILD/fm-open.exe" \
  "$C/rec dir/"
reg() { wine reg "$@" </dev/null >/dev/null 2>&1; }
K='HKCU\Software\Classes'
reg add "$K\\.txt\\OpenWithProgids" /v rpviewfile /t REG_SZ /d "" /f
reg add "$K\\rpviewfile\\shell\\open\\command" /ve /t REG_SZ \
  /d '"C:\rec dir\routepik.exe" /view "%1"' /f
reg add "$K\\.txt\\OpenWithList\\rplist.exe" /f
reg add "$K\\.txt\\OpenWithProgids" /v rppipefile /t REG_SZ /d "" /f
reg add "$K\\rppipefile\\shell\\open\\command" /ve /t REG_SZ \
  /d 'cmd /c type "%1" | more' /f
snapshot() {
  wine reg export HKCU "$1.reg" /y </dev/null >/dev/null 2>&1
  wine reg export HKLM "$1.lm.reg" /y </dev/null >/dev/null 2>&1
  (cd "$C/users" && find . | sort) > "$1.files"
}
snapshot "$WORK/before"
assoc() {
  wine cmd /c "set LOCALAPPDATA=C:\\users\\Ann Lee\\Local&& set APPDATA=C:\\users\\Ann Lee\\Roaming&& cd /d C:\\rec dir&& routepik-assoc.exe $*" \
    </dev/null 2>&1 | tr -d '\r'
}
assoc init --dry-run > "$WORK/dry"
check "dry run says why a command with | is left out" \
  grep -q 'left out: cmd /c type "%1" | more (OpenWithProgids): the launch script would act on its |' "$WORK/dry"
assoc init --fm explorer > "$WORK/init"
DATA="$C/users/Ann Lee/Local/routepik"
check "install directory below LOCALAPPDATA" test -f "$DATA/install/EXT.BAT"
check "settings below APPDATA" test -f "$C/users/Ann Lee/Roaming/routepik/config"
CONFIG=$(tr -d '\r' < "$C/users/Ann Lee/Roaming/routepik/config")
check "settings name the directories by short paths" \
  bash -c '! grep -q "Ann Lee" <<<"$1" && grep -q "^ROUTEPIK_FMDIR=C:\\\\USERS\\\\" <<<"$1"' _ "$CONFIG"
check "drive map in Windows form" grep -q '^ROUTEPIK_DRIVES=C=C:\\' <<<"$CONFIG"
TXT=$(tr -d '\r' < "$DATA/install/TXT.DAT" 2>/dev/null)
check "TXT seeded with notepad from txtfile" grep -qi '^C:\\windows\\system32\\notepad.exe' <<<"$TXT"
check "TXT seeded from OpenWithProgids" grep -q '^C:\\REC.*routepik.exe' <<<"$TXT"
check "TXT seeded from OpenWithList" grep -q '^rplist.exe' <<<"$TXT"
check "a long extension under both kinds" test -f "$DATA/install/PEG.DAT" -a -f "$DATA/install/JPE.DAT"
VERB=$(wine reg query "$K\\*\\shell\\routepik\\command" /ve </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
check "the verb runs fm-open on the file" grep -q '^"C:\\rec dir\\fm-open.exe" "%1"$' <<<"$VERB"
assoc init --undo > "$WORK/undo"
snapshot "$WORK/after"
check "undo leaves HKCU as it was" cmp -s "$WORK/before.reg" "$WORK/after.reg"
check "undo leaves HKLM as it was" cmp -s "$WORK/before.lm.reg" "$WORK/after.lm.reg"
check "undo leaves the folders as they were" cmp -s "$WORK/before.files" "$WORK/after.files"

# Nothing to seed for .txt: add gives it notepad, which C:\REC\notepad.bat
# stands for (first on PATH), recording its arguments and the file.
reg delete 'HKLM\Software\Classes\.txt' /f
reg delete "$K\\.txt" /f
mkdir -p "$C/REC" "$C/Docs"
printf '@ECHO notepad %%*> C:\\REC\\record.txt\r\n@TYPE %%1>> C:\\REC\\record.txt\r\n' \
  > "$C/REC/notepad.bat"
printf 'my notes, line 1\r\n' > "$C/Docs/my notes.txt"
assoc init --fm explorer > "$WORK/init2"
check "nothing seeded for .txt" test ! -e "$DATA/install/TXT.DAT"
assoc add .txt notepad > "$WORK/add"
check "add .txt notepad gives TXT its program" \
  grep -q $'^notepad\022\r$' "$DATA/install/TXT.DAT"
VERB=$(wine reg query "$K\\*\\shell\\routepik\\command" /ve </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
# The verb's command line with the long name in for %1, run by cmd.exe
# from a batch file, as Explorer would start it.
printf '@set LOCALAPPDATA=C:\\users\\Ann Lee\\Local\r\n@set APPDATA=C:\\users\\Ann Lee\\Roaming\r\n@set ROUTEPIK_PAUSE=0\r\n@set PATH=C:\\REC;%%PATH%%\r\n@%s\r\n' \
  "${VERB//%1/C:\\Docs\\my notes.txt}" > "$C/REC/verb.bat"
cat > "$WORK/verb.sh" <<RUN
export WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all
wine cmd /c 'C:\\REC\\verb.bat'
echo "exit \$?" > '$WORK/verb.status'
sleep 600
RUN
# verb NAME: the verb's command line in a wine console of 80 x 25.
verb() {
  rm -f "$WORK/verb.status" "$C/REC/record.txt"
  tmx new-session -d -s "$1" -x 80 -y 25 "bash '$WORK/verb.sh'"
}
ended() {
  for _ in $(seq 600); do [ -s "$WORK/verb.status" ] && return 0; sleep 0.1; done
  return 1
}
# picked PROGRAM: the recording program's arguments were the file by its
# short name, and it read the file.
picked() {
  GOT=$(tr -d '\r' < "$C/REC/record.txt" 2>/dev/null)
  case $GOT in
    "$1 "'C:\DOCS\'*'~'*'.TXT'*$'\n''my notes, line 1') return 0 ;;
  esac
  return 1
}
# notepad alone: routepik chooses it at once, drawing no chooser.
verb once
check "the verb's command line ends" ended
check "the one entry, notepad, gets the file" picked notepad
# With a second entry the next open shows the chooser; b picks it.
printf '@ECHO view %%*> C:\\REC\\record.txt\r\n@TYPE %%1>> C:\\REC\\record.txt\r\n' \
  > "$C/REC/view.bat"
assoc add .txt 'C:\REC\VIEW.BAT' >> "$WORK/add"
verb choose
shown=0
for _ in $(seq 600); do
  tmx capture-pane -p -t choose | grep -qF 'Please, choose the program [A to B]' && { shown=1; break; }
  sleep 0.1
done
check "the verb on a long name shows routepik's chooser" test $shown = 1
tmx capture-pane -p -t choose > "$WORK/verb.screen"
check "the chooser offers notepad" grep -qF 'A) notepad' "$WORK/verb.screen"
check "the chooser offers the second entry" \
  grep -qF 'B) C:\REC\VIEW.BAT' "$WORK/verb.screen"
tmx send-keys -t choose b
check "the verb's command line ends after the pick" ended
check "the entry picked gets the file" picked view
if [ $fail -ne 0 ]; then
  echo "== the program got: $GOT"
  cat "$WORK/verb.screen" "$C/REC/verb.bat"
  for f in init2 add; do echo "== $f"; cat "$WORK/$f"; done
fi
if [ $fail -ne 0 ]; then
  for f in dry init undo; do echo "== $f"; cat "$WORK/$f"; done
  diff "$WORK/before.files" "$WORK/after.files"
  diff <(iconv -f utf-16 -t utf-8 "$WORK/before.reg") <(iconv -f utf-16 -t utf-8 "$WORK/after.reg") | head -20
fi
exit $fail
