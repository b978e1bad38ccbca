#!/bin/bash
# routepik-assoc init on a machine with nothing to seed (no MIME data and
# no mailcap, as on a minimal system): the set-up still works. In a shell
# with nothing of routepik exported, `routepik-assoc add .txt PROGRAM`
# teaches the kind, and the next open of a .txt through fm-open shows
# routepik's menu with what add put there; the program picked gets the
# file. init --undo then leaves the home as it was, but for the kind that
# add taught, which is the user's.
source "$(dirname "$0")/tmux_lib.sh" "$1"
for program in fm-open routepik-assoc; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

HOME_DIR="$WORK/home"
BIN="$WORK/bin"
FILES="$WORK/files"
mkdir -p "$HOME_DIR" "$WORK/xdg" "$BIN" "$FILES"
: > "$WORK/mailcap"
for name in recone rectwo; do
  cat > "$BIN/$name" <<EOS
#!/bin/sh
{ echo $name; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
mv '$WORK/record.'\$\$ '$WORK/record'
EOS
  chmod +x "$BIN/$name"
done
HOME_ENV=(env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR
  -u ROUTEPIK_FALLBACK -u COMSPEC -u XDG_RUNTIME_DIR
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config"
  XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$HOME_DIR/.cache"
  XDG_DATA_DIRS="$WORK/xdg" MAILCAPS="$WORK/mailcap" LANG=C.UTF-8 LC_ALL=C.UTF-8
  PATH="$BIN:$BUILD:$PATH" SHELL=/bin/sh)
assoc() { (cd "$HOME_DIR" && "${HOME_ENV[@]}" "$BUILD/routepik-assoc" "$@"); }

assoc init --fm lf > "$WORK/init.out" 2>&1 || fail "init failed: $(cat "$WORK/init.out")"
[ -e "$HOME_DIR/.local/share/routepik/install/TXT.DAT" ] && fail "init seeded TXT"
for program in recone rectwo; do
  assoc add .txt "$program" > "$WORK/add.out" 2>&1 ||
    fail "add .txt $program failed: $(cat "$WORK/add.out")"
done

echo x > "$FILES/notes.txt"
open_pane 25 80 "$FILES" "${HOME_ENV[@]}" TERM=screen-256color \
  "$BUILD/fm-open" "$FILES/notes.txt"
if wait_for_text 'Please, choose the program [A to B]'; then
  screen_text | grep -q 'recone' || fail "the menu lists no recone"
  screen_text | grep -q 'rectwo' || fail "the menu lists no rectwo"
  send_keys b
  wait_until "[ -s '$WORK/record' ]" || fail "no program got the file"
  [ "$(cat "$WORK/record" 2>/dev/null)" = "$(printf 'rectwo\n%s' "$FILES/notes.txt")" ] ||
    fail "got: $(tr '\n' ' ' < "$WORK/record" 2>/dev/null), not: rectwo $FILES/notes.txt"
else
  fail "no menu: $(screen_text)"
fi

assoc init --undo > "$WORK/undo.out" 2>&1 || fail "init --undo failed: $(cat "$WORK/undo.out")"
left=$(cd "$HOME_DIR" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./.local/share/routepik/install/TXT.DAT " ] ||
  fail "init --undo left: $left ($(cat "$WORK/undo.out"))"
report
