#!/bin/bash
# Measures, without asserting, the wall time of the whole road of an open
# from a file manager: fm-open -> the hook script TXT.BAT -> ROUTEPIK.EXE
# (one program registered, so it is taken without a key) -> NEXT.BAT ->
# /bin/true. Side by side in the same run: /bin/true alone (the floor of
# starting a process), routepik's open request alone, and the road for a
# file whose host names need short names (with space/my notes.txt).
# Uses hyperfine when it is there, otherwise a loop timed with date +%s%N.
# Usage: bench/road_bench.sh BUILD_DIR [RUNS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-200}
for program in routepik fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/DOCS/with space" "$DRIVE/XTG" "$DRIVE/OPENER"
: >"$DRIVE/DOCS/a.txt"
: >"$DRIVE/DOCS/with space/my notes.txt"
cp "$BUILD/routepik" "$DRIVE/OPENER/ROUTEPIK.EXE"
printf '@ECHO OFF\r\nC:\\OPENER\\routepik.exe %%1 C:\\XTG C:\\OPENER\r\ncall C:\\XTG\\next.bat\r\n' \
  >"$DRIVE/XTG/TXT.BAT"
printf '/bin/true\022\r\n' >"$DRIVE/OPENER/TXT.DAT"
cd "$DRIVE" || exit 1
export ROUTEPIK_DRIVES="C=$DRIVE" ROUTEPIK_FMDIR='C:\XTG' LC_ALL=C.UTF-8
unset COMSPEC ROUTEPIK_FALLBACK

# The road must do its work, or its time means nothing.
for f in DOCS/a.txt "DOCS/with space/my notes.txt"; do
  rm -f XTG/NEXT.BAT
  "$BUILD/fm-open" "$f" </dev/null >"$WORK/out" 2>&1
  rc=$?
  if [ $rc -ne 0 ] || ! grep -q '^/bin/true C:\\DOCS\\' XTG/NEXT.BAT; then
    echo "the road did not run /bin/true for $f (exit code $rc):" >&2
    cat "$WORK/out" >&2
    exit 1
  fi
done

NAMES=("/bin/true (floor)" "routepik open request" "whole road, a.txt"
       "whole road, short names")
COMMANDS=("/bin/true"
          "$BUILD/routepik 'C:\\DOCS\\A.TXT' 'C:\\XTG' 'C:\\OPENER'"
          "$BUILD/fm-open DOCS/a.txt"
          "$BUILD/fm-open 'DOCS/with space/my notes.txt'")

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
means=()
if [ -z "${BENCH_NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs "$RUNS" --export-json "$WORK/times.json" \
    "${COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
    cat "$WORK/hyperfine.log" >&2
    exit 1
  }
  mapfile -t means < <(python3 -c 'import json,sys
for r in json.load(open(sys.argv[1]))["results"]: print(int(r["mean"] * 1e9))' "$WORK/times.json")
  echo "hyperfine, $RUNS runs each"
else
  echo "a loop timed with date, $RUNS runs each"
  run() {  # index
    case $1 in
      0) /bin/true ;;
      1) "$BUILD/routepik" 'C:\DOCS\A.TXT' 'C:\XTG' 'C:\OPENER' ;;
      2) "$BUILD/fm-open" DOCS/a.txt ;;
      3) "$BUILD/fm-open" "DOCS/with space/my notes.txt" ;;
    esac
  }
  for i in "${!COMMANDS[@]}"; do
    for _ in 1 2 3 4 5; do run "$i" </dev/null >/dev/null 2>&1; done
    start=$(date +%s%N)
    for _ in $(seq "$RUNS"); do run "$i" </dev/null >/dev/null 2>&1; done
    end=$(date +%s%N)
    means+=($(((end - start) / RUNS)))
  done
fi
printf '%-26s %10s %12s\n' command mean 'x /bin/true'
for i in "${!NAMES[@]}"; do
  awk -v n="${NAMES[$i]}" -v m="${means[$i]}" -v f="${means[0]}" \
    'BEGIN { printf "%-26s %8.2fms %12.2f\n", n, m / 1e6, m / f }'
done
