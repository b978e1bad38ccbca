#!/bin/bash
# Measures, without asserting, the wall time of a whole open request on the
# stream backend (standard input /dev/null, standard output a file): the
# association file holds one program, so routepik takes it without a key and
# writes NEXT.BAT. In the same run, side by side:
#  - /bin/true, the floor of starting any process;
#  - ranger's `rifle -l FILE`, with a one-rule configuration like our
#    one-line association file, and with ranger's stock configuration;
#  - `mimeopen --no-ask FILE` (File::MimeInfo), whose default application
#    for the file's type is /bin/true, and `mimetype FILE`, its lookup alone.
# A tool that is not installed is left out and named. Uses hyperfine when
# it is there (BENCH_NO_HYPERFINE=1 forces the other way), otherwise a
# loop timed with date +%s%N.
# Usage: bench/open_bench.sh BUILD_DIR [RUNS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-200}
ROUTEPIK="$BUILD/routepik"
[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"
printf 'PLAY.EXE\020/V\r\n' >"$DRIVE/UTIL/MOD.DAT"
TARGET="$DRIVE/MUSIC/SONG.MOD"

# The same one program for the other tools.
printf 'ext mod = true -- "$@"\n' >"$WORK/rifle.conf"
mkdir -p "$WORK/xdg/data/applications" "$WORK/xdg/config"
printf '[Desktop Entry]\nType=Application\nName=Bench player\nExec=true %%f\nMimeType=audio/x-mod;\n' \
  >"$WORK/xdg/data/applications/bench-player.desktop"
printf '[MIME Cache]\naudio/x-mod=bench-player.desktop;\n' \
  >"$WORK/xdg/data/applications/mimeinfo.cache"
printf '[Default Applications]\naudio/x-mod=bench-player.desktop\n' \
  >"$WORK/xdg/config/mimeapps.list"

cd "$DRIVE" || exit 1
export ROUTEPIK_DRIVES="C=$DRIVE" XDG_DATA_HOME="$WORK/xdg/data" \
  XDG_CONFIG_HOME="$WORK/xdg/config" LC_ALL=C.UTF-8
unset COMSPEC

# The open request must do its work, or its time means nothing.
rm -f XTG/NEXT.BAT
"$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL' </dev/null >"$WORK/screen"
rc=$?
if [ $rc -ne 0 ] || ! grep -q 'PLAY.EXE C:\\MUSIC\\SONG.MOD /V' XTG/NEXT.BAT; then
  echo "the open request did not write NEXT.BAT (exit code $rc)" >&2
  exit 1
fi

# Peak resident memory of the same open request, whole process.
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f %M -o "$WORK/peak" \
    "$ROUTEPIK" 'C:\MUSIC\SONG.MOD' 'C:\XTG' 'C:\UTIL' </dev/null >"$WORK/screen"
  PEAK="peak resident memory of the open request: $(tail -n 1 "$WORK/peak") KiB (goal < 4096 KiB)"
else
  PEAK="peak resident memory not measured: GNU time is missing (apt-get install time)"
fi

NAMES=() COMMANDS=()
add() {
  NAMES+=("$1")
  COMMANDS+=("$2")
}
add "/bin/true (floor)" "/bin/true"
add "routepik open request" "$ROUTEPIK 'C:\\MUSIC\\SONG.MOD' 'C:\\XTG' 'C:\\UTIL'"
MISSING=""
if command -v rifle >/dev/null; then
  add "rifle -l, one rule" "rifle -c $WORK/rifle.conf -l $TARGET"
  add "rifle -l, stock rules" "rifle -l $TARGET"
else
  MISSING="$MISSING rifle (apt-get install ranger)"
fi
if command -v mimeopen >/dev/null; then
  add "mimeopen --no-ask" "mimeopen --no-ask $TARGET"
  add "mimetype" "mimetype $TARGET"
else
  MISSING="$MISSING mimeopen/mimetype (apt-get install libfile-mimeinfo-perl)"
fi

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
[ -n "$MISSING" ] && echo "not installed, left out:$MISSING"
echo "$PEAK"

if [ -z "${BENCH_NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs "$RUNS" --output="$WORK/out" \
    --export-json "$WORK/times.json" "${COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
    cat "$WORK/hyperfine.log" >&2
    exit 1
  }
  python3 - "$WORK/times.json" "${NAMES[@]}" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
names = sys.argv[2:]
ours = results[1]["mean"]
floor = results[0]["mean"]
print(f"hyperfine, {len(results[0]['times'])} runs each")
print(f"{'command':24} {'mean':>10} {'stddev':>9} {'x routepik':>11} {'x /bin/true':>12}")
for name, r in zip(names, results):
    print(f"{name:24} {r['mean'] * 1e3:8.2f}ms {r['stddev'] * 1e3:7.2f}ms "
          f"{r['mean'] / ours:11.2f} {r['mean'] / floor:12.2f}")
PYTHON
else
  echo "without hyperfine (apt-get install hyperfine): a loop timed with date, $RUNS runs each"
  printf '%-24s %10s %11s %12s\n' command mean 'x routepik' 'x /bin/true'
  means=()
  for i in "${!COMMANDS[@]}"; do
    read -r -a words <<<"${COMMANDS[$i]//\'/}"
    start=$(date +%s%N)
    for _ in $(seq "$RUNS"); do
      "${words[@]}" </dev/null >"$WORK/out" 2>&1
    done
    end=$(date +%s%N)
    means+=($(((end - start) / RUNS)))
  done
  for i in "${!NAMES[@]}"; do
    awk -v n="${NAMES[$i]}" -v m="${means[$i]}" -v o="${means[1]}" -v f="${means[0]}" \
      'BEGIN { printf "%-24s %8.2fms %11.2f %12.2f\n", n, m / 1e6, m / o, m / f }'
  done
fi
