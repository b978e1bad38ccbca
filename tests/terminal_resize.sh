#!/bin/bash
# A terminal smaller than 80 x 24 shows a notice that fits its width and
# keeps the program's state; keys typed meanwhile are dropped, but Escape,
# q and Ctrl+C end the program as on a terminal it cannot use; once large
# enough the whole screen is drawn again and keys act. A terminal of 80 x
# 24 shows 24 of the screen's 25 rows: rows 1 to 24 of a screen whose row
# 25 is blank, rows 2 to 25 of any other.
source "$(dirname "$0")/terminal_lib.sh" "$1"

name=small_start
start "$name" 20 60 C.UTF-8 xterm-256color
wait_until "shows_notice $name 20 60" || fail "$name: no notice: $(pane_of "$name")"
tmx resize-window -t "$name:" -x 80 -y 30
wait_row "$name" 24 "$USAGE_PROMPT"
expect_rows "$name" 1 "$USAGE_TOP"

# Shrunk while the help text is up, then enlarged: the help text again.
send "$name" h
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
tmx resize-window -t "$name:" -x 79 -y 30
wait_until "shows_notice $name 30 79" || fail "$name: no notice after shrinking"
tmx resize-window -t "$name:" -x 100 -y 40
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me."
expect_rows "$name" 1 "$HELP"
send "$name" x
finished "$name" 0
wait_row "$name" 24 "troubles to install RoutePICK, read the file READ.ME or contact me.DONE"

# Started at 70 x 20 on the chooser: a letter typed at the notice starts
# nothing. The notice's change to 69 x 20 shows that the program has read
# what came before it.
DRIVE="$WORK/drive"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"
printf 'PLAY\x10\r\nVIEW\x10\r\n' >"$DRIVE/UTIL/MOD.DAT"
name=small_chooser
run_in_window -e "$name" 20 70 "$DRIVE" env -u COMSPEC LC_ALL=C.UTF-8 \
  TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
  "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
wait_until "shows_notice $name 20 70" || fail "$name: no notice: $(pane_of "$name")"
send "$name" a
tmx resize-window -t "$name:" -x 69 -y 20
wait_until "shows_notice $name 20 69" || fail "$name: no notice at 69 x 20: $(pane_of "$name")"
tmx resize-window -t "$name:" -x 80 -y 25
wait_text "$name" "Please, choose the program [A to B]"
wait_text "$name" "B) VIEW [File]"
has_ended "$name" && fail "$name: the letter typed at the notice was taken"
[ ! -e "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: a launch script was written blind"
send "$name" b
finished "$name" 0
sed -n 4p "$DRIVE/XTG/NEXT.BAT" | grep -q '^VIEW C:\\MUSIC\\SONG.MOD' ||
  fail "$name: the launch script is not VIEW's: $(cat "$DRIVE/XTG/NEXT.BAT")"

# chooser [-d] NAME ROWS COLS: routepik on SONG.MOD in a window of that
# size (-d: DONE printed where it leaves the cursor).
chooser() {
  local mark=()
  if [ "$1" = -d ]; then
    mark=(-d)
    shift
  fi
  run_in_window -e "${mark[@]}" "$1" "$2" "$3" "$DRIVE" env -u COMSPEC \
    LC_ALL=C.UTF-8 TERM=tmux-256color ROUTEPIK_DRIVES="C=$DRIVE" \
    ROUTEPIK_STATUS="$WORK/$1.status" \
    "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
}

# At 70 x 20, each way out of the notice: exit 1, no launch script, the
# terminal given back, and the end told as a terminal that cannot be used.
# The notice is erased and no text of the screen it hid is left: what
# follows (DONE) stands on the first row of an empty window.
for key in Escape q C-c; do
  name="leave_$key"
  rm -f "$DRIVE/XTG/NEXT.BAT"
  chooser -d "$name" 20 70
  wait_until "shows_notice $name 20 70" || fail "$name: no notice: $(pane_of "$name")"
  send "$name" "$key"
  finished "$name" 1
  [ ! -e "$DRIVE/XTG/NEXT.BAT" ] || fail "$name: a launch script was written"
  [ "$(cat "$WORK/$name.status" 2>/dev/null)" = "$(printf 'terminal\tsmall')" ] ||
    fail "$name: the end told is '$(cat "$WORK/$name.status" 2>/dev/null)'"
  wait_row "$name" 1 DONE
  [ -z "$(rows_of "$name" 2 20 | tr -d ' \n')" ] ||
    fail "$name: text left below the first row: $(pane_of "$name")"
done

# 80 x 24: the chooser shows rows 2 to 25 of what 80 x 25 shows (the title
# row and its clock left out), and a letter opens the file.
chooser tall 25 80
wait_text tall "Please, choose the program [A to B]"
rows_of tall 2 25 >"$WORK/tall_rows"
chooser short 24 80
wait_text short "Please, choose the program [A to B]"
wait_until "rows_of short 1 24 | cmp -s '$WORK/tall_rows' -" || {
  rows_of short 1 24 >"$WORK/short_rows"
  fail "short: rows differ from rows 2 to 25 at 80 x 25:
$(diff -u "$WORK/tall_rows" "$WORK/short_rows")"
}
rm -f "$DRIVE/XTG/NEXT.BAT"
send short a
finished short 0
sed -n 4p "$DRIVE/XTG/NEXT.BAT" | grep -q '^PLAY C:\\MUSIC\\SONG.MOD' ||
  fail "short: the launch script is not PLAY's: $(cat "$DRIVE/XTG/NEXT.BAT" 2>/dev/null)"
send tall b
finished tall 0

# grown_chooser_shows NAME: the window shows, cell by cell, the chooser of
# SONG.MOD as the screen is at 80 x 25: the title bar (1 on 11: the title
# text, the date, the clock), the frame of the work area in 11 on 1, entry
# A in 7 on 1 and B in 11 on 1 from column 5 of rows 3 and 4, and the
# prompt on row 25. Blanks are checked for their background only, and what
# tmux does not report of a row's trailing blanks not at all. Says what
# differs.
grown_chooser_shows() {
  tmx capture-pane -p -e -t "$1:" >"$WORK/$1.cells"
  python3 - "$WORK/$1.cells" >"$WORK/$1.differs" <<'PY'
import re, sys

ANSI = [0, 4, 2, 6, 1, 5, 3, 7]  # PC colour number to ANSI

def pair(fg, bg):
    code = (30 if fg < 8 else 90) + ANSI[fg & 7]
    return (code, 40 + ANSI[bg & 7])

TITLE, FRAME, ODD = pair(1, 11), pair(11, 1), pair(7, 1)
rows = [[(" ", FRAME)] * 80 for _ in range(25)]

def put(row, col, text, colours):
    for i, ch in enumerate(text):
        rows[row - 1][col - 1 + i] = (ch, colours)

put(1, 1, " " * 24 + "RoutePICK for XtreeGold(tm)" + " " * 7, TITLE)
put(1, 59, "?" * 22, TITLE)  # the date and the clock: by pattern below
put(2, 1, "┌" + "─" * 78 + "┐", FRAME)
for row in range(3, 24):
    put(row, 1, "│", FRAME)
    put(row, 80, "│", FRAME)
put(24, 1, "└" + "─" * 78 + "┘", FRAME)
put(3, 5, "A) PLAY [File] ", ODD)
put(4, 5, "B) VIEW [File] ", FRAME)
put(25, 1, "Please, choose the program [A to B]", FRAME)

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
fg = bg = None
shown = []
for line in lines[:25]:
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            params = [int(p) if p else 0 for p in part[2:-1].split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = p
                elif p == 39:
                    fg = None
                elif 40 <= p <= 47:
                    bg = p
                elif p == 49:
                    bg = None
                elif p in (38, 48):
                    i += 2 if params[i + 1] == 5 else 4
                i += 1
        else:
            cells.extend((ch, (fg, bg)) for ch in part)
    shown.append(cells)
while len(shown) < 25:
    shown.append([])

differs = []
row1 = "".join(ch for ch, _ in shown[0][58:80])
if not re.fullmatch(r"\d\d-\d\d-\d{4}  ?( [0-9]|1[0-2]):[0-5]\d:[0-5]\d [ap]m", row1):
    differs.append(f"row 1, columns 59 to 80: {row1!r} is no date and clock")
for r in range(25):
    for c in range(80):
        want_ch, want = rows[r][c]
        if c >= len(shown[r]):
            if want_ch != " ":
                differs.append(f"row {r + 1}, column {c + 1}: missing, not {want_ch!r}")
            continue
        got_ch, got = shown[r][c]
        if want_ch == "?":
            want_ch = got_ch
        if got_ch != want_ch or got[1] != want[1] or (want_ch != " " and got[0] != want[0]):
            differs.append(f"row {r + 1}, column {c + 1}: {got_ch!r} in {got}, not {want_ch!r} in {want}")
for line in differs[:12]:
    print(line)
sys.exit(1 if differs else 0)
PY
}

# 80 x 24 grown to 80 x 25 while the chooser waits: the whole screen shows,
# every row in its place.
chooser grown 24 80
wait_text grown "Please, choose the program [A to B]"
tmx resize-window -t "grown:" -x 80 -y 25
wait_until "grown_chooser_shows grown" ||
  fail "grown: the chooser at 80 x 25 differs:
$(cat "$WORK/grown.differs")"
send grown a
finished grown 0

# The usage screen, whose row 25 is blank: rows 1 to 24 of it.
start usage_tall 25 80 C.UTF-8 tmux-256color
wait_row usage_tall 24 "$USAGE_PROMPT"
rows_of usage_tall 1 24 >"$WORK/usage_rows"
start usage_short 24 80 C.UTF-8 tmux-256color
wait_row usage_short 24 "$USAGE_PROMPT"
expect_rows usage_short 1 "$WORK/usage_rows"
send usage_short x
finished usage_short 0
send usage_tall x
finished usage_tall 0

report
