#!/bin/bash
# The README's manual road, read out of README.md and run as written by the
# user it is written for (readme_lib.sh): the installer, the copies of the
# hook script and the rules of Midnight Commander, ranger and lf. Then in
# each file manager, files with names DOS cannot spell open through fm-open
# and routepik, the program picked gets the real host path and the file
# manager comes back; what routepik cannot route falls back to the file
# manager's own opener, or to the pager fm-open picks. A kind just taught
# opens at once. When nothing opens (a program not there, a broken
# TXT.DAT) fm-open's words are on the screen while it waits for a key, and
# it ends with the code the README gives. A file manager that is not installed cannot be tested: the test
# then ends as skipped (77), after testing the others.
source "$(dirname "$0")/road_lib.sh" "$1"
source "$(dirname "$0")/readme_lib.sh"

missing=""
for manager in mc ranger lf; do
  command -v "$manager" > /dev/null || missing="$missing $manager"
done
# The steps before the rules, then the rules of the file managers there
# are, each under the file manager's name.
road=$(readme_blocks "The manual road")
[ -n "$road" ] || fail "no manual road in README.md"
for n in $road; do
  manager=$(awk -F '\t' -v n="$n" '$1 == n { print $5 }' "$WORK/blocks/index")
  [ "$manager" != "Midnight Commander" ] || manager=mc
  if [ -n "$manager" ] && [[ " $missing " == *" $manager "* ]]; then continue; fi
  run_block "$n" || report
done
for rules in mc:mc/mc.ext.ini ranger:ranger/rifle.conf lf:lf/lfrc; do
  case " $missing " in *" ${rules%%:*} "*) continue ;; esac
  grep -qs fm-open "$ANN/.config/${rules#*:}" ||
    fail "the manual road gave ${rules%%:*} no rule in ~/.config/${rules#*:}"
done
# What this test adds: the kinds of one- and two-letter extensions, and a
# recorder for text files.
cp "$ANN/OPENER/EXT.BAT" "$ANN/xtgold/MD.BAT"
cp "$ANN/OPENER/EXT.BAT" "$ANN/xtgold/C.BAT"
make_recorder
printf 'C:\\BIN\\RECORD\020-x\r\nless\022\r\n' > "$ANN/OPENER/TXT.DAT"
cp "$ANN/OPENER/TXT.DAT" "$ANN/OPENER/MD.DAT"
cp "$ANN/OPENER/TXT.DAT" "$ANN/OPENER/C.DAT"
# fm-open as the file managers find it on PATH, its exit code kept.
mkdir -p "$WORK/wrap"
cat > "$WORK/wrap/fm-open" <<EOF
#!/bin/sh
'$BUILD/fm-open' "\$@"
rc=\$?
echo \$rc > '$WORK/fm_open_rc'
exit \$rc
EOF
chmod +x "$WORK/wrap/fm-open"
# The file managers' own openers: record that they ran, and on what.
cat > "$DRIVE/BIN/fallback" <<EOF
#!/bin/sh
{ echo fallback; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
mv '$WORK/record.'\$\$ '$WORK/record'
EOF
chmod +x "$DRIVE/BIN/fallback"

# A tar archive for mc's own associations.
mkdir -p "$WORK/tar" && echo inside > "$WORK/tar/inner.txt"
tar -C "$WORK/tar" -czf "$WORK/archive.tar.gz" inner.txt

# manager | file (below its case directory) | "hidden" to show hidden
# files | outcome
#   routed: routepik's menu, "a" picks the recorder;
#   fallback ARGS: the file manager's opener gets ARGS then the host path;
#   pager: ranger's own rule for the kind lists it into $PAGER;
#   declined: a kind with no batch file, taught through the install
#   directory's hook script: declined, the fallback opens it;
#   own TEXT: the file manager's own association shows TEXT;
#   missing, broken, teach: TXT.DAT names a program that is not there,
#   TXT.DAT has a line without a placement character: fm-open says so
#   while it waits, and ends with 7 and 6; CSV is taught: the file opens
#   at once with the program taught, and fm-open ends with its code.
cases=(
  "mc|notes.txt||routed"
  "mc|README.TXT||routed"
  "mc|with space/my notes.txt||routed"
  "mc|notes.v2.txt||routed"
  "mc|日本.txt||routed"
  "mc|.hidden.txt||fallback"
  "mc|archive.tar.gz||own inner.txt"
  "mc|missing.txt||missing"
  "mc|broken.txt||broken"
  "mc|new.csv||teach"
  "ranger|notes.txt||routed"
  "ranger|README.TXT||routed"
  "ranger|with space/my notes.txt||routed"
  "ranger|notes.v2.txt||routed"
  "ranger|日本.txt||routed"
  "ranger|.hidden.txt|hidden|fallback --"
  "ranger|README.md||fallback --"
  "ranger|archive.tar.gz||pager"
  "ranger|missing.txt||missing"
  "ranger|broken.txt||broken"
  "ranger|new.csv||teach"
  "lf|notes.txt||routed"
  "lf|README.TXT||routed"
  "lf|with space/my notes.txt||routed"
  "lf|notes.v2.txt||routed"
  "lf|日本.txt||routed"
  "lf|main.c||routed"
  "lf|README.md||routed"
  "lf|archive.tar.gz||declined"
  "lf|.hidden.txt|hidden|fallback"
  "lf|missing.txt||missing"
  "lf|broken.txt||broken"
  "lf|new.csv||teach"
)

# fm_open_says WHAT CODE TEXT: "fm-open: TEXT" on the screen (wrapped
# lines joined) while fm-open waits for a key; then a key, and its exit
# code.
fm_open_says() {
  wait_for_text 'Press any key to return' || { fail "$1: fm-open did not wait"; return; }
  tmx capture-pane -p -J -t "$PANE:" | grep -qF "fm-open: $3" ||
    fail "$1: fm-open did not say: $3; the screen: $(tmx capture-pane -p -J -t "$PANE:")"
  send_keys x
  wait_until "[ -s '$WORK/fm_open_rc' ]" || { fail "$1: fm-open did not end"; return; }
  [ "$(cat "$WORK/fm_open_rc")" = "$2" ] ||
    fail "$1: fm-open ended with $(cat "$WORK/fm_open_rc"), not $2"
  expect_not_recorded
}

n=0
home=$ANN
for c in "${cases[@]}"; do
  IFS='|' read -r manager file keys outcome <<< "$c"
  case " $missing " in *" $manager "*) continue ;; esac
  n=$((n + 1))
  dir="$DRIVE/FM/$n"
  [ "$(dirname "$file")" = . ] || dir="$dir/$(dirname "$file")"
  mkdir -p "$dir"
  path="$dir/$(basename "$file")"
  if [ "$file" = archive.tar.gz ]; then cp "$WORK/archive.tar.gz" "$path"; else echo x > "$path"; fi
  # mc shows hidden files unless told otherwise; ranger and lf do not.
  case $manager in
    mc) command=(mc -u "$dir" "$dir"); open_keys=(Down Enter) ;;
    ranger) command=(ranger ${keys:+--cmd='set show_hidden true'} "$dir"); open_keys=(l) ;;
    lf) command=(lf ${keys:+-command 'set hidden'} "$dir"); open_keys=(l) ;;
  esac
  # lf finds its configuration under the account's home, not $HOME.
  cp "$ANN/OPENER/TXT.DAT" "$WORK/TXT.DAT.kept"
  case $outcome in
    missing) printf 'C:\\BIN\\NOSUCH\022\r\n' > "$ANN/OPENER/TXT.DAT" ;;
    broken) printf 'C:\\BIN\\RECORD\020-x\r\nnano -v\r\n' > "$ANN/OPENER/TXT.DAT" ;;
    teach) rm -f "$ANN/OPENER/CSV.DAT" ;;
  esac
  rm -f "$WORK/fm_open_rc"
  # fm-open picks the fallback where a recipe names none: the stand-ins.
  start_in_pane "$dir" env -u ROUTEPIK_FMDIR -u ROUTEPIK_FALLBACK \
    XDG_CONFIG_HOME="$home/.config" HOME="$home" SHELL=/bin/sh \
    PATH="$WORK/wrap:$BUILD:$PATH" OPENER="$DRIVE/BIN/fallback" VISUAL="$DRIVE/BIN/fallback" \
    PAGER="$DRIVE/BIN/fallback" \
    "${command[@]}"
  what="$manager, $file"
  wait_for_text "$(basename "$file")" || { fail "$what: not listed"; continue; }
  send_keys "${open_keys[@]}"
  case $outcome in
    routed)
      wait_for_text 'Please, choose the program [A to B]' || { fail "$what: no menu"; continue; }
      send_keys a
      wait_until "[ -s '$WORK/record' ]"
      expect_recorded "$path" -x ;;
    fallback*)
      wait_until "[ -s '$WORK/record' ]"
      # shellcheck disable=SC2086
      want=$(printf '%s\n' fallback ${outcome#fallback} "$path")
      [ "$(cat "$WORK/record" 2>/dev/null)" = "$want" ] ||
        fail "$what: the opener got: $(tr '\n' ' ' < "$WORK/record" 2>/dev/null)"
      rm -f "$WORK/record" ;;
    pager)
      wait_until "[ -s '$WORK/record' ]"
      [ "$(cat "$WORK/record" 2>/dev/null)" = fallback ] ||
        fail "$what: the pager got: $(tr '\n' ' ' < "$WORK/record" 2>/dev/null)"
      rm -f "$WORK/record" ;;
    declined)
      wait_for_text "Sorry, RoutePICK doesn't know this file format" || { fail "$what: no teaching"; continue; }
      send_keys n
      wait_for_text 'Ok! Try again...' || { fail "$what: no end of the teaching"; continue; }
      send_keys x
      wait_until "[ -s '$WORK/record' ]"
      [ "$(cat "$WORK/record" 2>/dev/null)" = "$(printf '%s\n' fallback "$path")" ] ||
        fail "$what: the opener got: $(tr '\n' ' ' < "$WORK/record" 2>/dev/null)"
      rm -f "$WORK/record" ;;
    own*)
      wait_for_text "${outcome#own }" || fail "$what: mc's own association did not open it"
      expect_not_recorded ;;
    missing)
      fm_open_says "$what" 7 'the program "C:\BIN\NOSUCH" was not found: it is entry A of C:\HOME\ANN\OPENER\TXT.DAT; routepik-assoc edit TXT changes it' ;;
    broken)
      fm_open_says "$what" 6 'C:\HOME\ANN\OPENER\TXT.DAT line 2: no placement character; routepik-assoc edit TXT mends it' ;;
    teach)
      wait_for_text "Sorry, RoutePICK doesn't know this file format" || { fail "$what: no teaching"; continue; }
      send_keys y
      wait_for_text 'Program name # 1:' || { fail "$what: no program field"; continue; }
      type_text 'C:\BIN\RECORD'
      send_keys Enter Enter
      wait_for_text 'Program name # 2:' || { fail "$what: no second program field"; continue; }
      send_keys Enter Enter
      wait_until "[ -s '$WORK/record' ]"
      expect_recorded "$path"
      wait_until "[ -s '$WORK/fm_open_rc' ]" || fail "$what: fm-open did not end"
      [ "$(cat "$WORK/fm_open_rc" 2>/dev/null)" = 0 ] ||
        fail "$what: fm-open ended with $(cat "$WORK/fm_open_rc" 2>/dev/null), not 0"
      [ -s "$ANN/OPENER/CSV.DAT" ] || fail "$what: no CSV.DAT" ;;
  esac
  cp "$WORK/TXT.DAT.kept" "$ANN/OPENER/TXT.DAT"
  # The file manager is back, showing the file.
  wait_gone "$PANE" 'Please, choose the program'
  wait_gone "$PANE" 'Press any key to return'
  wait_for_text "$(basename "$file")" || fail "$what: the file manager did not come back"
done
[ "$FAILURES" -ne 0 ] && report
[ -n "$missing" ] && { echo "skipped: not installed:$missing (make deps installs them)"; exit 77; }
report
