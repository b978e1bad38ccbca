#!/bin/bash
# Measures, without asserting, what the size of the clicked file's
# directory costs the whole road (fm-open FILE -> the extension's hook
# script -> ROUTEPIK.EXE -> NEXT.BAT -> the program), in one run and as
# ratios to /bin/true timed in the same run:
#  - directories of names that share a basis and need short names
#    ("track 000001.mod", ...), clicking one of them and clicking an
#    ordinary song.mod among them;
#  - directories of ordinary lower-case names ("track000001.mod", ...),
#    clicking song.mod;
# each with the user and system CPU time of the road (all its processes),
# its peak memory (GNU time's maximum resident set size, the largest of its
# processes) and how often the road lists the clicked file's directory, in
# how many processes (strace).
# The program the road ends in is bench-true, /bin/true under a name of its
# own. Before anything is timed, each road is run once with bench-true
# recording its arguments, and must hand it the file.
# Needs hyperfine, GNU time and strace (Debian: hyperfine time strace).
# Usage: bench/directory_bench.sh BUILD_DIR [RUNS]
set -u
# shellcheck source=bench/bench_lib.sh
. "$(dirname "$0")/bench_lib.sh"
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-30}
for program in routepik dosshell fm-open; do
  [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program" >&2; exit 1; }
done
for tool in hyperfine /usr/bin/time strace python3; do
  command -v "$tool" >/dev/null ||
    { echo "needs $tool: apt-get install hyperfine time strace python3" >&2; exit 1; }
done

WORK=$(mktemp -d)
# The session's runtime directory, as a login makes one: this user's
# alone, on a memory file system (/dev/shm) where there is one.
RUNTIME=$(mktemp -d /dev/shm/routepik-bench.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK" "$RUNTIME"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/XTGOLD" "$WORK/bin"
printf 'stand-in for the file manager\r\n' >"$DRIVE/XTGOLD/xtg.exe"

export ROUTEPIK_DRIVES="C=$DRIVE" ROUTEPIK_FMDIR='C:\XTGOLD' ROUTEPIK_PAUSE=0 \
  LC_ALL=C.UTF-8 PATH="$WORK/bin:$PATH" XDG_RUNTIME_DIR="$RUNTIME"
unset COMSPEC

# The installation, made by the installer itself; the hook script is the
# file manager's batch file for .mod, and the association file holds the
# one entry.
(cd "$DRIVE" && printf 'x\rC:\\OPENER\ry' | "$BUILD/routepik" /CONFIG >"$WORK/install.out") ||
  { echo "the installer failed" >&2; cat "$WORK/install.out" >&2; exit 1; }
cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/MOD.BAT"
printf 'bench-true\020\r\n' >"$DRIVE/OPENER/MOD.DAT"

# fill DIR COUNT FORMAT: COUNT empty files named by FORMAT % number, and
# song.mod.
fill() {
  mkdir -p "$1"
  python3 - "$1" "$2" "$3" <<'PYTHON'
import os, sys
directory, count, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for i in range(1, count + 1):
    open(os.path.join(directory, form % i), "w").close()
open(os.path.join(directory, "song.mod"), "w").close()
PYTHON
}

NAMES=() FILES=()
add() {  # what file
  NAMES+=("$1")
  FILES+=("$2")
}
fill "$DRIVE/alone" 0 'x%d'
add "song.mod alone" "$DRIVE/alone/song.mod"
for count in 1000 10000 100000; do
  fill "$DRIVE/similar$count" "$count" 'track %06d.mod'
  fill "$DRIVE/ordinary$count" "$count" 'track%06d.mod'
  middle=$(printf 'track %06d.mod' $((count / 2)))
  add "song.mod among $count names sharing a basis" "$DRIVE/similar$count/song.mod"
  add "'$middle' among $count names sharing a basis" "$DRIVE/similar$count/$middle"
  add "song.mod among $count ordinary names" "$DRIVE/ordinary$count/song.mod"
done

# Each road once with a bench-true that records what it gets.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >%q\n' "$WORK/ran" >"$WORK/bin/bench-true"
chmod +x "$WORK/bin/bench-true"
for i in "${!FILES[@]}"; do
  rm -f "$WORK/ran"
  (cd "$(dirname "${FILES[$i]}")" && "$BUILD/fm-open" "$(basename "${FILES[$i]}")") \
    </dev/null >"$WORK/out" 2>&1
  require_reached "${NAMES[$i]}" "${FILES[$i]}" $?
done
ln -sf /bin/true "$WORK/bin/bench-true"

# Peak memory and the listings of the clicked file's directory, each road
# once more.
PEAKS=() LISTINGS=()
for i in "${!FILES[@]}"; do
  dir=$(dirname "${FILES[$i]}")
  /usr/bin/time -f %M -o "$WORK/peak" "$BUILD/fm-open" "${FILES[$i]}" </dev/null >/dev/null 2>&1
  PEAKS+=("$(tail -1 "$WORK/peak")")
  strace -f -qq -e trace=openat -o "$WORK/strace" "$BUILD/fm-open" "${FILES[$i]}" \
    </dev/null >/dev/null 2>&1
  opened=$(grep -F "\"$dir\"" "$WORK/strace" | grep O_DIRECTORY)
  LISTINGS+=("$(printf '%s\n' "$opened" | grep -c . ) in $(printf '%s\n' "$opened" |
    awk 'NF { print $1 }' | sort -u | grep -c .) processes")
done

COMMANDS=("/bin/true ${FILES[0]}")
for file in "${FILES[@]}"; do
  COMMANDS+=("$BUILD/fm-open '$file'")
done

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "build: $BUILD ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null))"
echo "file system of the drive: $(df -T "$DRIVE" | awk 'NR == 2 { print $2 }')"

hyperfine -N --warmup 3 --runs "$RUNS" --output=null \
  --export-json "$WORK/times.json" "${COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
  cat "$WORK/hyperfine.log" >&2
  exit 1
}
python3 - "$WORK/times.json" "${#NAMES[@]}" "${NAMES[@]}" "${PEAKS[@]}" "${LISTINGS[@]}" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
n = int(sys.argv[2])
names = sys.argv[3:3 + n]
peaks = sys.argv[3 + n:3 + 2 * n]
listings = sys.argv[3 + 2 * n:3 + 3 * n]
floor = results[0]["mean"]
# Goals: (time ratio, peak KiB) by the row's name.
goals = {
    "song.mod among 10000 names sharing a basis": (50, None),
    "'track 005000.mod' among 10000 names sharing a basis": (50, None),
    "song.mod among 100000 ordinary names": (200, 16 * 1024),
}
print(f"hyperfine -N, {len(results[0]['times'])} runs each after 3 warm-up runs;"
      f" the floor, /bin/true, {floor * 1e3:.2f} ms")
print()
print("| the road for | mean | ± | x /bin/true | user | system | peak memory | lists its directory | goal |")
print("|---|---|---|---|---|---|---|---|---|")
for name, r, peak, listed in zip(names, results[1:], peaks, listings):
    ratio = r["mean"] / floor
    goal = ""
    if name in goals:
        most, most_kib = goals[name]
        met = ratio <= most and (most_kib is None or int(peak) <= most_kib)
        goal = f"<= {most} x" + (f", <= {most_kib // 1024} MB" if most_kib else "")
        goal += ": " + ("met" if met else "not met")
    print(f"| {name} | {r['mean'] * 1e3:.2f} ms | {r['stddev'] * 1e3:.2f} ms "
          f"| {ratio:.2f} | {r['user'] * 1e3:.2f} ms | {r['system'] * 1e3:.2f} ms "
          f"| {int(peak) / 1024:.1f} MiB | {listed} | {goal} |")
PYTHON
