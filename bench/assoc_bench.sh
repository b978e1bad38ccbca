#!/bin/bash
# Measures, without asserting, what `routepik-assoc list` costs, as ratios
# to /bin/true timed in the same run (hyperfine, without a shell):
#  - list of 1,000 kinds of three entries each (programs on PATH);
#  - list of the kinds `routepik-assoc init` seeds on this machine (its own
#    MIME data, mailcap and desktop entries, from an empty home);
# with the system calls each makes (strace -c), and the peak memory
# (GNU time's maximum resident set size) of each, of --version and of
# /bin/true. The goals: at most 30 x /bin/true for 1,000 kinds, at most
# 15 x for the seeded kinds, at most 3 MB (3,072 KiB) for list. Give it
# the Release build (make release; its programs are what `make install`
# installs, the C++ runtime linked in).
# Needs hyperfine, GNU time, strace and python3.
# Usage: bench/assoc_bench.sh BUILD_DIR [RUNS]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
RUNS=${2:-100}
for tool in hyperfine /usr/bin/time strace python3; do
  command -v "$tool" >/dev/null ||
    { echo "needs $tool: apt-get install hyperfine time strace python3" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ASSOC="$BUILD/routepik-assoc"

# 1,000 kinds, each vim, less, more.
mkdir -p "$WORK/c/OPENER" "$WORK/bin" "$WORK/home"
for program in vim less more; do
  printf '#!/bin/sh\n' >"$WORK/bin/$program" && chmod +x "$WORK/bin/$program"
done
python3 - "$WORK/c/OPENER" <<'PY'
import sys
digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
for i in range(1000):
    kind = "K" + digits[i // 36] + digits[i % 36]
    with open(f"{sys.argv[1]}/{kind}.DAT", "wb") as f:
        f.write(b"vim\x10\r\nless\x10\r\nmore\x10\r\n")
PY
unset ROUTEPIK_FMDIR ROUTEPIK_INSTDIR XDG_DATA_HOME XDG_CONFIG_HOME
# The seeded kinds: init from an empty home, with this machine's data.
HOME="$WORK/home" ROUTEPIK_DRIVES= PATH="$BUILD:$PATH" "$ASSOC" init >"$WORK/init" 2>&1 ||
  { echo "routepik-assoc init failed:" >&2; cat "$WORK/init" >&2; exit 1; }
seeded=$(HOME="$WORK/home" "$ASSOC" list 2>/dev/null | wc -l)

hyperfine -N --runs "$RUNS" --warmup 5 --export-json "$WORK/times.json" \
  --output=null /bin/true \
  "env ROUTEPIK_DRIVES=C=$WORK/c PATH=$WORK/bin:/usr/bin:/bin $ASSOC --dir C:\\OPENER list" \
  "env HOME=$WORK/home $ASSOC list" >/dev/null 2>"$WORK/hyperfine.err" ||
  { cat "$WORK/hyperfine.err" >&2; exit 1; }

peak() { /usr/bin/time -f %M -o "$WORK/peak" "$@" >/dev/null 2>&1; cat "$WORK/peak"; }
calls() {
  strace -qq -f -c -o "$WORK/calls" "$@" >/dev/null 2>&1
  awk '$NF == "total" { print $(NF - 2) }' "$WORK/calls"
}
rss_true=$(peak /bin/true)
rss_version=$(peak "$ASSOC" --version)
rss_thousand=$(peak env "ROUTEPIK_DRIVES=C=$WORK/c" "PATH=$WORK/bin:/usr/bin:/bin" "$ASSOC" --dir 'C:\OPENER' list)
rss_seeded=$(peak env "HOME=$WORK/home" "$ASSOC" list)
calls_thousand=$(calls env "ROUTEPIK_DRIVES=C=$WORK/c" "PATH=$WORK/bin:/usr/bin:/bin" "$ASSOC" --dir 'C:\OPENER' list)
calls_seeded=$(calls env "HOME=$WORK/home" "$ASSOC" list)

python3 - "$WORK/times.json" "$seeded" "$rss_true" "$rss_version" "$rss_thousand" \
  "$rss_seeded" "$calls_thousand" "$calls_seeded" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
true, thousand, seeded = (statistics.median(r["times"]) for r in results)
kinds = sys.argv[2]
rss_true, rss_version, rss_thousand, rss_seeded = (int(x) for x in sys.argv[3:7])
calls_thousand, calls_seeded = sys.argv[7:9]
print(f"/bin/true:                     {true * 1e3:7.2f} ms  peak {rss_true:5d} KiB")
print(f"list, 1,000 kinds:             {thousand * 1e3:7.2f} ms  {thousand / true:5.1f} x /bin/true (goal 30 x)"
      f"  peak {rss_thousand:5d} KiB  {calls_thousand} system calls")
print(f"list, {kinds:>5} kinds seeded here: {seeded * 1e3:7.2f} ms  {seeded / true:5.1f} x /bin/true (goal 15 x)"
      f"  peak {rss_seeded:5d} KiB  {calls_seeded} system calls")
print(f"--version:                                                    peak {rss_version:5d} KiB")
print("peak memory goal of list: 3,072 KiB")
PY
