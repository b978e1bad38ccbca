# Shared by the benches that time a road ending in bench-true: sourced,
# with WORK set to the bench's work directory.

# After one run of road NAME that ended with exit code RC, with its output
# in $WORK/out: returns when the recording bench-true was handed exactly
# WANT ($WORK/ran), and otherwise says what it got and ends the bench, for a
# road that misses the file times nothing worth a figure.
require_reached() {
  local name=$1 want=$2 rc=$3
  [ "$(cat "$WORK/ran" 2>/dev/null)" = "$want" ] && return 0
  echo "$name: bench-true did not get the file (exit code $rc):" \
    "$(cat "$WORK/ran" 2>/dev/null)" >&2
  cat "$WORK/out" >&2
  exit 1
}
