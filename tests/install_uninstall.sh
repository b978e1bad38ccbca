#!/bin/bash
# `make install` and then `make uninstall` leave nothing behind, staged
# under a DESTDIR and into a PREFIX of its own: every program, manual page
# (compressed), the completion for bash, the README, copyright and
# changelog land where the README says, the programs stripped and needing
# no C++ runtime of the system, and after the uninstall neither a file nor
# a directory that the installation created is left.
# It builds in a release tree of its own, so that the install manifest of
# a real `make install` in build-release/ is never replaced.
# Usage: bash tests/install_uninstall.sh (from the source tree; uses make)
set -u
cd "$(dirname "$0")/.." || exit 1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export RELEASE_BUILD="$WORK/release"
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

static_terminfo=$(ls /usr/lib/*/libtinfo.a /usr/lib/libtinfo.a 2>/dev/null)
check_installed() {
  local root=$1 program
  for program in routepik dosshell fm-open routepik-assoc; do
    [ -x "$root/bin/$program" ] || { fail "$root/bin/$program is missing"; continue; }
    readelf -S "$root/bin/$program" | grep -q '\.symtab' && fail "$program is not stripped"
    ldd "$root/bin/$program" | grep -q 'libstdc++' && fail "$program needs libstdc++"
    # terminfo is linked in where its static library is there to link.
    if [ -n "$static_terminfo" ]; then
      ldd "$root/bin/$program" | grep -q 'libtinfo' && fail "$program needs libtinfo"
    fi
  done
  for page in routepik.1 routepik-assoc.1 dosshell.1 fm-open.1; do
    gzip -t "$root/share/man/man1/$page.gz" 2>/dev/null || fail "no $page.gz in $root"
  done
  for file in doc/routepik/README.md doc/routepik/copyright \
              doc/routepik/changelog.gz bash-completion/completions/routepik-assoc; do
    [ -f "$root/share/$file" ] || fail "no share/$file in $root"
  done
}

# A DESTDIR that does not exist yet: it and everything below it go again.
make -s install DESTDIR="$WORK/stage" PREFIX=/usr/local >"$WORK/log" 2>&1 ||
  { cat "$WORK/log" >&2; fail "make install DESTDIR failed"; }
check_installed "$WORK/stage/usr/local"
make -s uninstall DESTDIR="$WORK/stage" >"$WORK/log" 2>&1 ||
  { cat "$WORK/log" >&2; fail "make uninstall DESTDIR failed"; }
[ -e "$WORK/stage" ] && fail "left behind: $(find "$WORK/stage" | tr '\n' ' ')"

# A PREFIX inside a directory that was there before, with a file of its
# own: the directory and that file stay, nothing else does.
mkdir -p "$WORK/home/share"
echo mine >"$WORK/home/share/keep"
make -s install PREFIX="$WORK/home" >"$WORK/log" 2>&1 ||
  { cat "$WORK/log" >&2; fail "make install PREFIX failed"; }
check_installed "$WORK/home"
make -s uninstall >"$WORK/log" 2>&1 ||
  { cat "$WORK/log" >&2; fail "make uninstall failed"; }
left=$(cd "$WORK/home" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./share ./share/keep " ] || fail "left behind: $left"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
