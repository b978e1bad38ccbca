#!/bin/bash
# Ends that used to leave an earlier open's launch script for the hook
# script to run again, or the terminal raw, or a temporary file:
# - a terminal that cannot be used (TERM unset, dumb, unknown): exit 1,
#   and the NEXT.BAT of the file-manager directory is gone;
# - a launch script past the file size limit (ulimit -f 1): SIGXFSZ is
#   ignored, the write fails as "Disk full" and the error exit runs: exit
#   0, the modes given back, no temporary, no NEXT.BAT;
# - the final screen written to a full device or a closed pipe: exit 255,
#   a one-line reason for the full device and none for the pipe.
source "$(dirname "$0")/signals_lib.sh" "$1"

for term in unset dumb no-such-terminal; do
  name="term_$term"
  if [ "$term" = unset ]; then RUN_PREFIX=(env -u TERM); else RUN_PREFIX=(env TERM="$term"); fi
  start_in "$name" 30 80 . 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL'
  ends_with "$name" 1
  [ ! -e "$(drive_of "$name")/XTG/NEXT.BAT" ] ||
    fail "$name: the earlier launch script is left for the hook"
done

# One entry whose launch command is longer than the 1024 bytes allowed.
name=file_size_limit
mkdir -p "$(drive_of "$name")/LONG"
printf 'C:\\%s.EXE\020\r\n' "$(printf 'P%.0s' $(seq 1100))" \
  >"$(drive_of "$name")/LONG/MOD.DAT"
printf 'C:\\VIEW.EXE\020\r\n' >>"$(drive_of "$name")/LONG/MOD.DAT"
RUN_PREFIX=(bash -c 'ulimit -f 1; exec "$@"' bash)
start_in "$name" 30 80 . 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\LONG'
if wait_text "$name" 'Please, choose the program [A to B]'; then
  send "$name" a
  finished "$name" 0
  wait_text "$name" 'Error in the command line'
  drive=$(drive_of "$name")
  leftovers=$(find "$drive" -name '.*' ! -name . | tr '\n' ' ')
  [ -z "$leftovers" ] || fail "$name: files left behind: $leftovers"
  [ ! -e "$drive/XTG/NEXT.BAT" ] || fail "$name: a launch script is left"
fi
RUN_PREFIX=()

# The stream display's final screen.
if [ -c /dev/full ]; then
  status=0
  "$ROUTEPIK" /H </dev/null >/dev/full 2>"$WORK/full_err" || status=$?
  [ "$status" = 255 ] || fail "/dev/full: exit status $status, expected 255"
  [ "$(wc -l <"$WORK/full_err")" = 1 ] && grep -q '^routepik: ' "$WORK/full_err" ||
    fail "/dev/full: not one line of reason: $(cat "$WORK/full_err")"
fi
# A reader that has gone before anything was written: a pipe whose read
# end is closed, the program's SIGPIPE at its default.
read -r status err_bytes < <(python3 - "$ROUTEPIK" <<'PY'
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
p = subprocess.run([sys.argv[1], "/H"], stdin=subprocess.DEVNULL, stdout=w,
                   stderr=subprocess.PIPE)
print(p.returncode, len(p.stderr))
PY
)
[ "$status" = 255 ] || fail "closed pipe: exit status $status, expected 255"
[ "$err_bytes" = 0 ] || fail "closed pipe: a reason was shown"

report
