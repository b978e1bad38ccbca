#!/bin/bash
# routepik-assoc init run by a user (an unused uid) whose lf configuration
# is there but unreadable to them (mode 0200): init leaves it as it is (no
# recipe in its place, no backup), names it and says what to do, does the
# other steps (ranger's recipe, the install directory) and ends with 1;
# init --undo then leaves the home as it was. Root becomes that user with
# setpriv; anyone else is skipped (77).
source "$(dirname "$0")/tmux_lib.sh" "$1"
for program in routepik-assoc routepik; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done
if [ "$(id -u)" != 0 ]; then
  echo "skipped: only root can run this as another user"
  exit 77
fi
command -v setpriv > /dev/null || { echo "setpriv is missing" >&2; exit 1; }
# nobody's uid and group, which own no file of the machine.
USER_ID=65534

chmod 711 "$WORK"
# The build may lie where that user cannot go (a clone in a private
# directory): the programs the user runs are copied into the work
# directory, routepik beside routepik-assoc, where init finds it.
BIN="$WORK/bin"
mkdir -p "$BIN"
cp "$BUILD/routepik-assoc" "$BUILD/routepik" "$BIN/"
chmod 755 "$BIN" "$BIN/routepik-assoc" "$BIN/routepik"
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR/.config/lf" "$WORK/xdg"
: > "$WORK/mailcap"
printf 'set hidden\n' > "$HOME_DIR/.config/lf/lfrc"
chmod 0200 "$HOME_DIR/.config/lf/lfrc"
chown -R "$USER_ID:65534" "$HOME_DIR"
as_user() {
  (cd "$HOME_DIR" && setpriv --reuid "$USER_ID" --regid 65534 --clear-groups \
    env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR \
    -u XDG_RUNTIME_DIR HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
    XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$HOME_DIR/.cache" \
    XDG_DATA_DIRS="$WORK/xdg" MAILCAPS="$WORK/mailcap" LC_ALL=C.UTF-8 \
    "$BIN/routepik-assoc" "$@")
}
# Every entry of the home with its owner, mode and hash.
snapshot() {
  (cd "$HOME_DIR" && find . -printf '%p %u %m\n' -type f -exec sha1sum {} + | sort)
}
before=$(snapshot)

as_user init --fm lf --fm ranger > "$WORK/out" 2> "$WORK/err"
status=$?
[ "$status" = 1 ] || fail "init ended with $status, not 1"
grep -qF "$HOME_DIR/.config/lf/lfrc: left as it is: it cannot be read (Permission denied): make it readable to you (chmod u+r), then run routepik-assoc init again" "$WORK/err" ||
  fail "init does not name the file it left: $(cat "$WORK/err")"
[ "$(cat "$HOME_DIR/.config/lf/lfrc")" = "set hidden" ] ||
  fail "lfrc is now: $(cat "$HOME_DIR/.config/lf/lfrc")"
[ "$(stat -c %a "$HOME_DIR/.config/lf/lfrc")" = 200 ] || fail "lfrc's mode changed"
[ -e "$HOME_DIR/.config/lf/lfrc.routepik-backup" ] && fail "init made a backup of what it did not read"
grep -q 'fm-open' "$HOME_DIR/.config/ranger/rifle.conf" 2>/dev/null ||
  fail "ranger's recipe is missing: the other steps did not go on"
[ -s "$HOME_DIR/.local/share/routepik/install/EXT.BAT" ] || fail "no EXT.BAT"

as_user init --undo > "$WORK/undo.out" 2>&1 || fail "init --undo failed: $(cat "$WORK/undo.out")"
[ "$(snapshot)" = "$before" ] ||
  fail "init --undo left: $(diff <(echo "$before") <(snapshot)) ($(cat "$WORK/undo.out"))"
report
