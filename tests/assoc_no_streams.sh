#!/bin/bash
# routepik-assoc writes through its own text output: none of the C++
# standard streams (std::cout, string streams) is linked in, whose locale
# with all its facets would cost every run about 0.8 MB of memory before
# the first line. Its symbols tell: no std::ios_base::Init, no std::locale.
# Usage: bash tests/assoc_no_streams.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: assoc_no_streams.sh BUILD_DIR}" && pwd)
command -v nm >/dev/null || { echo "nm is not installed: SKIPPED"; exit 77; }
ASSOC=$BUILD/routepik-assoc
symbols=$(nm -C "$ASSOC" 2>&1) || { echo "FAIL: nm cannot read $ASSOC: $symbols" >&2; exit 1; }
found=$(grep -E 'std::ios_base::Init::Init|std::locale::classic|std::locale::locale\(\)' <<<"$symbols")
if [ -n "$found" ]; then
  echo "FAIL: routepik-assoc links the standard streams:" >&2
  echo "$found" >&2
  exit 1
fi
echo "routepik-assoc links no standard stream"
