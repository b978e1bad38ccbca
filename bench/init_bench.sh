#!/bin/bash
# Measures, without asserting: `routepik-assoc init --fm mc --fm ranger
# --fm lf` from an empty home on this machine's own MIME data, mailcap and
# desktop entries (a first run, which writes everything; a second, which
# finds everything in place; and init --undo), each the median of RUNS
# runs in wall-clock milliseconds, and how many kinds the first run seeds.
# Usage: bench/init_bench.sh BUILD_DIR [RUNS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-11}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

run() {
  env -u ROUTEPIK_DRIVES -u ROUTEPIK_FMDIR -u ROUTEPIK_INSTDIR -u XDG_CONFIG_HOME \
    -u XDG_DATA_HOME HOME="$WORK/home" PATH="$BUILD:$PATH" \
    "$BUILD/routepik-assoc" "$@"
}
milliseconds() {
  local start end
  start=$(date +%s%N)
  run "$@" > "$WORK/out" 2>&1 || { echo "routepik-assoc $* failed:" >&2; cat "$WORK/out" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: > "$WORK/first"; : > "$WORK/again"; : > "$WORK/undo"
for _ in $(seq "$RUNS"); do
  rm -rf "$WORK/home" && mkdir "$WORK/home"
  milliseconds init --fm mc --fm ranger --fm lf >> "$WORK/first"
  kinds=$(sed -n 's/^Kinds seeded .*(\([0-9]*\)):$/\1/p' "$WORK/out")
  milliseconds init --fm mc --fm ranger --fm lf >> "$WORK/again"
  grep -q "Nothing to change" "$WORK/out" || { echo "the second init changed something" >&2; exit 1; }
  milliseconds init --undo >> "$WORK/undo"
done
echo "init, first run:   $(median < "$WORK/first") ms ($kinds kinds seeded)"
echo "init, second run:  $(median < "$WORK/again") ms"
echo "init --undo:       $(median < "$WORK/undo") ms"
