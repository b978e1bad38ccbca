#!/bin/bash
# Measures, without asserting, what the program costs while the chooser
# waits for a key in a terminal, in one run of one process:
#  - bytes sent for the chooser's first screen (the title screen with its
#    list), and for the same screen drawn again after a resize, against the
#    least count for its cells;
#  - bytes sent per clock update (goal: at most 32), and after the choice
#    (the screen cleared whole, then the end);
#  - CPU used while the dialog waits (goal: under 0.2 % of one core) and
#    wake-ups per second;
#  - peak resident memory (goal: under 4 MiB).
# The program runs on a pseudo-terminal of 80 x 30 whose every byte is
# recorded with its time by a small recorder (python3's pty module); no
# terminal emulator stands between the program and the count.
# Usage: bench/dialog_bench.sh BUILD_DIR [WAIT_SECONDS] [TERM]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
WAIT=${2:-30}
TERM_TYPE=${3:-xterm-256color}
ROUTEPIK="$BUILD/routepik"
[ -x "$ROUTEPIK" ] || { echo "no $ROUTEPIK" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DRIVE="$WORK/c"
mkdir -p "$DRIVE/MUSIC" "$DRIVE/XTG" "$DRIVE/UTIL"
: >"$DRIVE/MUSIC/SONG.MOD"
# Two programs, so that the chooser lists them and waits for a letter.
printf 'PLAY.EXE\020/V\r\nEDIT.EXE\021-R\r\n' >"$DRIVE/UTIL/MOD.DAT"

python3 - "$ROUTEPIK" "$DRIVE" "$WAIT" "$TERM_TYPE" <<'PYTHON'
import fcntl, os, pty, re, select, signal, struct, sys, termios, time

routepik, drive, wait, term = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
ROWS, COLS = 30, 80
QUIET = 0.3  # seconds without output that end a burst
TIME = "/usr/bin/time"
peak_file = os.path.join(os.path.dirname(drive), "peak")

pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    os.chdir(drive)
    env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "ROUTEPIK_DRIVES": "C=" + drive}
    words = [routepik, "C:\\MUSIC\\SONG.MOD", "C:\\XTG", "C:\\UTIL"]
    if os.access(TIME, os.X_OK):
        # GNU time forks the program itself, so its peak covers the whole
        # run and nothing of this recorder's own memory.
        words = [TIME, "-f", "%M", "-o", peak_file] + words
    os.execve(words[0], words, env)

program = pid
if os.access(TIME, os.X_OK):
    for _ in range(100):
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                found = f.read().split()
        except OSError:
            found = []
        if found:
            program = int(found[0])
            break
        time.sleep(0.01)

chunks = []  # (time, bytes) as read from the terminal's master side


def pump(seconds):
    """Records output until the time has passed."""
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if not data:
                return
            chunks.append((time.monotonic(), data))


def pump_burst(timeout=10.0):
    """Records until output has come and then stopped for QUIET seconds."""
    start = len(chunks)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump(QUIET)
        if len(chunks) > start and time.monotonic() - chunks[-1][0] >= QUIET:
            break
    return b"".join(c[1] for c in chunks[start:])


def proc_status():
    fields = {}
    with open(f"/proc/{program}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.split()[0] if value.split() else ""
    return fields


def cpu_ns():
    with open(f"/proc/{program}/schedstat") as f:
        return int(f.read().split()[0])


def ticks():
    with open(f"/proc/{program}/stat") as f:
        rest = f.read().rsplit(")", 1)[1].split()
    return int(rest[11]) + int(rest[12])  # utime + stime


def bursts(items):
    """Groups chunks closer than QUIET / 3 into bursts: one per update."""
    groups = []
    for t, data in items:
        if groups and t - groups[-1][0] < QUIET / 3:
            groups[-1] = (t, groups[-1][1] + data)
        else:
            groups.append((t, data))
    return [g[1] for g in groups]


# The first screen: everything sent before the program first falls quiet.
first = pump_burst()

# The wait: CPU, wake-ups and bytes over the same span.
s0, c0, k0, t0 = proc_status(), cpu_ns(), ticks(), time.monotonic()
mark = len(chunks)
pump(wait)
s1, c1, k1, t1 = proc_status(), cpu_ns(), ticks(), time.monotonic()
waited = chunks[mark:]
span = t1 - t0
updates = bursts(waited)
sizes = sorted(len(u) for u in updates)

# A resize makes the program draw the whole screen again from a cleared
# terminal. It is sent just after a clock update, so that none falls into
# the redraw.
pump_burst(2.0)
os.kill(program, signal.SIGWINCH)
redraw = pump_burst(2.0)

hwm_kib = int(proc_status()["VmHWM"])
rollup = {}
with open(f"/proc/{program}/smaps_rollup") as f:
    for line in f:
        parts = line.split()
        if len(parts) == 3 and parts[2] == "kB":
            rollup[parts[0].rstrip(":")] = int(parts[1])
os.write(master, b"b")  # choose the second program: NEXT.BAT is written
mark = len(chunks)
pump(1.0)
after_choice = b"".join(c[1] for c in chunks[mark:])
if os.environ.get("BENCH_DUMP"):
    open(os.environ["BENCH_DUMP"] + ".after", "wb").write(after_choice)
_, status = os.waitpid(pid, 0)
rc = os.waitstatus_to_exitcode(status)


def sgr(*numbers):
    return len("\x1b[" + ";".join(str(n) for n in numbers) + "m")


# The least count for the chooser's first screen, from its cells: row 1 the
# title bar (80 ASCII cells), rows 2 and 24 the frame's edges (80 box glyphs
# of 3 UTF-8 bytes), rows 3 to 23 a box glyph, 78 ASCII cells and a box
# glyph, row 25 the status line (80 ASCII cells). Written in row order from
# the top-left, the terminal's own wrap carries the cursor from row to row,
# so no cursor motion is needed; colour changes are paid where a visible
# cell needs another colour than the one before it, with the shortest ANSI
# SGR that sets what changes (a blank shows only its background).
cells = 80 + 80 * 3 + 21 * (3 + 78 + 3) + 80 * 3 + 80
colors = (sgr(34, 46)    # 1 on 11: blue on cyan, the title bar
          + sgr(96, 44)  # 11 on 1: bright cyan on blue, the frame
          + sgr(37)      # 7 on 1: entry A
          + sgr(96))     # 11 on 1: the frame's right edge, entry B, status
least = cells + colors
cursor = len("\x1b[H") + len("\x1b[25;36H")  # home first, cursor at the end

dump = os.environ.get("BENCH_DUMP")
if dump:
    for name, data in (("first", first), ("redraw", redraw)):
        with open(f"{dump}.{name}", "wb") as f:
            f.write(data)
    with open(f"{dump}.updates", "wb") as f:
        f.write(b"\n".join(repr(u).encode() for u in updates))

def breakdown(data):
    """Sorts the bytes sent into text and the kinds of control sequence."""
    kinds = {"text": 0, "cursor moves": 0, "attributes": 0, "clear": 0,
             "modes": 0, "bell": 0}
    counts = dict.fromkeys(kinds, 0)
    for m in re.finditer(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\([0B]|[\x07\x0e\x0f]|[^\x1b\x07\x0e\x0f]+",
                         data):
        piece = m.group()
        if piece == b"\x07":
            kind = "bell"
        elif piece.startswith(b"\x1b(") or piece in (b"\x0e", b"\x0f"):
            kind = "attributes"
        elif piece.startswith(b"\x1b["):
            kind = {b"H": "cursor moves", b"m": "attributes", b"J": "clear",
                    b"h": "modes", b"l": "modes"}.get(piece[-1:], "modes")
        else:
            kind = "text"
        kinds[kind] += len(piece)
        counts[kind] += 1
    return ", ".join(f"{k} {v} ({counts[k]})" for k, v in kinds.items() if v)


print(f"terminal type {term}, {COLS} x {ROWS}, UTF-8")
print(f"first screen (start-up + title screen + list): {len(first)} bytes; "
      f"least for its cells {least} = {cells} cell bytes + {colors} colour "
      f"bytes ({least + cursor} with home and final cursor placement); "
      f"ratio {len(first) / least:.3f}")
print(f"  of which: {breakdown(first)}")
print(f"same screen redrawn after a resize: {len(redraw)} bytes; "
      f"ratio {len(redraw) / least:.3f}")
print(f"after the choice (the screen cleared whole, then the end): "
      f"{len(after_choice)} bytes")
print(f"  of which: {breakdown(after_choice)}")
if sizes:
    mean = sum(sizes) / len(sizes)
    print(f"clock updates in {span:.1f} s: {len(sizes)}; bytes per update "
          f"mean {mean:.1f}, min {sizes[0]}, max {sizes[-1]} (goal <= 32)")
cpu = (c1 - c0) / 1e9
print(f"CPU while waiting {span:.1f} s: {cpu * 1000:.2f} ms "
      f"= {100 * cpu / span:.4f} % of one core "
      f"({k1 - k0} clock ticks of 1/{os.sysconf('SC_CLK_TCK')} s) (goal < 0.2 %)")
vol = int(s1["voluntary_ctxt_switches"]) - int(s0["voluntary_ctxt_switches"])
invol = (int(s1["nonvoluntary_ctxt_switches"])
         - int(s0["nonvoluntary_ctxt_switches"]))
print(f"wake-ups: {vol} voluntary context switches = {vol / span:.2f} per "
      f"second (and {invol} involuntary: taken off the CPU by other work)")
try:
    with open(peak_file) as f:
        whole = f"{int(f.read().split()[-1])} KiB for the whole run (GNU time)"
except (OSError, ValueError, IndexError):
    whole = "whole run not measured (GNU time is missing)"
print(f"peak resident memory: VmHWM {hwm_kib} KiB while waiting, {whole} "
      f"(goal < 4096 KiB)")
print(f"  resident while waiting: {rollup.get('Rss', 0)} KiB, of which "
      f"{rollup.get('Shared_Clean', 0)} KiB shared clean pages (libraries "
      f"and locale, shared with other processes), "
      f"{rollup.get('Private_Clean', 0) + rollup.get('Private_Dirty', 0)} KiB "
      f"private ({rollup.get('Anonymous', 0)} KiB anonymous); "
      f"proportional share {rollup.get('Pss', 0)} KiB")
next_bat = os.path.join(drive, "XTG", "NEXT.BAT")
try:
    with open(next_bat, "rb") as f:
        launch = f.read().split(b"\r\n")[3]
except (OSError, IndexError):
    launch = b""
ok = rc == 0 and launch == b"EDIT.EXE -R C:\\MUSIC\\SONG.MOD"
print(f"exit code {rc}; NEXT.BAT launch command {launch!r}"
      f"{'' if ok else ' (NOT AS EXPECTED)'}")
sys.exit(0 if ok else 1)
PYTHON
