#!/bin/bash
# The installer in a real terminal, started from a directory that holds no
# ROUTEPIK.EXE: a refused file-manager directory, an empty install
# directory, N and then Y, the hook script, the copy of the program and the
# closing text; a second run over the first; a directory accepted once
# xtg.exe has been made there after a refusal, typed and by Tab; an
# unmapped drive.
source "$(dirname "$0")/road_lib.sh" "$1"

mkdir -p "$DRIVE/ELSEWHERE" "$DRIVE/NEWFM"

# settle DIR: waits until the directory's last change lies three seconds
# back, long enough for a listing of it to be kept.
settle() {
  while [ $(($(date +%s) - $(stat -c %Z "$1"))) -lt 3 ]; do sleep 0.2; done
}
start_in_pane "$DRIVE/ELSEWHERE" "$BUILD/routepik" /config
wait_for_text 'Welcome to RoutePICK v1.0 intallation!' || exit 1
expect_row 25 'Press any key to continue.'
send_keys Space
wait_for_text 'XtreeGold(tm) drive & path: C:\XTGOLD' || exit 1

# A directory without xtg.exe: the field comes back with C:\XTGOLD.
send_keys BSpace BSpace BSpace BSpace BSpace BSpace
type_text 'DOCS'
wait_for_text 'C:\DOCS' || exit 1
send_keys Enter
wait_for_text 'C:\XTGOLD···' || exit 1
expect_row 25 'Please, enter the drive & path of your XtreeGold(tm) directory.'
send_keys Enter
wait_for_text 'where you want to install RoutePICK.' || exit 1

# Enter on the empty install field asks again; N starts over. The text typed
# behind the Enter is the sentinel: it shows in the field only once the
# Enter has been taken and the field asks again.
send_keys Enter
type_text 'C:\FIRST'
wait_for_text 'C:\FIRST' || exit 1
screen_text | grep -qF 'Are these settings OK?' &&
  fail "an empty install directory was taken"
send_keys Enter
wait_for_text 'Are these settings OK?' || exit 1
send_keys n
wait_for_text 'Please, enter the drive & path of your XtreeGold(tm) directory.' ||
  exit 1
screen_text | grep -qF 'Are these settings OK?' &&
  fail "the question stayed after N"
[ -e "$DRIVE/FIRST" ] && fail "N created the first install directory"
send_keys Enter
wait_for_text 'where you want to install RoutePICK.' || exit 1
type_text 'C:\OPENER'
send_keys Enter
wait_for_text 'Are these settings OK?' || exit 1
send_keys y
wait_for_end || exit 1

closing=(
  "A batch file called EXT.BAT has been created in the new RoutePICK directory."
  "Make a backup of your batch files in the XtreeGold directory. Then, you will"
  "have to copy EXT.BAT to all your custom batch files in the XtreeGold"
  "directory. (not on EXE.BAT, COM.BAT and BAT.BAT: this may bug XtreeGold.)"
  "Go back to Xtree and try to use the function Open. RoutePICK will be loaded and"
  "then will ask you some questions: you will be able to enter more than one"
  "program if you want. Type VARIABLE in upper case for the options if you want to"
  "enter each time a new parameter for the chosen program. Press 2 times ENTER to"
  "end the program(s) list. For more information about the function 'Open', try to"
  "get some help from XtreeGold manual and/or XtreeGold help. If you have some"
  "troubles to install RoutePICK, read the file READ.ME or contact me."
)
for i in "${!closing[@]}"; do
  row=$((i + 1))
  expect_row "$row" "${closing[$i]}"
  # Light grey on black: no blue or cyan background, no bright colour.
  case "$(screen_row_colors "$row")" in
    *'[44m'* | *';44m'* | *'[46m'* | *';46m'* | *'[1m'* | *';1m'* | *'[96m'*)
      fail "row $row is not in 7 on 0: $(screen_row_colors "$row" | od -c)" ;;
  esac
done
expect_row 12 ''

expect_bytes "$DRIVE/OPENER/EXT.BAT" \
  '@ECHO OFF\r\nC:\\OPENER\\routepik.exe %%1 C:\\XTGOLD C:\\OPENER\r\ncall C:\\XTGOLD\\next.bat\r\n'
cmp -s "$BUILD/routepik" "$DRIVE/OPENER/ROUTEPIK.EXE" ||
  fail "ROUTEPIK.EXE is not the program that ran"
[ -x "$DRIVE/OPENER/ROUTEPIK.EXE" ] || fail "ROUTEPIK.EXE cannot be run"
[ -e "$DRIVE/FIRST" ] && fail "the refused settings created a directory"

# A second run over the first: no error, the hook script written anew.
printf 'garbage\r\n' > "$DRIVE/OPENER/EXT.BAT"
start_in_pane "$DRIVE" "$BUILD/routepik" /CONFIG
wait_for_text 'Press any key to continue.' || exit 1
send_keys x Enter
wait_for_text 'where you want to install RoutePICK.' || exit 1
type_text 'C:\OPENER'
send_keys Enter y
wait_for_end || exit 1
expect_row 1 "${closing[0]}"
expect_bytes "$DRIVE/OPENER/EXT.BAT" \
  '@ECHO OFF\r\nC:\\OPENER\\routepik.exe %%1 C:\\XTGOLD C:\\OPENER\r\ncall C:\\XTGOLD\\next.bat\r\n'

# A file-manager directory refused, then given xtg.exe from another shell:
# typed again, it is accepted. The same by Tab, which looks in the root of
# the current drive. Each directory stood unchanged for a while before the
# refusal, so that its listing may be kept across the attempts.
settle "$DRIVE/NEWFM"
start_in_pane "$DRIVE/ELSEWHERE" "$BUILD/routepik" /CONFIG
wait_for_text 'Press any key to continue.' || exit 1
send_keys x
wait_for_text 'XtreeGold(tm) drive & path: C:\XTGOLD' || exit 1
for attempt in refused accepted; do
  send_keys BSpace BSpace BSpace BSpace BSpace BSpace
  type_text 'NEWFM'
  wait_for_text 'C:\NEWFM' || exit 1
  send_keys Enter
  [ "$attempt" = accepted ] && break
  wait_for_text 'C:\XTGOLD···' || exit 1
  screen_text | grep -qF 'where you want to install RoutePICK.' &&
    fail "C:\NEWFM was taken without xtg.exe"
  printf 'stand-in for the file manager\r\n' > "$DRIVE/NEWFM/xtg.exe"
done
wait_for_text 'where you want to install RoutePICK.' ||
  fail "C:\NEWFM was refused with xtg.exe in it"
type_text 'C:\OPENER2'
send_keys Enter y
wait_for_end || exit 1
expect_bytes "$DRIVE/OPENER2/EXT.BAT" \
  '@ECHO OFF\r\nC:\\OPENER2\\routepik.exe %%1 C:\\NEWFM C:\\OPENER2\r\ncall C:\\NEWFM\\next.bat\r\n'

settle "$DRIVE"
start_in_pane "$DRIVE/ELSEWHERE" "$BUILD/routepik" /CONFIG
wait_for_text 'Press any key to continue.' || exit 1
send_keys x
wait_for_text 'XtreeGold(tm) drive & path: C:\XTGOLD' || exit 1
# The field shortened first, so that its return shows the Tab was taken.
send_keys BSpace BSpace BSpace BSpace BSpace BSpace
wait_for_text 'C:\·' || exit 1
send_keys Tab
wait_for_text 'C:\XTGOLD···' || exit 1
screen_text | grep -qF 'where you want to install RoutePICK.' &&
  fail "Tab was taken without xtg.exe in the root"
printf 'stand-in for the file manager\r\n' > "$DRIVE/xtg.exe"
send_keys Tab
wait_for_text 'where you want to install RoutePICK.' ||
  fail "Tab was refused with xtg.exe in the root"
type_text 'C:\OPENER3'
send_keys Enter y
wait_for_end || exit 1
expect_bytes "$DRIVE/OPENER3/EXT.BAT" \
  '@ECHO OFF\r\nC:\\OPENER3\\routepik.exe %%1  C:\\OPENER3\r\ncall \\next.bat\r\n'
rm -f "$DRIVE/xtg.exe"

# A drive that is not mapped: the failure report, a key, exit code 255.
start_in_pane "$DRIVE" "$BUILD/routepik" /CONFIG
wait_for_text 'Press any key to continue.' || exit 1
send_keys x
wait_for_text 'C:\XTGOLD' || exit 1
send_keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
type_text 'Q:\XTGOLD'
send_keys Enter
wait_for_text 'Device unavailable in line No line number in module ROUTEPIK at' ||
  exit 1
wait_for_text 'Hit any key to return to system' || exit 1
# Keys typed during the report's short pause are dropped: press until it
# has taken one.
for _ in $(seq 50); do
  has_ended "$PANE" && break
  send_keys x
  sleep 0.2
done
ends_with "$PANE" 255 || exit 1
report
