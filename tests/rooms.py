#!/usr/bin/env python3
"""Holds the includes of src/ to the rooms table of the README.

Usage: rooms.py README SRC_DIR

Each file of SRC_DIR belongs to the room of its directory (the top-level
headers of src/host/ form the room `src/host/` of the host's interfaces).
An include of one of our own files is an edge from the includer's room to
the included file's room. The check fails when a file sits in a room the
table does not name, when an edge goes to a room that the includer's line
does not allow, and when the edges of files other than unit tests make a
cycle between rooms. A unit test (`*_test.cc`), and a header that only unit
tests include, may also use `src/testing/`, and its edges count toward no
cycle; any other file including such a header (one named `*_test.h`, or
one that includes GoogleTest) is an error. Only src/host/ and src/testing/
include the platform's own headers (<unistd.h>, <sys/...>, <windows.h>,
...).

Exit status 0 when the tree keeps to the table, 1 otherwise (every fault is
printed), 2 when the table cannot be read.
"""
import os
import re
import sys

ROOM_NAME = re.compile(r"`src/([a-z_/]*?)/?`")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# The system headers of one platform, which only the host and the test
# doubles may include.
PLATFORM_HEADER = re.compile(
    r'^\s*#\s*include\s+<((unistd|fcntl|termios|signal|poll|dirent|'
    r'windows)\.h|sys/[^>]+)>', re.M)
PLATFORM_ROOMS = ("host", "testing")
GTEST = re.compile(r'^\s*#\s*include\s+[<"]g(test|mock)/', re.M)


def read_table(readme_text):
    """The rooms table: {room: set of rooms it may use, or None for any}."""
    rooms = {}
    in_table = False
    for line in readme_text.splitlines():
        if line.startswith("| room |"):
            in_table = True
            continue
        if in_table and not line.startswith("|"):
            break
        if not in_table or line.startswith("|--"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            raise ValueError("rooms table: a line without three cells: " + line)
        name = ROOM_NAME.fullmatch(cells[0])
        if not name:
            raise ValueError("rooms table: not a room: " + cells[0])
        may_use = cells[2]
        if may_use.startswith("anything"):
            rooms[name.group(1)] = None
        else:
            rooms[name.group(1)] = set(ROOM_NAME.findall(may_use))
    if not rooms:
        raise ValueError("no rooms table (a header line '| room | ...')")
    return rooms


def room_of(rel_path):
    """The room of a path under src/: its directory, 'host' for the
    interfaces at the top of src/host/."""
    return os.path.dirname(rel_path)


def is_test(rel_path):
    return rel_path.endswith("_test.cc")


def read_includes(src_dir):
    """{file under src/: [our own files it includes]}, {file: its text}."""
    files = {}
    texts = {}
    for dirpath, _, names in os.walk(src_dir):
        for name in names:
            if not name.endswith((".h", ".cc")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src_dir).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            texts[rel] = text
            files[rel] = [inc for inc in INCLUDE.findall(text)
                          if os.path.exists(os.path.join(src_dir, inc))]
    return files, texts


def test_headers(files, texts):
    """Headers of unit tests: named *_test.h, or including GoogleTest."""
    return {f for f in files if f.endswith(".h") and
            (f.endswith("_test.h") or GTEST.search(texts[f]))}


def find_cycle(edges):
    """One cycle of the graph {room: set of rooms} as a list, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(readme_text, src_dir):
    """The faults of the tree, as lines of text."""
    table = read_table(readme_text)
    files, texts = read_includes(src_dir)
    tests = test_headers(files, texts)
    faults = []
    edges = {}
    for f in sorted(files):
        room = room_of(f)
        if room not in table:
            faults.append(f"{f}: in src/{room}/, which the rooms table "
                          "does not name")
            continue
        testish = is_test(f) or f in tests
        if not (room == "host" or room.startswith("host/") or
                room in PLATFORM_ROOMS):
            for m in PLATFORM_HEADER.finditer(texts[f]):
                faults.append(f"{f} includes <{m.group(1)}>: only src/host/ "
                              "and src/testing/ use the platform's headers")
        for inc in files[f]:
            target = room_of(inc)
            if inc in tests and not testish:
                faults.append(f"{f} includes {inc}, which only unit tests "
                              "may include")
                continue
            if target == room:
                continue
            if target == "cmd":
                faults.append(f"{f} includes {inc}: nothing uses src/cmd/")
                continue
            allowed = table[room]
            if testish and target == "testing":
                continue
            if allowed is not None and target not in allowed:
                faults.append(f"{f} includes {inc}: src/{room}/ may not use "
                              f"src/{target}/")
            if not testish:
                edges.setdefault(room, set()).add(target)
    cycle = find_cycle(edges)
    if cycle:
        faults.append("a cycle between rooms: " +
                      " -> ".join(f"src/{r}/" for r in cycle))
    return faults


def main(argv):
    if len(argv) != 3:
        print(__doc__.splitlines()[2].strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        readme = f.read()
    try:
        faults = check(readme, argv[2])
    except ValueError as e:
        print(f"rooms: {e}", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
