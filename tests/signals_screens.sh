#!/bin/bash
# Every signal whose default action ends a program, sent from outside while
# the program waits at each of its screens: the terminal's modes come back
# as they were, the exit status is the shell's report of the signal (128 +
# its number), what the screen showed stays visible, and the drive is as
# the program had left it before the signal: no temporary file, no new or
# partly written association file, launch script or hook script. An open
# request removed the earlier launch script first of all, so the hook
# script finds none to run again; the other modes leave it intact.
source "$(dirname "$0")/signals_lib.sh" "$1"

# screen, and a text it shows while it waits
SCREENS=(
  "usage|<Press H for immediate help or any other key to exit.>"
  "chooser|Please, choose the program [A to B]"
  "teaching|Program name # 1: C:\\S3M"
  "installer|XtreeGold(tm) drive & path: C:\\XTGOLD"
)
SIGNALS=(TERM HUP INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU SYS RTMIN RTMAX)

for screen_case in "${SCREENS[@]}"; do
  screen=${screen_case%%|*}
  shown=${screen_case#*|}
  for signal_case in "${SIGNALS[@]}"; do
    sig=$signal_case
    status=$((128 + $(kill -l "$sig")))
    name="${screen}_$sig"
    "reach_$screen" "$name" 30 80 || continue
    drive=$(drive_of "$name")
    drive_state "$drive" >"$WORK/$name/state_before"
    kill -s "$sig" "$(pid_of "$name")"
    finished "$name" "$status"
    wait_row "$name" 26 DONE
    pane_of "$name" | grep -qF -- "$shown" ||
      fail "$name: the screen did not stay: $(pane_of "$name")"
    drive_state "$drive" >"$WORK/$name/state_after"
    diff -u "$WORK/$name/state_before" "$WORK/$name/state_after" \
      >"$WORK/$name/state_diff" ||
      fail "$name: the drive changed:
$(cat "$WORK/$name/state_diff")"
    leftovers=$(find "$drive" -name '.*' ! -name . | tr '\n' ' ')
    [ -z "$leftovers" ] || fail "$name: files left behind: $leftovers"
    case $screen in
      chooser | teaching)
        [ ! -e "$drive/XTG/NEXT.BAT" ] ||
          fail "$name: the earlier launch script is left for the hook" ;;
      *)
        [ "$(cat "$drive/XTG/NEXT.BAT" 2>/dev/null)" = $'old\r' ] ||
          fail "$name: the old launch script changed" ;;
    esac
    [ ! -e "$drive/UTIL/S3M.DAT" ] || fail "$name: an association file was written"
    [ -z "$(find "$drive" -iname ext.bat)" ] || fail "$name: a hook script was written"
    tmx kill-session -t "$name"
  done
done

report
