#!/bin/bash
# Measures, without asserting, in one run and as ratios to /bin/true timed
# in the same run:
#  - an open request with one entry: the installed ROUTEPIK.EXE started as
#    the hook script starts it, on the stream backend (standard input
#    /dev/null); the entry is taken without a key and NEXT.BAT is written;
#  - the whole road: fm-open FILE runs the extension's copy of the hook
#    script through the interpreter, which starts ROUTEPIK.EXE and then
#    calls NEXT.BAT, which starts the program on the file; and the same road
#    for a file whose host names need short names (with space/my notes.mod,
#    handed to the hook as C:\MUSIC\W~YRO5AF\M~LW8NNG.MOD);
#  - the same road's peers on the same file, each set up to run the same
#    program: `rifle -p 0` (ranger) with a one-rule configuration,
#    `xdg-open` with a desktop entry made the file type's default, and
#    `mimeopen -n` (File::MimeInfo) with the same entry;
#  - the road against its own floor, in a hyperfine run of its own: the
#    road whose entry names the program by its absolute path (/bin/true),
#    next to a parent that starts /bin/true twice with posix_spawn and
#    waits for each (bench/spawn_chain.c, built here with cc), as the road
#    starts three processes;
#  - on Debian's PATH for users (/usr/local/bin:/usr/bin:/bin:/usr/local/games:
#    /usr/games), in a second hyperfine run with a floor of its own: the
#    road of a file whose entry is `true`, the program found in /usr/bin by
#    the interpreter's search, and `routepik-assoc list` and `check` of an
#    install directory of 100 kinds, two entries each, whose programs are
#    found on that PATH.
# The program every road ends in is bench-true, /bin/true under a name of
# its own: a shell builtin would run no program at all. Before anything is
# timed, each road is run once with bench-true recording its arguments, and
# must hand it the file.
# Every hyperfine run is pinned to one CPU (bench_lib.sh: BENCH_CPU, else
# the CPU idlest when the bench starts).
# Missing tools (hyperfine, ranger, xdg-utils, libfile-mimeinfo-perl) are
# installed from Debian as root; otherwise the script says what to install.
# Usage: bench/road_bench.sh BUILD_DIR [RUNS]
set -u
# shellcheck source=bench/bench_lib.sh
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-300}
for program in routepik dosshell fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done

missing=()
command -v cc >/dev/null || missing+=(gcc)
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v rifle >/dev/null || missing+=(ranger)
command -v xdg-open >/dev/null || missing+=(xdg-utils)
command -v mimeopen >/dev/null || missing+=(libfile-mimeinfo-perl)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}"
    (apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}") \
      </dev/null >/dev/null || { echo "apt-get failed" >&2; exit 1; }
  else
    echo "missing: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

WORK=$(mktemp -d)
# The session's runtime directory, as a login makes one: this user's
# alone, on a memory file system (/dev/shm) where there is one.
RUNTIME=$(mktemp -d /dev/shm/routepik-bench.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK" "$RUNTIME"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/XTGOLD" "$DRIVE/music" "$WORK/bin"
printf 'stand-in for the file manager\r\n' >"$DRIVE/XTGOLD/xtg.exe"
FILE="$DRIVE/music/song.mod"
: >"$FILE"
mkdir -p "$DRIVE/music/with space"
SHORT_FILE="$DRIVE/music/with space/my notes.mod"
: >"$SHORT_FILE"

# xdg-open takes desktop entries only where a display is named, as in any
# desktop session (its generic road only looks at the variable), so every
# road runs with one named.
export ROUTEPIK_DRIVES="C=$DRIVE" ROUTEPIK_FMDIR='C:\XTGOLD' ROUTEPIK_PAUSE=0 \
  LC_ALL=C.UTF-8 PATH="$WORK/bin:$PATH" WAYLAND_DISPLAY=bench \
  XDG_DATA_HOME="$WORK/xdg/data" XDG_CONFIG_HOME="$WORK/xdg/config" \
  XDG_RUNTIME_DIR="$RUNTIME"
unset COMSPEC DISPLAY

# The installation, made by the installer itself (keys on standard input);
# the hook script is the file manager's batch file for .mod, and the
# association file holds the one entry.
(cd "$DRIVE" && printf 'x\rC:\\OPENER\ry' | "$BUILD/routepik" /CONFIG >"$WORK/install.out") ||
  { echo "the installer failed" >&2; cat "$WORK/install.out" >&2; exit 1; }
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/MOD.BAT"
printf 'bench-true\020\r\n' >"$DRIVE/OPENER/MOD.DAT"
OPENER="$DRIVE/OPENER/ROUTEPIK.EXE"

# A kind whose entry names its program by an absolute host path, and the
# floor of a road of three processes.
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/ABS.BAT"
printf '%s\020\r\n' "$WORK/bin/bench-true" >"$DRIVE/OPENER/ABS.DAT"
ABS_FILE="$DRIVE/music/song.abs"
: >"$ABS_FILE"
cc -O2 -o "$WORK/spawn-chain" "$(dirname "$0")/spawn_chain.c" ||
  { echo "cannot build bench/spawn_chain.c" >&2; exit 1; }

# A kind whose entry is `true`, looked for on the PATH.
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/TXT.BAT"
printf 'true\020\r\n' >"$DRIVE/OPENER/TXT.DAT"
TRUE_FILE="$DRIVE/music/notes.txt"
: >"$TRUE_FILE"
# 100 kinds of two entries each, in an install directory of their own.
mkdir -p "$DRIVE/KINDS"
programs=(less more cat sed true)
for i in $(seq 0 99); do
  a=${programs[$((i % 5))]} b=${programs[$(((i + 2) % 5))]}
  printf '%s\020\r\n%s\021-x\r\n' "$a" "$b" >"$DRIVE/KINDS/$(printf 'K%02d' "$i").DAT"
done
DEBIAN_PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# The peers' configurations for the same program.
printf 'ext mod = bench-true -- "$@"\n' >"$WORK/rifle.conf"
mkdir -p "$WORK/xdg/data/applications" "$WORK/xdg/config"
printf '[Desktop Entry]\nType=Application\nName=Bench player\nExec=bench-true %%f\nMimeType=audio/x-mod;\n' \
  >"$WORK/xdg/data/applications/bench-player.desktop"
printf '[MIME Cache]\naudio/x-mod=bench-player.desktop;\n' \
  >"$WORK/xdg/data/applications/mimeinfo.cache"
printf '[Default Applications]\naudio/x-mod=bench-player.desktop\n' \
  >"$WORK/xdg/config/mimeapps.list"

NAMES=() COMMANDS=()
add() {
  NAMES+=("$1")
  COMMANDS+=("$2")
}
add "/bin/true FILE (floor)" "/bin/true $FILE"
add "open request, one entry" "$OPENER ' C:\\MUSIC\\SONG.MOD C:\\XTGOLD C:\\OPENER'"
add "fm-open road to bench-true" "$BUILD/fm-open $FILE"
add "fm-open road, short names" "$BUILD/fm-open '$SHORT_FILE'"
add "fm-open road, program by absolute path" "$BUILD/fm-open $ABS_FILE"
add "rifle -p 0" "rifle -c $WORK/rifle.conf -p 0 $FILE"
add "xdg-open" "xdg-open $FILE"
add "mimeopen -n" "mimeopen -n $FILE"

# Each road once with a bench-true that records what it gets: every road
# must reach the program with the file, or its time means nothing.
printf '#!/bin/sh\nfor a in "$@"; do [ "$a" = -- ] || printf "%%s\\n" "$a"; done >>%q\n' \
  "$WORK/ran" >"$WORK/bin/bench-true"
chmod +x "$WORK/bin/bench-true"
cd "$DRIVE/music" || exit 1
for i in "${!COMMANDS[@]}"; do
  [ "$i" -eq 0 ] && continue
  rm -f "$WORK/ran" "$DRIVE/XTGOLD/NEXT.BAT"
  eval "${COMMANDS[$i]}" </dev/null >"$WORK/out" 2>&1
  rc=$?
  if [ "$i" -eq 1 ]; then
    grep -q 'bench-true C:\\MUSIC\\SONG.MOD' "$DRIVE/XTGOLD/NEXT.BAT" 2>/dev/null || {
      echo "${NAMES[$i]}: no NEXT.BAT for bench-true (exit code $rc)" >&2
      cat "$WORK/out" >&2
      exit 1
    }
  else
    want=$FILE
    [ "${NAMES[$i]}" = "fm-open road, short names" ] && want=$SHORT_FILE
    [ "${NAMES[$i]}" = "fm-open road, program by absolute path" ] && want=$ABS_FILE
    require_reached "${NAMES[$i]}" "$want" $rc
  fi
done
ln -sf /bin/true "$WORK/bin/bench-true"
printf '/bin/true\020\r\n' >"$DRIVE/OPENER/ABS.DAT"
# The road against its floor, in a run of its own (the other commands of
# the first run are not part of it).
unset 'NAMES[4]' 'COMMANDS[4]'
NAMES=("${NAMES[@]}") COMMANDS=("${COMMANDS[@]}")
FLOOR_NAMES=("3 processes: a parent posix_spawning /bin/true twice (floor)"
  "fm-open road, program by absolute path (/bin/true)")
FLOOR_COMMANDS=("$WORK/spawn-chain $ABS_FILE" "$BUILD/fm-open $ABS_FILE")

NAMES2=() COMMANDS2=()
add2() {
  NAMES2+=("$1")
  COMMANDS2+=("$2")
}
add2 "/bin/true FILE (floor)" "/bin/true $FILE"
add2 "fm-open road to \`true\` on PATH" "$BUILD/fm-open $TRUE_FILE"
add2 "routepik-assoc list, 100 kinds" "$BUILD/routepik-assoc --dir 'C:\\KINDS' list"
add2 "routepik-assoc check, 100 kinds" "$BUILD/routepik-assoc --dir 'C:\\KINDS' check"
# The same checks: the road must end in `true` with nothing said, and the
# listing must name every kind and find every program.
(
  export PATH=$DEBIAN_PATH
  rm -f "$DRIVE/XTGOLD/NEXT.BAT"
  out=$("$BUILD/fm-open" "$TRUE_FILE" </dev/null 2>&1)
  rc=$?
  if [ $rc -ne 0 ] || [ -n "$out" ] ||
    ! grep -q '^true C:\\MUSIC\\NOTES.TXT' "$DRIVE/XTGOLD/NEXT.BAT"; then
    echo "the road to true failed (exit code $rc): $out" >&2
    exit 1
  fi
  for command in list check; do
    "$BUILD/routepik-assoc" --dir 'C:\KINDS' "$command" </dev/null >"$WORK/$command.out" 2>&1 || {
      echo "routepik-assoc $command failed:" >&2
      cat "$WORK/$command.out" >&2
      exit 1
    }
  done
  [ "$(grep -c '^K[0-9][0-9]' "$WORK/list.out")" -eq 100 ] || {
    echo "routepik-assoc list did not list 100 kinds" >&2
    exit 1
  }
  [ "$(grep -c ': no problems' "$WORK/check.out")" -eq 100 ] || {
    echo "routepik-assoc check found problems:" >&2
    grep -v ': no problems' "$WORK/check.out" | head -3 >&2
    exit 1
  }
) || exit 1

CPU=$(bench_cpu)
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "build: $BUILD ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null)," \
  "routepik $(stat -c %s "$BUILD/routepik") bytes, $(ldd "$BUILD/routepik" 2>/dev/null | grep -c '=>') shared libraries)"
echo "tools: $(hyperfine --version), ranger $(dpkg-query -W -f '${Version}' ranger 2>/dev/null)," \
  "xdg-utils $(dpkg-query -W -f '${Version}' xdg-utils 2>/dev/null)," \
  "File::MimeInfo $(dpkg-query -W -f '${Version}' libfile-mimeinfo-perl 2>/dev/null)"

# run_table JSON GOALS NAME...: the table of one hyperfine run, the first
# command its floor; GOALS gives "index:ratio" pairs.
run_table() {
  python3 - "$@" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
goals = {int(k): float(v) for k, v in (g.split(":") for g in sys.argv[2].split())}
names = sys.argv[3:]
floor = results[0]["mean"]
print(f"hyperfine -N, {len(results[0]['times'])} runs each after 10 warm-up runs")
print()
print("| what | mean | ± | x the floor | goal |")
print("|---|---|---|---|---|")
for i, (name, r) in enumerate(zip(names, results)):
    ratio = r["mean"] / floor
    goal = ""
    if i in goals:
        goal = f"<= {goals[i]:g} x: " + ("met" if ratio <= goals[i] else "not met")
    print(f"| {name} | {r['mean'] * 1e3:.2f} ms | {r['stddev'] * 1e3:.2f} ms "
          f"| {ratio:.2f} | {goal} |")
PYTHON
}

say_pinning
pinned hyperfine -N --warmup 10 --runs "$RUNS" --output=null \
  --export-json "$WORK/times.json" "${COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
  cat "$WORK/hyperfine.log" >&2
  exit 1
}
run_table "$WORK/times.json" "1:2 2:5" "${NAMES[@]}"

echo
echo "The road against its own floor"
say_pinning
pinned hyperfine -N --warmup 20 --runs "$RUNS" --output=null \
  --export-json "$WORK/floor.json" "${FLOOR_COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
  cat "$WORK/hyperfine.log" >&2
  exit 1
}
run_table "$WORK/floor.json" "1:1.2" "${FLOOR_NAMES[@]}"

echo
echo "On Debian's PATH for users: $DEBIAN_PATH"
say_pinning
PATH=$DEBIAN_PATH pinned hyperfine -N --warmup 10 --runs "$RUNS" --output=null \
  --export-json "$WORK/times2.json" "${COMMANDS2[@]}" </dev/null >"$WORK/hyperfine2.log" 2>&1 || {
  cat "$WORK/hyperfine2.log" >&2
  exit 1
}
run_table "$WORK/times2.json" "1:5 2:200" "${NAMES2[@]}"
