#!/bin/bash
# Every screen the program draws reaches the terminal, also those that no
# key wait follows, and every bell rings: the bytes routepik sends to tmux
# are recorded from the first one.
# - Teaching: the thanks box, shown while the association file is written;
#   five Escapes typed in one burst into the program field ring five bells,
#   and the modified keys typed there change nothing.
# - Choosing: one entry is taken at once, yet the title screen was shown.
# - With COMSPEC unset, the interpreter's "File not found" from the DEL of
#   a launch script that is not there is sent before the title screen
#   wipes it.
# - With COMSPEC set, the terminal is asked for its cursor after the DEL;
#   its answer is no key: the dialog goes on as typed.
# - On xterm, whose cnorm also stops the cursor blinking (ESC [ ? 12 l),
#   the cursor is shown with ESC [ ? 25 h alone.
source "$(dirname "$0")/terminal_lib.sh" "$1"

DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"

# run_recorded NAME [COMSPEC]: routepik on SONG.MOD in an 80 x 25 window,
# held back until the window's output is recorded into $WORK/NAME/record.
run_recorded() {
  local comspec=(-u COMSPEC)
  [ -z "${2:-}" ] || comspec=(COMSPEC="$2")
  run_in_window -e -g "$1" 25 80 "$PWD" env "${comspec[@]}" LC_ALL=C.UTF-8 \
    TERM="${RECORDED_TERM:-tmux-256color}" ROUTEPIK_DRIVES="C=$DRIVE" \
    "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
  tmx pipe-pane -O -t "$1:" "cat >>'$WORK/$1/record'"
  touch "$WORK/$1/go"
}

# recorded NAME TEXT: waits until the recording holds the text (the pipe
# may still be passing on the last bytes when the program has ended).
recorded() {
  wait_until "LC_ALL=C grep -qaF -- $(printf '%q' "$2") '$WORK/$1/record'" ||
    fail "$1: '$2' never reached the terminal"
}

# Teaching. A clock update must not come between the Escapes; the title
# bar's time is not looked at.
name=teach
rm -f "$DRIVE/UTIL/MOD.DAT"
run_recorded "$name"
wait_text "$name" "[Y/N]"
send "$name" y
wait_text "$name" "Program name # 1:"
record="$WORK/$name/record"
bells_before=$(tr -dc '\007' <"$record" | wc -c)
# Modified keys as tmux sends them have codes of their own, which the field
# ignores: Ctrl+Left and Alt+Left are not Left, Alt+Backspace is neither
# Escape nor Backspace, Alt+Enter neither Escape nor Enter.
send "$name" -l PLAY
send "$name" C-Left M-Left C-PageUp S-F1 M-BSpace M-Enter
send "$name" -H 1b 1b 1b 1b 1b
# An Escape with an Enter close behind it would be Alt+Enter: the Enter
# waits for the fifth bell.
wait_until "[ \$((\$(tr -dc '\\007' <'$record' | wc -c) - bells_before)) -ge 5 ]" ||
  fail "$name: fewer than five bells for five Escapes"
send "$name" Enter
wait_text "$name" "Enter the command line options"
wait_text "$name" "Program name # 1: PLAY "
send "$name" Enter
wait_text "$name" "Program name # 2:"
send "$name" Enter
wait_text "$name" "Enter the command line options"
send "$name" Enter
finished "$name" 0
[ "$(od -An -c "$DRIVE/UTIL/MOD.DAT" | tr -s ' ')" = " P L A Y 022 \r \n" ] ||
  fail "$name: the association file holds $(od -An -c "$DRIVE/UTIL/MOD.DAT")"
recorded "$name" "Thank you! Now, I know how to handle this file!"
recorded "$name" "Try again to see if it works."
tmx pipe-pane -t "$name:"
bells=$(($(tr -dc '\007' <"$record" | wc -c) - bells_before))
[ "$bells" -eq 5 ] || fail "$name: $bells bells for five Escapes"

# Choosing the only entry.
name=single
printf 'PLAY\x10\r\n' >"$DRIVE/UTIL/MOD.DAT"
run_recorded "$name"
finished "$name" 0
[ -s "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: no launch script"
recorded "$name" "RoutePICK for XtreeGold(tm)"
tmx pipe-pane -t "$name:"

# The same on xterm: the cursor's blinking is left alone.
name=blinking
RECORDED_TERM=xterm-256color run_recorded "$name"
finished "$name" 0
recorded "$name" $'\e[?25h'
LC_ALL=C grep -qaF $'\e[?12l' "$WORK/$name/record" &&
  fail "$name: the cursor's blinking was stopped (ESC [ ? 12 l sent)"
tmx pipe-pane -t "$name:"

# Teaching with no launch script to delete, COMSPEC unset: the
# interpreter's "File not found" reaches the terminal, after the question
# and before the title screen that wipes it and the box drawn on that.
name=not_found
rm -f "$DRIVE/UTIL/MOD.DAT" "$DRIVE/XTG/NEXT.BAT"
run_recorded "$name"
wait_text "$name" "[Y/N]"
send "$name" y
wait_text "$name" "Program name # 1:"
recorded "$name" "Program name # 1:"
python3 - "$WORK/$name/record" <<'PY' || fail "$name: 'File not found' was not shown between the question and the title screen"
import re, sys
# The glyphs as sent, the colours and cursor moves between them dropped.
raw = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|[\x0e\x0f]", b"",
             open(sys.argv[1], "rb").read())
question = raw.find(b"[Y/N]")
message = raw.find(b"File not found", question)
# Only changed cells are sent: the title screen drawn next shows as the
# message's cells given back, then the box of the first program.
box = raw.find(b"Program name # 1:", max(message, 0))
sys.exit(0 if 0 <= question < message < box else 1)
PY
send "$name" Enter
wait_text "$name" "Enter the command line options"
send "$name" Enter
finished "$name" 0
tmx pipe-pane -t "$name:"

# Teaching with the interpreter named by COMSPEC.
name=comspec
rm -f "$DRIVE/UTIL/MOD.DAT"
echo old >"$DRIVE/XTG/NEXT.BAT"
run_recorded "$name" "$BUILD/dosshell"
wait_text "$name" "[Y/N]"
send "$name" y
wait_text "$name" "Program name # 1:"
recorded "$name" $'\e[6n'
send "$name" -l VIEW
send "$name" Enter
wait_text "$name" "Enter the command line options"
send "$name" Enter
wait_text "$name" "Program name # 2:"
send "$name" Enter
wait_text "$name" "Enter the command line options"
send "$name" Enter
finished "$name" 0
tmx pipe-pane -t "$name:"
[ ! -e "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: the DEL did not run"
[ "$(od -An -c "$DRIVE/UTIL/MOD.DAT" | tr -s ' ')" = " V I E W 022 \r \n" ] ||
  fail "$name: the association file holds $(od -An -c "$DRIVE/UTIL/MOD.DAT")"

report
