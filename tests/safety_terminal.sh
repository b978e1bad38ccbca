#!/bin/bash
# Terminal safety in a real terminal (tmux): an association file whose
# program and options hold ESC, CSI, OSC, DCS and other control bytes, and
# control keys typed into an input field, reach the terminal only as
# glyphs. Every byte routepik sends is recorded from its first one; outside
# the glyphs' UTF-8 the recording holds nothing but the renderer's own
# sequences for tmux-256color.
source "$(dirname "$0")/terminal_lib.sh" "$1"

# The terminal's own attribute reset, as the renderer sends it.
SGR0=$(tput -T tmux-256color sgr0)
DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
echo tune >"$DRIVE/MUSIC/SONG.MOD"

# run_recorded NAME: routepik on SONG.MOD in an 80 x 25 window, held back
# until the window's output is recorded into $WORK/NAME/record.
run_recorded() {
  run_in_window -e -g "$1" 25 80 "$PWD" env -u COMSPEC LC_ALL=C.UTF-8 \
    TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
    "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
  tmx pipe-pane -O -t "$1:" "cat >>'$WORK/$1/record'"
  touch "$WORK/$1/go"
}

# Ends the recording once the program has ended and checks it.
check_record() {
  local name=$1 record="$WORK/$1/record"
  finished "$name" 0
  tmx pipe-pane -t "$name:"
  [ -s "$record" ] || { fail "$name: nothing recorded"; return; }
  local seq
  # Sequences that only the file or the keys could have brought: OSC, DCS,
  # string terminator, full reset, a 2J clear (this terminal clears with
  # ESC [ H ESC [ J), a red foreground (no pair of the program's is red).
  for seq in $'\e]' $'\eP' $'\e\\' $'\ec' $'\e[2J' $'\e[31m'; do
    LC_ALL=C grep -qaF -- "$seq" "$record" &&
      fail "$name: the terminal received $(printf '%q' "$seq")"
  done
  # No NUL; no C0 control but ESC, BEL (the program's bell), CR and LF
  # outside the terminal's own sgr0 (which ends in SI here); no DEL.
  [ "$(tr -dc '\000' <"$record" | wc -c)" -eq 0 ] || fail "$name: NUL sent"
  local text stray
  text=$(LC_ALL=C tr -d '\000' <"$record")
  text=${text//"$SGR0"/}
  stray=$(printf '%s' "$text" | tr -d '\033\007\r\n' |
    LC_ALL=C tr -dc '\000-\037\177' | wc -c)
  [ "$stray" -eq 0 ] || fail "$name: $stray stray control byte(s)"
  # Valid UTF-8 (a raw 0x9b would be a C1 CSI), and no C1 code point.
  iconv -f UTF-8 -t UTF-8 "$record" >/dev/null 2>&1 ||
    fail "$name: the recording is not UTF-8"
  LC_ALL=C grep -qa $'\xc2[\x80-\x9f]' "$record" &&
    fail "$name: a C1 control was sent"
  # Every ESC starts a CSI sequence of the renderer's.
  local others
  others=$(LC_ALL=C grep -ao $'\e.' "$record" | LC_ALL=C grep -vaF $'\e[' | sort -u)
  [ -z "$others" ] || fail "$name: escape sequences $(printf '%q' "$others")"
}

# The glyphs of the hostile texts: ← for ESC, ¢ for 0x9B, ◘ for BS, ♫ ☼ for
# SO and SI, ⌂ for DEL, É £ ¥ for 0x90, 0x9C, 0x9D; the BEL rings instead.
PROGRAM=$'P\e[2J\e]0;owned\a\x9b6n\ec\b\x0e\x0f\x7f\x90\x9c\x9dQ'
OPTIONS=$'\e[31m\eP+q\e\\'
SHOWN='A) P←[2J←]0;owned¢6n←c◘♫☼⌂É£¥Q [File] ←[31m←P+q←\'

printf '%s\x10%s\r\nVIEW\x11\r\n' "$PROGRAM" "$OPTIONS" >"$DRIVE/UTIL/MOD.DAT"
run_recorded listed
wait_until "rows_of listed 3 3 | grep -qF -- '$SHOWN'" ||
  fail "listed: row 3 shows '$(rows_of listed 3 3)'"
send listed a
check_record listed
printf '%s %s %s\r\n' "$PROGRAM" 'C:\MUSIC\SONG.MOD' "$OPTIONS" >"$WORK/line4"
sed -n 4p "$DRIVE/XTG/NEXT.BAT" | cmp -s - "$WORK/line4" ||
  fail "listed: the launch command is not the file's bytes"

# Keys: Ctrl+A, an OSC typed byte by byte ending in Ctrl+G, a CSI, a raw
# C1 CSI in UTF-8 (no CP437 code: dropped) and a ¢ (CP437 0x9B).
printf 'PLAY\x10VARIABLE\r\n' >"$DRIVE/UTIL/MOD.DAT"
rm -f "$DRIVE/XTG/NEXT.BAT"
run_recorded typed
wait_until "rows_of typed 11 11 | grep -qF 'Options: '" ||
  fail "typed: no options box"
send typed C-a
send typed -H 1b 5d 30 3b 6f 77 6e 65 64 07 1b 5b 32 4a c2 9b c2 a2
wait_until "rows_of typed 11 11 | grep -qF '☺'" ||
  fail "typed: row 11 shows '$(rows_of typed 11 11)'"
send typed Enter
check_record typed
line4=$(sed -n 4p "$DRIVE/XTG/NEXT.BAT" | od -An -tx1 | tr -d ' \n')
[[ "$line4" == *01* && "$line4" == *9b0d0a ]] ||
  fail "typed: the launch command holds $line4"

# dosshell's ECHO of a text that would set the title, clear the screen and
# draw a fake prompt: it shows as glyphs on one line, the title stays.
run_in_window -e -d -g echoed 25 80 "$DRIVE" env -u COMSPEC LC_ALL=C.UTF-8 \
  TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
  "$BUILD/dosshell" /C $'ECHO x\e]2;PWNED\a\e[2J\e[5;5HFAKE PROMPT'
title=$(tmx display -p -t echoed: '#{pane_title}')
touch "$WORK/echoed/go"
finished echoed 0
wait_row echoed 2 DONE
[ "$(rows_of echoed 1 1)" = 'x←]2;PWNED←[2J←[5;5HFAKE PROMPT' ] ||
  fail "echoed: row 1 shows '$(rows_of echoed 1 1)'"
[ "$(tmx display -p -t echoed: '#{pane_title}')" = "$title" ] ||
  fail "echoed: the title became '$(tmx display -p -t echoed: '#{pane_title}')'"

report
