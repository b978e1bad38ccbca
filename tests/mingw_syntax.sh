#!/usr/bin/env bash
# Every source and header of src/ above the host (all but src/host/ and
# src/testing/, the platform's own files and the tests' doubles), unit tests
# and the mains included, compiled for Windows by MinGW-w64 with
# -fsyntax-only, one compiler call a file: nothing above the host may need
# a header or a function of POSIX. The C library's headers of this machine
# are not on the include path, only GoogleTest's. Every file that fails is
# named with its first error; the whole output of each stays in
# BUILD_DIR/mingw_syntax/. Skipped where the compiler is missing.
# Usage: mingw_syntax.sh SOURCE_DIR BUILD_DIR
set -u
CXX=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
GTEST_INCLUDE=${GTEST_INCLUDE:-/usr/include}
SOURCE=$(cd "${1:?usage: mingw_syntax.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
BUILD=${2:?usage: mingw_syntax.sh SOURCE_DIR BUILD_DIR}

command -v "$CXX" >/dev/null ||
  { echo "SKIPPED: $CXX is missing (g++-mingw-w64-x86-64-posix)"; exit 77; }
if [ ! -d "$GTEST_INCLUDE/gtest" ] || [ ! -d "$GTEST_INCLUDE/gmock" ]; then
  echo "SKIPPED: no GoogleTest headers in $GTEST_INCLUDE"
  exit 77
fi

OUT="$BUILD/mingw_syntax"
rm -rf "$OUT"
mkdir -p "$OUT/include" "$OUT/logs" || exit 1
# GoogleTest alone: a directory of its two header trees, not the host's
# /usr/include.
ln -s "$GTEST_INCLUDE/gtest" "$OUT/include/gtest"
ln -s "$GTEST_INCLUDE/gmock" "$OUT/include/gmock"

# One file: its output in logs/ under its path with "/" as "__", and a
# .failed mark beside it when the compiler refuses it.
check_one() {
  local file=$1 log
  log="$OUT/logs/${file//\//__}"
  local language=c++
  case $file in *.h) language=c++-header ;; esac
  if ! "$CXX" -std=c++20 -fsyntax-only -x "$language" -I "$SOURCE/src" \
       -I "$OUT/include" "$SOURCE/$file" >"$log.txt" 2>&1; then
    touch "$log.failed"
  fi
}
export -f check_one
export CXX SOURCE OUT

cd "$SOURCE" || exit 1
mapfile -t files < <(find src \( -path src/host -o -path src/testing \) -prune \
                       -o -type f \( -name '*.cc' -o -name '*.h' \) -print |
                     LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || { echo "no sources under $SOURCE/src" >&2; exit 1; }
# shellcheck disable=SC2016  # $1 is the inner shell's
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${JOBS:-$(nproc)}" bash -c 'check_one "$1"' check_one

failed=0
for file in "${files[@]}"; do
  log="$OUT/logs/${file//\//__}"
  [ -e "$log.failed" ] || continue
  failed=$((failed + 1))
  first=$(grep -m 1 -E '(fatal )?error:' "$log.txt")
  echo "FAILED $file: ${first:-$(head -n 1 "$log.txt")}"
done
if [ "$failed" -gt 0 ]; then
  echo "$failed of ${#files[@]} files do not compile for Windows" \
       "(the compiler's output: $OUT/logs/)"
  exit 1
fi
echo "all ${#files[@]} files compile for Windows"
