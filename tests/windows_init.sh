#!/bin/bash
# routepik-assoc init under wine with no HOME, in a prefix of its own:
# its directories below a LOCALAPPDATA with a blank, by their short paths;
# kinds seeded from the registry (.txt is notepad through txtfile, and the
# OpenWithProgids and OpenWithList entries planted here); Explorer's verb
# read back from HKCU; undo leaving the prefix's registry and folders as
# they were. Nothing is started but routepik-assoc and reg.
#
# Usage: windows_init.sh BUILD_DIR (the Windows build).
set -u
BUILD=$(cd "${1:?usage: windows_init.sh BUILD_DIR}" && pwd)
command -v wine >/dev/null || { echo "SKIPPED: no wine"; exit 77; }
WORK=$(mktemp -d)
trap 'WINEPREFIX=$WORK/prefix wineserver -k >/dev/null 2>&1; rm -rf "$WORK"' EXIT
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
if [ $fail -ne 0 ]; then
  for f in dry init undo; do echo "== $f"; cat "$WORK/$f"; done
  diff "$WORK/before.files" "$WORK/after.files"
  diff <(iconv -f utf-16 -t utf-8 "$WORK/before.reg") <(iconv -f utf-16 -t utf-8 "$WORK/after.reg") | head -20
fi
exit $fail
