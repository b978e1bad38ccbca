#!/bin/bash
# Measures, without asserting: `routepik-assoc init --fm mc --fm ranger
# --fm lf` from an empty home on this machine's own MIME data, mailcap and
# desktop entries (a first run, which writes everything; a second, which
# finds everything in place; and init --undo), each the median of RUNS
# runs in wall-clock milliseconds, and how many kinds the first run seeds;
# then the first run with 322 and with 1,000 synthetic kinds (MIME data
# and a mailcap of the bench's own, no desktop entries), and the ratio of
# the two, which is about 3.1 where init's cost grows with the number of
# kinds and no faster.
# Each first run has a home of its own, made before the timing starts and
# removed only after all runs: a file system that has just removed many
# files takes longer to make new ones, which a first run on a user's
# machine does not meet.
# Usage: bench/init_bench.sh BUILD_DIR [RUNS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-11}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

milliseconds() {
  local start end
  start=$(date +%s%N)
  env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR -u XDG_CONFIG_HOME \
    -u XDG_DATA_HOME -u XDG_DATA_DIRS -u MAILCAPS HOME="$HOME_DIR" \
    PATH="$BUILD:$PATH" "${SYNTHETIC[@]}" \
    "$BUILD/routepik-assoc" "$@" >"$WORK/out" 2>&1 ||
    { echo "routepik-assoc $* failed:" >&2; cat "$WORK/out" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
seeded() { sed -n 's/^Kinds seeded .*(\([0-9]*\)):$/\1/p' "$WORK/out"; }

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
SYNTHETIC=()
: >"$WORK/first"; : >"$WORK/again"; : >"$WORK/undo"
for i in $(seq "$RUNS"); do mkdir -p "$WORK/home$i"; done
for i in $(seq "$RUNS"); do
  HOME_DIR="$WORK/home$i"
  milliseconds init --fm mc --fm ranger --fm lf >>"$WORK/first"
  kinds=$(seeded)
  milliseconds init --fm mc --fm ranger --fm lf >>"$WORK/again"
  grep -q "Nothing to change" "$WORK/out" || { echo "the second init changed something" >&2; exit 1; }
  milliseconds init --undo >>"$WORK/undo"
done
echo "init, first run:   $(median <"$WORK/first") ms ($kinds kinds seeded)"
echo "init, second run:  $(median <"$WORK/again") ms"
echo "init --undo:       $(median <"$WORK/undo") ms"

# synthetic COUNT: the MIME data (globs2 in XDG_DATA_HOME) and mailcap of
# COUNT kinds, each of one extension whose program is cat, in $WORK/synthCOUNT.
synthetic() {
  python3 - "$WORK/synth$1" "$1" <<'PYTHON'
import itertools, os, string, sys
root, count = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(root, "mime"))
os.makedirs(os.path.join(root, "share"))
names = itertools.product(string.ascii_lowercase, repeat=3)
with open(os.path.join(root, "mime", "globs2"), "w") as globs, \
     open(os.path.join(root, "mailcap"), "w") as mailcap:
    for i, name in zip(range(count), names):
        globs.write(f"50:application/x-bench-kind{i}:*.q{''.join(name)}\n")
        mailcap.write(f"application/x-bench-kind{i}; cat %s\n")
PYTHON
}
declare -A FIRST
for count in 322 1000; do
  synthetic "$count"
  : >"$WORK/synthetic"
  for i in $(seq "$RUNS"); do
    mkdir -p "$WORK/s$count-$i/data"
    cp -r "$WORK/synth$count/mime" "$WORK/s$count-$i/data/"
  done
  for i in $(seq "$RUNS"); do
    HOME_DIR="$WORK/s$count-$i"
    SYNTHETIC=(XDG_DATA_HOME="$WORK/s$count-$i/data"
      XDG_DATA_DIRS="$WORK/synth$count/share" MAILCAPS="$WORK/synth$count/mailcap")
    milliseconds init --fm mc --fm ranger --fm lf >>"$WORK/synthetic"
    [ "$(seeded)" = "$count" ] || { echo "not $count kinds seeded:" >&2; cat "$WORK/out" >&2; exit 1; }
  done
  FIRST[$count]=$(median <"$WORK/synthetic")
  echo "init, first run, $count synthetic kinds: ${FIRST[$count]} ms"
done
python3 -c "import sys; a, b = map(int, sys.argv[1:]); r = b / max(a, 1); print(f'1000 kinds against 322: {r:.2f} x (goal: at most 3.5 x: {\"met\" if r <= 3.5 else \"not met\"})')" \
  "${FIRST[322]}" "${FIRST[1000]}"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
