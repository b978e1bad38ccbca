# shellcheck shell=bash
# Shared by the open-with black-box tests: a temporary drive C, and the
# program run in an 80 x 30 pane of tmux_lib.sh: the 25 rows of its screen,
# and room below for what follows its end.
# Usage: source this file with the build directory as $1.

source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$1"

DRIVE="$WORK/c"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"

# Starts routepik from the drive's root in a fresh pane with the given
# arguments; the pane stays open with the final screen.
start_routepik() {
  open_pane 30 80 "$DRIVE" env -u COMSPEC LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    TERM=screen-256color ROUTEPIK_DRIVES="C=$DRIVE" "$ROUTEPIK" "$@"
}

# A row of the title screen's work area: the frame, then the text from
# column 2, blank-padded to column 79, then the frame.
framed_row() {
  printf '│%-78s│' "$1"
}
