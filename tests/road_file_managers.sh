#!/bin/bash
# The README's recipes for Midnight Commander, ranger and lf, read out of
# README.md and run as written (the README's example home and DOS paths
# replaced by this test's own): in each file manager, files with names DOS
# cannot spell open through fm-open and routepik, the program picked gets
# the real host path and the file manager comes back; what routepik cannot
# route falls back to the file manager's own opener, or is said so. A file
# manager that is not installed cannot be tested: the test then ends as
# skipped (77), after testing the others.
source "$(dirname "$0")/road_lib.sh" "$1"
README="$(dirname "$0")/../README.md"

install_opener
hook_extension TXT
hook_extension MD
hook_extension C
make_recorder
printf 'C:\\BIN\\RECORD\020-x\r\nless\022\r\n' > "$DRIVE/OPENER/TXT.DAT"
cp "$DRIVE/OPENER/TXT.DAT" "$DRIVE/OPENER/MD.DAT"
cp "$DRIVE/OPENER/TXT.DAT" "$DRIVE/OPENER/C.DAT"
# The file managers' own openers: record that they ran, and on what.
cat > "$DRIVE/BIN/fallback" <<EOF
#!/bin/sh
{ echo fallback; for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
mv '$WORK/record.'\$\$ '$WORK/record'
EOF
chmod +x "$DRIVE/BIN/fallback"

# recipe NAME: the shell block that follows the README's "- **NAME**"
# bullet, unindented, with the README's home directory's DOS path made this
# drive's root (the recipes' ~ is the test's HOME).
recipe() {
  awk -v name="$1" '
    index($0, "- **" name "**") == 1 { found = 1; next }
    found && /^ *```sh$/ { inside = 1; next }
    inside && /^ *```$/ { exit }
    inside { sub(/^  /, ""); print }' "$README" |
    sed 's/C:\\HOME\\ANN\\/C:\\/g'
}

# A tar archive for mc's own associations.
mkdir -p "$WORK/tar" && echo inside > "$WORK/tar/inner.txt"
tar -C "$WORK/tar" -czf "$WORK/archive.tar.gz" inner.txt

# manager | file (below its case directory) | "hidden" to show hidden
# files | outcome
#   routed: routepik's menu, "a" picks the recorder;
#   fallback ARGS: the file manager's opener gets ARGS then the host path;
#   pager: ranger's own rule for the kind lists it into $PAGER;
#   says: fm-open's reason waits for a key;
#   own TEXT: the file manager's own association shows TEXT.
cases=(
  "mc|notes.txt||routed"
  "mc|README.TXT||routed"
  "mc|with space/my notes.txt||routed"
  "mc|notes.v2.txt||routed"
  "mc|日本.txt||routed"
  "mc|.hidden.txt||says"
  "mc|archive.tar.gz||own inner.txt"
  "ranger|notes.txt||routed"
  "ranger|README.TXT||routed"
  "ranger|with space/my notes.txt||routed"
  "ranger|notes.v2.txt||routed"
  "ranger|日本.txt||routed"
  "ranger|.hidden.txt|hidden|fallback --"
  "ranger|README.md||fallback --"
  "ranger|archive.tar.gz||pager"
  "lf|notes.txt||routed"
  "lf|README.TXT||routed"
  "lf|with space/my notes.txt||routed"
  "lf|notes.v2.txt||routed"
  "lf|日本.txt||routed"
  "lf|main.c||routed"
  "lf|README.md||routed"
  "lf|archive.tar.gz||fallback"
  "lf|.hidden.txt|hidden|fallback"
)

missing=""
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r manager file keys outcome <<< "$c"
  if ! command -v "$manager" > /dev/null; then
    case " $missing " in *" $manager "*) ;; *) missing="$missing $manager" ;; esac
    continue
  fi
  home="$WORK/home-$manager"
  if [ ! -d "$home" ]; then
    mkdir -p "$home"
    block=$(recipe "$( [ "$manager" = mc ] && echo 'Midnight Commander' || echo "$manager")")
    case $block in *fm-open*) ;; *) fail "no $manager recipe in README.md"; continue ;; esac
    (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" PATH="$BUILD:$PATH" sh -e -c "$block") ||
      { fail "the $manager recipe failed"; continue; }
  fi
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
  start_in_pane "$dir" env XDG_CONFIG_HOME="$home/.config" HOME="$home" SHELL=/bin/sh \
    PATH="$BUILD:$PATH" OPENER="$DRIVE/BIN/fallback" VISUAL="$DRIVE/BIN/fallback" \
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
    says)
      wait_for_text 'Press any key to return' || { fail "$what: no reason shown"; continue; }
      send_keys x
      expect_not_recorded ;;
    own*)
      wait_for_text "${outcome#own }" || fail "$what: mc's own association did not open it"
      expect_not_recorded ;;
  esac
  # The file manager is back, showing the file.
  wait_gone "$PANE" 'Please, choose the program'
  wait_gone "$PANE" 'Press any key to return'
  wait_for_text "$(basename "$file")" || fail "$what: the file manager did not come back"
done
[ "$FAILURES" -ne 0 ] && report
[ -n "$missing" ] && { echo "skipped: not installed:$missing (make deps installs them)"; exit 77; }
report
