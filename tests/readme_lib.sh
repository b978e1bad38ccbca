# shellcheck shell=bash
# The README's shell blocks for the tests that follow it: read out of
# README.md by readme_blocks.py into $WORK/blocks (checked to stand flush
# left, outside list items), and run as a user pastes them, in bash, in the
# home directory of the user "ann" that the README's paths are written for:
# $DRIVE/home/ann, drive C: being $DRIVE, so that C:\HOME\ANN\XTGOLD is
# ~/xtgold with nothing in the blocks changed. The build's programs come
# first on PATH.
# Needs WORK, DRIVE, BUILD and fail (tmux_lib.sh, road_lib.sh).

README="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/README.md"
ANN="$DRIVE/home/ann"
mkdir -p "$ANN"
python3 "$(dirname "${BASH_SOURCE[0]}")/readme_blocks.py" "$README" "$WORK/blocks" ||
  fail "README.md: shell blocks that cannot be pasted as they stand"

# The environment of ann's shell: no variable of routepik's set, her
# configuration under her home.
ANN_ENV=(env -u COMSPEC -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR -u ROUTEPIK_FALLBACK
         -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME
         HOME="$ANN" USER=ann LOGNAME=ann SHELL=/bin/bash LANG=C.UTF-8
         ROUTEPIK_DRIVES="C=$DRIVE" PATH="$BUILD:$PATH")

# The keys the README tells ann to type at the installer: any key at the
# first screen, Backspace over the field's start text C:\XTGOLD, her
# file-manager directory, her install directory, Y.
INSTALLER_KEYS='x\177\177\177\177\177\177\177\177\177C:\\HOME\\ANN\\XTGOLD\rC:\\HOME\\ANN\\OPENER\ry'

# readme_blocks SECTION [KIND]: the numbers of the section's blocks (every
# section when SECTION is empty), of one kind, in their order.
readme_blocks() {
  awk -F '\t' -v section="$1" -v kind="${2:-recipe}" \
    '(section == "" || $4 == section) && $2 == kind { print $1 }' "$WORK/blocks/index"
}

# run_block NUMBER: runs the block as written in bash from ann's home; the
# installer gets its keys on standard input. Its output goes to
# $WORK/blocks/NUMBER.out; 1 (and a failure said) when it fails.
run_block() {
  local block="$WORK/blocks/$1.sh" keys=""
  grep -q 'routepik /CONFIG' "$block" && keys=$INSTALLER_KEYS
  # shellcheck disable=SC2059  # the keys hold printf's escapes
  if ! (cd "$ANN" && printf "$keys" | "${ANN_ENV[@]}" bash -e "$block") \
         >"$WORK/blocks/$1.out" 2>&1; then
    fail "the README's block at line $(awk -F '\t' -v n="$1" '$1 == n { print $3 }' \
      "$WORK/blocks/index") failed: $(tail -5 "$WORK/blocks/$1.out")"
    return 1
  fi
}
