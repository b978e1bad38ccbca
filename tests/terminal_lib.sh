# shellcheck shell=bash
# Shared by the terminal_*.sh tests (and those built on them): routepik in
# a session of its own for each run on the private tmux server of
# tmux_lib.sh, the texts of the usage and help screens, and their colours.
# Sourced with the build directory as $1.

source "$(dirname "${BASH_SOURCE[0]}")/tmux_lib.sh" "$1"

# start NAME ROWS COLS LOCALE TERM [ARGS...]: routepik in a new session,
# from the test's directory. The wrapper keeps the modes before and after,
# the exit status, the process id and the error output (with the shell's own
# report of a signal), then prints DONE where the program left the cursor.
start() {
  local name=$1 rows=$2 cols=$3 locale=$4 term=$5
  shift 5
  run_in_window -e -d "$name" "$rows" "$cols" "$PWD" \
    env LC_ALL="$locale" TERM="$term" "$ROUTEPIK" "$@"
}

# The texts of the screens.
USAGE_TOP="$WORK/usage_top"
cat >"$USAGE_TOP" <<'TEXT'
RoutePICK for XtreeGold(tm), 10/04/93, release v1.1
-------------------------------------------------------------------------------

Usage: [Read the file 'READ.ME' for informations]
       Type ROUTEPIK /CONFIG to install RoutePICK
       type ROUTEPIK /H      to get some help

TEXT
# shellcheck disable=SC2034  # used by the tests that source this file
USAGE_PROMPT="<Press H for immediate help or any other key to exit.>"
HELP="$WORK/help"
cat >"$HELP" <<'TEXT'

-------------------------------------------------------------------------------

        This program uses one of the special abilities of XtreeGold (tm)
(v2.0 to 3.0): the function 'Open'.
This will help experienced users to easily set up this option without
editing the batch files. For example, if you usualy play your Modules
(.MOD files, Amiga musics) with the option 'Open' from XtreeGold(tm), you might
want to have more flexibility (i.e. to have a list of your Modules Players)
to play the music files **whithout** shelling to DOS. Other examples
are given in the intallation section.

First of all, you MUST type ROUTEPIK /CONFIG to correctly install RoutePICK.
A batch file called EXT.BAT will be created. Make a backup of your batch files
in the XtreeGold directory. Then, you will have to copy EXT.BAT to all your
custom batch files in the XtreeGold directory. (not on EXE.BAT, COM.BAT and
BAT.BAT: this may bug XtreeGold.)
Go back to Xtree and try to use the function Open. RoutePICK will be loaded and
then will ask you some questions: you will be able to enter more than one
program if you want. Type VARIABLE in upper case for the options if you want to
enter each time a new parameter for the chosen program. Press 2 times ENTER to
end the program(s) list. For more information about the function 'Open', try to
get some help from XtreeGold manual and/or XtreeGold help. If you have some
troubles to install RoutePICK, read the file READ.ME or contact me.
TEXT

ESC=$'\e'
# Light grey on black, as tmux reports it.
GREY_ON_BLACK="${ESC}[37m${ESC}[40m"

# grey_on_black ROW: the row, as colour_row gives it, is light grey on
# black from its first cell: black background first, no other background,
# no foreground but light grey (or the default on blanks).
grey_on_black() {
  [[ "$1" == "$GREY_ON_BLACK"* || "$1" == "${ESC}[40m"* ]] &&
    [[ "$1" != *"${ESC}[4"[1-9]m* && "$1" != *"${ESC}[3"[0-68]m* &&
       "$1" != *"${ESC}[9"[0-7]m* ]]
}

# shows_notice NAME ROWS COLS: the window shows the notice for a terminal
# of COLS x ROWS, whole, in lines that leave the last column free, and
# nothing else.
shows_notice() {
  local pane joined="" line
  pane=$(tmx capture-pane -p -t "$1:")
  while IFS= read -r line; do
    line=${line%"${line##*[! ]}"}
    [ -n "$line" ] || continue
    [ "${#line}" -lt "$3" ] || return 1
    joined+="${joined:+ }$line"
  done <<<"$pane"
  [ "$joined" = "This program needs a terminal of 80 x 24; this one is $3 x $2. Please enlarge it. Escape quits." ]
}
