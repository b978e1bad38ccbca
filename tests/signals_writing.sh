#!/bin/bash
# A signal that arrives while a file is being written: the launch script,
# an association file and the hook script are each held by a tracer (as a
# slow disk would hold them), and the program is sent a signal while the
# new data stands in its hidden temporary file. The temporary is removed,
# the old file (or none) stays, the terminal's modes come back and the
# exit status is the signal's. Skipped where strace cannot trace.
source "$(dirname "$0")/signals_lib.sh" "$1"

command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 77; }
strace -qq -o /dev/null true 2>/dev/null ||
  { echo "strace cannot trace here: skipped"; exit 77; }

# Ends each dialog with the keys that make it write its file (the teaching
# dialog with signals_lib.sh's finish_teaching).
finish_chooser() { send "$1" b; }
finish_installer() {
  send "$1" Enter
  wait_text "$1" 'where you want to install RoutePICK.' || return
  type_text "$1" 'C:\OPENER'
  send "$1" Enter
  wait_text "$1" 'Are these settings OK?' || return
  send "$1" y
}

# The files that are synced are held at their sync: the tracer starts the
# program as its child and holds the Nth sync of the run (the installer
# syncs its copy of the program first). The launch script is not synced:
# its temporary is held at its close by a tracer that runs beside the
# program, which keeps the process id the temporary's name is made of.
hold_at_sync() {
  RUN_PREFIX=(strace -qq -f -o /dev/null -e trace=fsync
              -e "inject=fsync:delay_enter=5s:when=$1")
  program_of() {
    local tracer
    tracer=$(pid_of "$1")
    cat "/proc/$tracer/task/$tracer/children"
  }
}
hold_at_close() {
  # shellcheck disable=SC2016  # expanded by the program's own shell
  RUN_PREFIX=(sh -c 'dir=$1; shift; exec strace -qq -D -o /dev/null \
    -P "$dir/.routepik-$$-1.tmp" -e trace=close \
    -e inject=close:delay_enter=5s "$@"' sh "$1")
  program_of() { pid_of "$1"; }
}

# screen, signal, status, how it is held, the directory written to, and
# the file it writes
CASES=(
  "chooser TERM 143 close XTG NEXT.BAT"
  "teaching HUP 129 sync:1 UTIL S3M.DAT"
  "installer INT 130 sync:2 OPENER EXT.BAT"
)
for case in "${CASES[@]}"; do
  read -r screen sig status hold dir file <<<"$case"
  name="${screen}_$sig"
  if [ "$hold" = close ]; then
    hold_at_close "$(realpath -m "$(drive_of "$name")/$dir")"
  else
    hold_at_sync "${hold#sync:}"
  fi
  "reach_$screen" "$name" 30 80 || continue
  drive=$(drive_of "$name")
  old=$(cat "$drive/$dir/$file" 2>/dev/null)
  "finish_$screen" "$name" || continue
  wait_until "[ -n \"\$(find '$drive/$dir' -name '.routepik-*.tmp' 2>/dev/null)\" ]" ||
    { fail "$name: no temporary file was seen"; continue; }
  program=$(program_of "$name")
  # shellcheck disable=SC2086  # one process id a word
  kill -s "$sig" $program
  finished "$name" "$status"
  # (An association file's lock file stays beside it for good.)
  leftovers=$(find "$drive" -name '.*' ! -name . ! -name '.*.DAT.lock' | tr '\n' ' ')
  [ -z "$leftovers" ] || fail "$name: files left behind: $leftovers"
  if [ -n "$old" ]; then
    [ "$(cat "$drive/$dir/$file")" = "$old" ] || fail "$name: the old $file changed"
  else
    [ ! -e "$drive/$dir/$file" ] || fail "$name: a $file was written"
  fi
  tmx kill-session -t "$name"
done

report
