#!/bin/bash
# The recipes of routepik-assoc init in the real file managers, each from
# an empty home of its own after `init --fm X`, nothing of routepik's
# exported: for mc, ranger, lf, vifm (in a new home, and in one where vifm
# has run before, so that its vifmrc is there) and nnn (in an interactive
# bash with the two lines init printed, which are the README's, in its
# start-up file), Enter on data.xyz, a kind never seen, shows the teaching
# question; declined, the file opens with the fallback; taught `less`, it
# opens in less, and so does another .xyz at the next Enter. In mc, Enter
# on a .zip, a .tar.gz and a .deb browses them as mc does, an executable
# script runs, and a .txt shows the menu. In ranger, lf and vifm several
# files selected open one after the other, each through its own menu. The
# fallbacks are recorders (PAGER, VISUAL, OPENER, and an xdg-open for
# ranger's next rule), never the machine's opener. init --undo then leaves
# no configuration naming fm-open, and the vifmrc vifm made as it was. A
# file manager that is not installed cannot be tested: the test
# then ends as skipped (77), after testing the others.
source "$(dirname "$0")/road_lib.sh" "$1"
source "$(dirname "$0")/readme_lib.sh"
for program in routepik-assoc; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

BIN="$WORK/bin"
mkdir -p "$BIN"
# Programs that add one line to $WORK/record for each start: their name,
# then each argument, the path of a file that is there made absolute.
# xdg-open is ranger's next rule (rifle -p 1) for a file it has no other
# rule for.
for name in record fallback xdg-open; do
  cat > "$BIN/$name" <<EOF
#!/bin/sh
line=${name/xdg-open/fallback}
for a in "\$@"; do
  [ -e "\$a" ] && a=\$(realpath -- "\$a")
  line="\$line|\$a"
done
echo "\$line" >> '$WORK/record'
EOF
  chmod +x "$BIN/$name"
done
: > "$WORK/mailcap"

# The shell every command runs in: a home of its own, no desktop, a mailcap
# with no rule, and nothing of routepik.
home_env() {
  HOME_ENV=(env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR
    -u ROUTEPIK_FALLBACK -u ROUTEPIK_PAUSE -u COMSPEC -u XDG_RUNTIME_DIR
    -u DISPLAY -u WAYLAND_DISPLAY -u VIFM -u MYVIFMRC -u NNN_OPENER
    HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share"
    XDG_CACHE_HOME="$1/.cache" XDG_DATA_DIRS="$WORK/xdg" MAILCAPS="$WORK/mailcap"
    LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen-256color SHELL=/bin/sh
    PATH="$BIN:$BUILD:$PATH" PAGER="$BIN/fallback" VISUAL="$BIN/fallback"
    EDITOR="$BIN/fallback" OPENER="$BIN/fallback")
}
assoc() { (cd "$HOME_DIR" && "${HOME_ENV[@]}" "$BUILD/routepik-assoc" "$@"); }

# start MANAGER DIR: the file manager in a fresh pane, showing DIR; nnn is
# started in an interactive bash, with the alias its start-up file holds.
start() {
  case $1 in
    mc) open_pane 30 100 "$2" "${HOME_ENV[@]}" mc -u "$2" "$2" ;;
    ranger) open_pane 30 100 "$2" "${HOME_ENV[@]}" ranger "$2" ;;
    lf) open_pane 30 100 "$2" "${HOME_ENV[@]}" lf "$2" ;;
    vifm) open_pane 30 100 "$2" "${HOME_ENV[@]}" vifm "$2" "$2" ;;
    nnn)
      # Typed at once: the terminal keeps the line until bash reads it.
      open_pane 30 100 "$2" "${HOME_ENV[@]}" SHELL=/bin/bash HISTFILE=/dev/null bash -i
      send_keys -l -- "nnn $2"
      send_keys Enter ;;
  esac
}

# The keys that open the one file of a directory: mc and vifm list the
# parent directory first.
open_keys() {
  case $1 in
    mc|vifm) send_keys Down Enter ;;
    *) send_keys Enter ;;
  esac
}

# opened WHAT PROGRAM PATH...: the record holds one line per path, each
# the program with that path as its last word.
opened() {
  local what=$1 program=$2 want="" got path
  shift 2
  for path in "$@"; do want+="$program ${path}"$'\n'; done
  wait_until "[ \$(wc -l < '$WORK/record' 2>/dev/null || echo 0) -ge $# ]" ||
    { fail "$what: nothing opened (waiting for $program)"; screen_text >&2; return 1; }
  got=$(awk -F '|' '{ print $1 " " $NF }' "$WORK/record")
  [ "$got"$'\n' = "$want" ] ||
    fail "$what: opened: $(tr '\n' ' ' < "$WORK/record"), not: $(echo "$want" | tr '\n' ' ')"
  rm -f "$WORK/record"
}

# in_less WHAT TEXT: less shows the file, whose one line is TEXT; q leaves.
in_less() {
  wait_for_text '(END)' && screen_text | grep -qxF "$2" ||
    { fail "$1: not in less"; screen_text >&2; return 1; }
  send_keys q
  wait_gone "$PANE" '(END)'
}

# new_kind MANAGER WHAT: a kind never seen, declined (the fallback opens
# the file), then taught (less opens it), then known (less opens another).
new_kind() {
  local manager=$1 what=$2
  mkdir -p "$FILES/new" "$FILES/more"
  echo "contents of data.xyz" > "$FILES/new/data.xyz"
  echo "contents of more.xyz" > "$FILES/more/more.xyz"
  start "$manager" "$FILES/new"
  wait_for_text data.xyz || { fail "$what: data.xyz not listed"; return; }
  open_keys "$manager"
  wait_for_text "Sorry, RoutePICK doesn't know this file format" ||
    { fail "$what: no teaching question"; return; }
  send_keys n
  wait_for_text 'Ok! Try again...' || { fail "$what: not declined"; return; }
  send_keys x
  opened "$what, declined" fallback "$FILES/new/data.xyz"
  wait_for_text data.xyz || fail "$what: the file manager did not come back"
  start "$manager" "$FILES/new"
  wait_for_text data.xyz || return
  open_keys "$manager"
  wait_for_text "Sorry, RoutePICK doesn't know this file format" ||
    { fail "$what: no teaching question the second time"; return; }
  send_keys y
  wait_for_text 'Program name # 1:' || { fail "$what: no program field"; return; }
  type_text less
  send_keys Enter Enter
  wait_for_text 'Program name # 2:' || { fail "$what: no second program field"; return; }
  send_keys Enter Enter
  in_less "$what, taught" "contents of data.xyz" || return
  wait_for_text data.xyz || fail "$what: the file manager did not come back after less"
  start "$manager" "$FILES/more"
  wait_for_text more.xyz || return
  open_keys "$manager"
  in_less "$what, known" "contents of more.xyz"
  [ -s "$WORK/record" ] && fail "$what: the fallback ran: $(cat "$WORK/record")"
  rm -f "$WORK/record"
}

# selected MANAGER WHAT: a .txt and a .lst file selected open one after
# the other, each through its own menu: TXT's programs are record and
# fallback, LST's fallback and record, so that the menus differ; record is
# picked in both.
selected() {
  local manager=$1 what=$2 keys key screen
  case $manager in
    ranger) keys=(v) ;;
    lf) keys=(Space Space) ;;
    vifm) keys=(Down t Down t) ;;
    *) return ;;
  esac
  mkdir -p "$FILES/two"
  echo one > "$FILES/two/one.txt"
  echo two > "$FILES/two/two.lst"
  start "$manager" "$FILES/two"
  wait_for_text two.lst || return
  # Each key once the one before has shown (its colours, for a cursor).
  for key in "${keys[@]}"; do
    screen=$(tmx capture-pane -p -e -t "$PANE:")
    send_keys "$key"
    wait_until "[ \"\$(tmx capture-pane -p -e -t '$PANE:')\" != $(printf '%q' "$screen") ]" ||
      fail "$what: $key changed nothing"
  done
  send_keys Enter
  wait_for_text 'A) record' || { fail "$what: no menu for one.txt"; return; }
  send_keys a
  wait_for_text 'A) fallback' || { fail "$what: no menu for two.lst"; return; }
  send_keys b
  opened "$what, two selected" record "$FILES/two/one.txt" "$FILES/two/two.lst"
}

# mc_own: what mc does better stays mc's (an archive and a package are
# browsed, a script runs); a .txt goes to the menu.
mc_own() {
  local c file shows dir
  mkdir -p "$WORK/inside" "$WORK/pkg/DEBIAN" "$WORK/pkg/usr/share/doc/pk"
  echo inside > "$WORK/inside/inner.txt"
  printf 'Package: pk\nVersion: 1\nArchitecture: all\nMaintainer: A <a@b.c>\nDescription: d\n' \
    > "$WORK/pkg/DEBIAN/control"
  echo doc > "$WORK/pkg/usr/share/doc/pk/readme"
  # file | what mc's Enter shows, or "ran" (the script's record) or "menu"
  local cases=("archive.zip|inner.txt" "archive.tar.gz|inner.txt" "pk.deb|DEBIAN"
               "run.sh|ran" "notes.txt|menu")
  for c in "${cases[@]}"; do
    IFS='|' read -r file shows <<< "$c"
    dir="$FILES/mc-$file"
    mkdir -p "$dir"
    case $file in
      *.zip) (cd "$WORK/inside" && zip -q "$dir/$file" inner.txt) ;;
      *.tar.gz) tar -C "$WORK/inside" -czf "$dir/$file" inner.txt ;;
      *.deb) dpkg-deb -b "$WORK/pkg" "$dir/$file" > /dev/null ;;
      *.sh) printf '#!/bin/sh\necho "script|$(realpath -- "$0")" >> %s\n' "'$WORK/record'" > "$dir/$file"
            chmod +x "$dir/$file" ;;
      *) echo notes > "$dir/$file" ;;
    esac
    start mc "$dir"
    wait_for_text "$file" || continue
    open_keys mc
    case $shows in
      ran) opened "mc, $file" script "$dir/$file" ;;
      menu)
        wait_for_text 'Please, choose the program [A to B]' || { fail "mc, $file: no menu"; continue; }
        send_keys a
        opened "mc, $file" record "$dir/$file" ;;
      *)
        wait_for_text "$file/" && wait_for_text "$shows" || fail "mc, $file: not browsed"
        [ -s "$WORK/record" ] && fail "mc, $file: opened: $(cat "$WORK/record")"
        rm -f "$WORK/record" ;;
    esac
  done
}

missing=""
n=0
# manager as --fm takes it | the home before init
managers=("mc|new" "ranger|new" "lf|new" "vifm|new" "vifm|vifm has run" "nnn|new")
for m in "${managers[@]}"; do
  IFS='|' read -r manager home <<< "$m"
  if ! command -v "$manager" > /dev/null; then
    case " $missing " in *" $manager "*) ;; *) missing="$missing $manager" ;; esac
    continue
  fi
  n=$((n + 1))
  HOME_DIR="$WORK/home$n"
  FILES="$WORK/files$n"
  mkdir -p "$HOME_DIR" "$FILES"
  home_env "$HOME_DIR"
  what="$manager ($home home)"
  if [ "$home" = "vifm has run" ]; then
    start vifm "$HOME_DIR"
    wait_for_text '../' && send_keys -l -- ':q' && send_keys Enter
    wait_until "[ -s '$HOME_DIR/.config/vifm/vifmrc' ]" ||
      fail "$what: vifm made no vifmrc"
    vifmrc=$(cat "$HOME_DIR/.config/vifm/vifmrc")
  fi
  assoc init --fm "$manager" > "$WORK/init.out" 2>&1 ||
    { fail "$what: init failed: $(cat "$WORK/init.out")"; continue; }
  case $manager in
    nnn)
      # The two lines after init's nnn line, as printed, are the README's.
      sed -n '/^nnn: /{n;p;n;p}' "$WORK/init.out" > "$HOME_DIR/.bashrc"
      nnn_block=$(grep -l '^export NNN_OPENER=' "$WORK/blocks/"*.sh | head -1)
      [ -n "$nnn_block" ] && cmp -s "$nnn_block" "$HOME_DIR/.bashrc" ||
        fail "$what: init printed: $(cat "$HOME_DIR/.bashrc"); not the README's lines"
      [ "$(find "$HOME_DIR" -path '*nnn*' | wc -l)" = 0 ] || fail "$what: init wrote a file of nnn's" ;;
    *)
      grep -qF "restart $manager" "$WORK/init.out" ||
        fail "$what: init does not say to restart $manager: $(cat "$WORK/init.out")" ;;
  esac
  if [ "$home" = "vifm has run" ]; then
    grep -qF "backup" "$WORK/init.out" || fail "$what: init made no backup of vifmrc"
    [ "$(cat "$HOME_DIR/.config/vifm/vifmrc.routepik-backup" 2>/dev/null)" = "$vifmrc" ] ||
      fail "$what: the backup is not vifm's vifmrc"
  fi

  # Kinds with two programs, for the menu.
  install="$HOME_DIR/.local/share/routepik/install"
  for entry in ".txt record" ".txt fallback" ".lst fallback" ".lst record"; do
    # shellcheck disable=SC2086  # the extension and the program
    assoc --dir "$install" add $entry > "$WORK/add.out" 2>&1 ||
      fail "$what: add $entry failed: $(cat "$WORK/add.out")"
  done
  new_kind "$manager" "$what"
  selected "$manager" "$what"
  [ "$manager" != mc ] || mc_own
  tmx kill-session -t "$PANE" 2>/dev/null

  # Undone, no configuration names fm-open; a vifmrc vifm made is as it was.
  assoc init --undo > "$WORK/undo.out" 2>&1 || fail "$what: undo failed: $(cat "$WORK/undo.out")"
  left=$(grep -rlI fm-open "$HOME_DIR/.config" "$HOME_DIR/.vifm" 2>/dev/null)
  [ -z "$left" ] || fail "$what: left after init --undo: $left"
  if [ "$home" = "vifm has run" ]; then
    [ "$(cat "$HOME_DIR/.config/vifm/vifmrc" 2>/dev/null)" = "$vifmrc" ] ||
      fail "$what: init --undo did not give vifm's vifmrc back"
  fi
done

[ "$FAILURES" -ne 0 ] && report
[ -n "$missing" ] && { echo "skipped: not installed:$missing (make deps installs them)"; exit 77; }
report
