#!/bin/bash
# Programs named as kinds are: after routepik-assoc init, an entry whose
# program is sh, awk, man, ps or tr, added for the kind of that very name
# (.sh, .awk, .man, .ps, .tr), starts the host program of that name on the
# file. No batch file of routepik's in the file-manager directory, where
# the launch script runs, answers for it (a hook copy SH.BAT would bring
# routepik's menu back instead of starting sh). The one entry of each kind
# is taken without a key (standard input is no terminal).
source "$(dirname "$0")/tmux_lib.sh" "$1"
for program in fm-open routepik-assoc routepik; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

HOME_DIR="$WORK/home"
BIN="$WORK/bin"
FILES="$WORK/files"
mkdir -p "$HOME_DIR" "$WORK/xdg/mime" "$BIN" "$FILES"
names=(sh awk man ps tr)
# Each kind's extension is seeded, so that init has something to wire.
globs=""
for name in "${names[@]}"; do globs+="50:application/x-rp-$name:*.$name"$'\n'; done
printf '%s' "$globs" > "$WORK/xdg/mime/globs2"
: > "$WORK/mailcap"
for name in "${names[@]}"; do
  echo "application/x-rp-$name; $name %s" >> "$WORK/mailcap"
  # The host program of that name: it notes its name and arguments.
  cat > "$BIN/$name" <<EOS
#!/bin/bash
printf '%s\n' "$name \$*" >> '$WORK/record'
EOS
  chmod +x "$BIN/$name"
done
HOME_ENV=(env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR
  -u COMSPEC -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config"
  XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$HOME_DIR/.cache"
  XDG_DATA_DIRS="$WORK/xdg" MAILCAPS="$WORK/mailcap" LANG=C.UTF-8 LC_ALL=C.UTF-8
  PATH="$BIN:$BUILD:/usr/bin:/bin" ROUTEPIK_FALLBACK= ROUTEPIK_PAUSE=0)
assoc() { (cd "$HOME_DIR" && "${HOME_ENV[@]}" "$BUILD/routepik-assoc" "$@"); }

assoc init --fm lf > "$WORK/init.out" 2>&1 || fail "init failed: $(cat "$WORK/init.out")"
for name in "${names[@]}"; do
  # What seeding gave, or else the entry added by hand.
  assoc show ".$name" --tsv 2>/dev/null | grep -q "	$name	" ||
    assoc add ".$name" "$name" > "$WORK/add.out" 2>&1 ||
    fail "add .$name $name failed: $(cat "$WORK/add.out")"
done
for name in "${names[@]}"; do
  file="$FILES/t.$name"
  echo x > "$file"
  : > "$WORK/record"
  (cd "$FILES" && timeout 10 "${HOME_ENV[@]}" "$BUILD/fm-open" -- "$file" \
    < /dev/null > "$WORK/open.out" 2>&1)
  code=$?
  want="$name $(cd "$FILES" && pwd -P)/t.$name"
  got=$(cat "$WORK/record")
  [ "$code" = 0 ] || fail "t.$name: fm-open ended with $code: $(cat "$WORK/open.out")"
  [ "$got" = "$want" ] || fail "t.$name: started: '$got', not '$want' ($(cat "$WORK/open.out"))"
done
report
