#!/bin/bash
# The README's one-line recipes for Midnight Commander, ranger and lf: each
# file manager's Open of a .txt file goes through fm-open, routepik lists
# the programs, and the one picked gets the file. A file manager that is not
# installed is left out; with none of them the test is skipped (77).
source "$(dirname "$0")/road_lib.sh" "$1"

install_opener
hook_extension TXT
make_recorder
printf 'hello\n' > "$DRIVE/DOCS/hello.txt"
printf 'C:\\BIN\\RECORD\020-x\r\nless\022\r\n' > "$DRIVE/OPENER/TXT.DAT"
CONFIG="$WORK/config"
mkdir -p "$CONFIG/mc" "$CONFIG/ranger" "$CONFIG/lf"

# The recipes as the README gives them.
cat > "$CONFIG/mc/mc.ext.ini" <<'INI'
[mc.ext.ini]
Version=4.0

[txt]
Shell=.txt
Open=ROUTEPIK_FMDIR='C:\XTGOLD' fm-open %f
INI
cat > "$CONFIG/ranger/rifle.conf" <<'CONF'
ext txt|csv = ROUTEPIK_FMDIR='C:\XTGOLD' fm-open "$1"
CONF
cat > "$CONFIG/lf/lfrc" <<'LFRC'
cmd open $ROUTEPIK_FMDIR='C:\XTGOLD' fm-open "$f"
LFRC

# file manager | its command line | the keys that open hello.txt
managers=(
  "mc|mc -u $DRIVE/DOCS $DRIVE/DOCS|Down Enter"
  "ranger|ranger $DRIVE/DOCS|l"
  "lf|lf $DRIVE/DOCS|l"
)
tested=0
for m in "${managers[@]}"; do
  IFS='|' read -r name command keys <<< "$m"
  command -v "$name" > /dev/null || { echo "skipped: $name is not installed"; continue; }
  tested=$((tested + 1))
  # shellcheck disable=SC2086
  start_in_pane "$DRIVE/DOCS" env HOME="$WORK" XDG_CONFIG_HOME="$CONFIG" \
    SHELL=/bin/sh PATH="$BUILD:$PATH" $command
  wait_for_text 'hello.txt' || continue
  # shellcheck disable=SC2086
  send_keys $keys
  wait_for_text 'Please, choose the program [A to B]' || continue
  send_keys a
  # The record is appended whole once it has content: wait for that, not
  # for the file alone.
  wait_until "[ -s '$WORK/record' ]"
  expect_recorded "$DRIVE/DOCS/hello.txt" -x
done
[ "$tested" = 0 ] && { echo "no file manager to test"; exit 77; }
report
