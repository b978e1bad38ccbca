#!/bin/bash
# Every recipe of the README, read out of README.md as a user pastes it and
# run as written in bash, in the order of the README, by a user "ann" with
# a home of her own (readme_lib.sh): the quick start's routepik-assoc init,
# the manual road from the installer to the three file managers' rules,
# and the uninstalling, after which her home holds nothing of routepik's.
# Every shell block stands flush left, outside list items. The rules are
# used in the file managers by road_file_managers.sh; skipped (77) where mc,
# ranger or lf is missing (make deps installs them).
source "$(dirname "$0")/road_lib.sh" "$1"
source "$(dirname "$0")/readme_lib.sh"

missing=""
for manager in mc ranger lf; do
  command -v "$manager" >/dev/null || missing="$missing $manager"
done
[ -z "$missing" ] || { echo "skipped: not installed:$missing (make deps installs them)"; exit 77; }

recipes=$(readme_blocks "" recipe)
[ -n "$recipes" ] || fail "no recipes in README.md"
for section in "Quick start" "The manual road" "Uninstalling"; do
  [ -n "$(readme_blocks "$section")" ] || fail "no recipe in the section \"$section\""
done
for n in $recipes; do
  run_block "$n"
done

# After the uninstalling, nothing of routepik's in ann's home: no directory
# of its, no rule that names fm-open (files the file managers made
# themselves stay).
for dir in OPENER xtgold .local/share/routepik .config/routepik; do
  [ ! -e "$ANN/$dir" ] || fail "left after the uninstalling: ~/$dir"
done
left=$(grep -rlI -e fm-open -e routepik "$ANN" 2>/dev/null | sed "s|^$ANN/|~/|")
[ -z "$left" ] || fail "left after the uninstalling, naming routepik: $left"
report
