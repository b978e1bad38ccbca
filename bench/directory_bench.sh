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
#  - directories of look-alike names ("Screenshot 2026-01-01 at 10.00.00
#    (1).png", ...) and of the same names in Russian, as long in bytes, no
#    letter of which CP437 has ("Скрин 2026-01-01 в 10.00.00 (1).png", ...),
#    clicking song.mod and one of them;
# each with the user and system CPU time of the road (all its processes),
# its peak memory (GNU time's maximum resident set size, the largest of its
# processes) and how often the road lists the clicked file's directory, in
# how many processes (strace).
# The program the road ends in is bench-true, /bin/true under a name of its
# own. Before anything is timed, each road is run once with bench-true
# recording its arguments, and must hand it the file. Then, for the
# largest directory of look-alikes, the resident memory of fm-open and of
# routepik while routepik's menu waits for a key (VmRSS, VmHWM).
# hyperfine runs pinned to one CPU (bench_lib.sh: BENCH_CPU, else the CPU
# idlest when the bench starts).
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
for ext in MOD PNG TWO; do cp "$DRIVE/OPENER/EXT.BAT" "$DRIVE/XTGOLD/$ext.BAT"; done
printf 'bench-true\020\r\n' >"$DRIVE/OPENER/MOD.DAT"
printf 'bench-true\020\r\n' >"$DRIVE/OPENER/PNG.DAT"
# Two entries: the menu waits for a key.
printf 'bench-true\020\r\nbench-true\021\r\n' >"$DRIVE/OPENER/TWO.DAT"

# fill DIR COUNT FORMAT: COUNT empty files named by FORMAT % number, and
# song.mod and choose.two.
fill() {
  mkdir -p "$1"
  python3 - "$1" "$2" "$3" <<'PYTHON'
import os, sys
directory, count, form = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for i in range(1, count + 1):
    open(os.path.join(directory, form % i), "w").close()
for name in ("song.mod", "choose.two"):
    open(os.path.join(directory, name), "w").close()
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
LOOK='Screenshot 2026-01-01 at 10.00.00 (%d).png'
# The same screenshot's name in Russian, as long in bytes: no letter of it
# has a CP437 form.
FOREIGN='Скрин 2026-01-01 в 10.00.00 (%d).png'
for count in 10000 100000; do
  fill "$DRIVE/look$count" "$count" "$LOOK"
  add "song.mod among $count look-alike names" "$DRIVE/look$count/song.mod"
  # shellcheck disable=SC2059
  add "'$(printf "$LOOK" $((count / 2)))' among $count look-alike names" \
    "$DRIVE/look$count/$(printf "$LOOK" $((count / 2)))"
done
fill "$DRIVE/foreign100000" 100000 "$FOREIGN"
add "song.mod among 100000 names beyond CP437" "$DRIVE/foreign100000/song.mod"
# shellcheck disable=SC2059
add "'$(printf "$FOREIGN" 50000)' among 100000 names beyond CP437" \
  "$DRIVE/foreign100000/$(printf "$FOREIGN" 50000)"
# What was listed is handed on only for a directory unchanged for a while.
sleep 2.5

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

# menu_memory FILE: the resident memory of fm-open and of routepik while
# routepik's menu waits for a key, for FILE (of kind TWO): "FM_RSS FM_HWM
# ROUTEPIK_RSS ROUTEPIK_HWM" in KiB.
menu_memory() {
  local keys="$WORK/keys" fm routepik i
  rm -f "$keys"
  mkfifo "$keys"
  exec 9<>"$keys"
  "$BUILD/fm-open" "$1" <&9 >/dev/null 2>&1 &
  fm=$!
  for i in $(seq 200); do
    routepik=$(pgrep -P "$fm" | head -1)
    [ -n "$routepik" ] && grep -q ROUTEPIK "/proc/$routepik/cmdline" 2>/dev/null && break
    sleep 0.05
  done
  # At its menu: asleep, reading its keys.
  for i in $(seq 200); do
    [ "$(awk '{ print $3 }' "/proc/$routepik/stat" 2>/dev/null)" = S ] && break
    sleep 0.05
  done
  sleep 0.5
  kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
  echo "$(kib "$fm" VmRSS) $(kib "$fm" VmHWM) $(kib "$routepik" VmRSS) $(kib "$routepik" VmHWM)"
  printf 'a' >&9
  wait "$fm"
  exec 9>&-
}
MENU=$(menu_memory "$DRIVE/look100000/choose.two")

COMMANDS=("/bin/true ${FILES[0]}")
for file in "${FILES[@]}"; do
  COMMANDS+=("$BUILD/fm-open '$file'")
done

CPU=$(bench_cpu)
echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "build: $BUILD ($(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null))"
echo "file system of the drive: $(df -T "$DRIVE" | awk 'NR == 2 { print $2 }')"

say_pinning
pinned hyperfine -N --warmup 3 --runs "$RUNS" --output=null \
  --export-json "$WORK/times.json" "${COMMANDS[@]}" </dev/null >"$WORK/hyperfine.log" 2>&1 || {
  cat "$WORK/hyperfine.log" >&2
  exit 1
}
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$WORK/times.json" "$MENU" "${#NAMES[@]}" "${NAMES[@]}" "${PEAKS[@]}" "${LISTINGS[@]}" <<'PYTHON'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
menu = [int(v) for v in sys.argv[2].split()]
n = int(sys.argv[3])
names = sys.argv[4:4 + n]
peaks = sys.argv[4 + n:4 + 2 * n]
listings = sys.argv[4 + 2 * n:4 + 3 * n]
floor = results[0]["mean"]
look = "Screenshot 2026-01-01 at 10.00.00 ("
# Goals: (time ratio, peak KiB) by the row's name.
goals = {
    "song.mod among 10000 names sharing a basis": (50, None),
    "'track 005000.mod' among 10000 names sharing a basis": (50, None),
    "song.mod among 100000 ordinary names": (200, 16 * 1024),
    "song.mod among 10000 look-alike names": (15, None),
    "'" + look + "5000).png' among 10000 look-alike names": (15, None),
    "song.mod among 100000 look-alike names": (120, 8 * 1024),
    "'" + look + "50000).png' among 100000 look-alike names": (120, 8 * 1024),
}
result_of = dict(zip(names, results[1:]))
# Names beyond CP437 cost no more than look-alikes: at most their mean and
# its spread (one standard deviation), the two runs' noise.
for clicked in ("song.mod", None):
    foreign = [k for k in result_of if "beyond CP437" in k and
               (k.startswith("song.mod") == (clicked is not None))]
    alike = [k for k in result_of if "100000 look-alike" in k and
             (k.startswith("song.mod") == (clicked is not None))]
    if foreign and alike:
        r = result_of[alike[0]]
        goals[foreign[0]] = ((r["mean"] + r["stddev"]) / floor, None)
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
        goal = f"<= {most:.4g} x" + (f", <= {most_kib // 1024} MB" if most_kib else "")
        goal += ": " + ("met" if met else "not met")
    print(f"| {name} | {r['mean'] * 1e3:.2f} ms | {r['stddev'] * 1e3:.2f} ms "
          f"| {ratio:.2f} | {r['user'] * 1e3:.2f} ms | {r['system'] * 1e3:.2f} ms "
          f"| {int(peak) / 1024:.1f} MiB | {listed} | {goal} |")
print()
print(f"While routepik's menu waits (choose.two among 100000 look-alike names):"
      f" fm-open {menu[0] / 1024:.1f} MiB resident (peak {menu[1] / 1024:.1f} MiB),"
      f" routepik {menu[2] / 1024:.1f} MiB (peak {menu[3] / 1024:.1f} MiB);"
      f" goal for fm-open <= 4 MB: {'met' if menu[0] <= 4096 else 'not met'}")
PYTHON
