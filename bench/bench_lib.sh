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

# The CPU every timed command runs on (taskset -c): BENCH_CPU when set,
# else the one that was idle the longest over one second now, so that a
# run and its floor share one CPU and one share of the machine's load.
bench_cpu() {
  if [ -n "${BENCH_CPU:-}" ]; then
    echo "$BENCH_CPU"
    return
  fi
  python3 - <<'PYTHON'
import time
def idle():
    times = {}
    for line in open("/proc/stat"):
        name, *fields = line.split()
        if name.startswith("cpu") and name[3:].isdigit():
            values = [int(v) for v in fields]
            times[int(name[3:])] = (values[3] + values[4], sum(values))
    return times
before = idle()
time.sleep(1)
after = idle()
print(max(before, key=lambda c: (after[c][0] - before[c][0]) /
          max(1, after[c][1] - before[c][1])))
PYTHON
}

# pinned COMMAND...: runs the command on the bench's CPU (taskset, when
# the machine has it; unpinned otherwise, and said so).
pinned() {
  if command -v taskset >/dev/null; then
    taskset -c "$CPU" "$@"
  else
    "$@"
  fi
}

# Says where the timed commands run, and the machine's load then.
say_pinning() {
  if command -v taskset >/dev/null; then
    echo "pinned to CPU $CPU (taskset -c $CPU), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  else
    echo "not pinned (no taskset), load average $(cut -d' ' -f1-3 /proc/loadavg)"
  fi
}
