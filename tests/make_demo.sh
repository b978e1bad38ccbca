#!/bin/bash
# `make demo` on a machine with only the build's packages and less: in a
# mount namespace of its own, GoogleTest's headers and CMake package, the
# file managers and the tests' other programs are hidden, and apt-get and
# sudo are stand-ins that record any call. `make demo` into a fresh build
# tree then configures it without tests, builds the demo's programs, lays
# out the demo drive and installs nothing. Skipped (77) where no mount
# namespace can be made (it needs root).
# Usage: bash tests/make_demo.sh SOURCE_DIR
set -u
SOURCE=$(cd "${1:?usage: make_demo.sh SOURCE_DIR}" && pwd) || exit 1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

unshare -m true 2>/dev/null || { echo "skipped: no mount namespace here"; exit 77; }

mkdir -p "$WORK/fake" "$WORK/empty"
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >> %s/calls\nexit 1\n' "$tool" "$WORK" >"$WORK/fake/$tool"
  chmod +x "$WORK/fake/$tool"
done
# What the tests need and the demo does not.
hide_dirs="/usr/include/gtest /usr/include/gmock"
for dir in /usr/lib/*/cmake/GTest /usr/lib/cmake/GTest; do
  [ -d "$dir" ] && hide_dirs="$hide_dirs $dir"
done
hide_programs=""
for program in mc ranger lf tmux faketime strace vim x86_64-w64-mingw32-g++-posix; do
  path=$(command -v "$program") && hide_programs="$hide_programs $(readlink -f "$path")"
done

# shellcheck disable=SC2016  # expanded by the inner shell
unshare -m sh -c '
  mount --make-rprivate / || exit 1
  for dir in $1; do [ -d "$dir" ] && { mount --bind "$2/empty" "$dir" || exit 1; }; done
  for file in $3; do mount --bind /dev/null "$file" || exit 1; done
  shift 3
  "$@"' sh "$hide_dirs" "$WORK" "$hide_programs" \
  env PATH="$WORK/fake:$PATH" make -s -C "$SOURCE" demo BUILD="$WORK/build" JOBS=4 \
  </dev/null >"$WORK/log" 2>&1 ||
  { tail -20 "$WORK/log" >&2; fail "make demo failed"; }

[ ! -s "$WORK/calls" ] || fail "make demo asked for packages: $(cat "$WORK/calls")"
grep -qx 'BUILD_TESTING:BOOL=OFF' "$WORK/build/CMakeCache.txt" 2>/dev/null ||
  fail "the demo's tree was configured with tests"
[ -f "$WORK/build/demo/drive/OPENER/ROUTEPIK.EXE" ] && [ -x "$WORK/build/demo/open" ] ||
  fail "no demo drive: $(tail -5 "$WORK/log")"
for program in routepik_tests routepik-assoc; do
  [ ! -e "$WORK/build/$program" ] || fail "make demo built $program"
done
if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
