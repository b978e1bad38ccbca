#!/bin/bash
# A terminal that cannot be addressed: one line on the error output, exit
# status 1, nothing drawn and the modes untouched.
source "$(dirname "$0")/terminal_lib.sh" "$1"

for term in dumb no-such-terminal-type ""; do
  name="term_${term:-unset}"
  start "$name" 30 80 C.UTF-8 "$term"
  finished "$name" 1
  err="$WORK/$name/stderr"
  [ "$(wc -l <"$err")" -eq 1 ] && grep -q '^routepik: .*TERM' "$err" ||
    fail "$name: error output is not one line naming TERM: $(cat "$err")"
  [ "$(rows_of "$name" 1 1)" = "DONE" ] || fail "$name: something was drawn"
done

report
