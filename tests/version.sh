#!/bin/bash
# One release number: fm-open and routepik-assoc print it for --version,
# it stands in the title line of the manual pages the build installs and
# heads the changelog;
# routepik and dosshell keep their command lines (routepik takes
# --version as an open request, dosshell as a command).
# Usage: bash tests/version.sh BUILD_DIR VERSION
set -u
BUILD=${1:?usage: version.sh BUILD_DIR VERSION}
VERSION=${2:?usage: version.sh BUILD_DIR VERSION}
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

[[ $VERSION =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "no release number: '$VERSION'"
for program in fm-open routepik-assoc; do
  out=$("$BUILD/$program" --version 2>&1)
  rc=$?
  [ "$rc:$out" = "0:$program (routepik) $VERSION" ] ||
    fail "$program --version: $rc: $out"
done
for page in routepik routepik-assoc; do
  head -1 "$BUILD/man/$page.1" | grep -qx "\.TH [-A-Z]* 1 \"[0-9]*\" \"routepik $VERSION\" \"User Commands\"" ||
    fail "$page.1: $(head -1 "$BUILD/man/$page.1")"
done
for page in dosshell fm-open; do
  [ "$(cat "$BUILD/man/$page.1")" = ".so man1/routepik.1" ] ||
    fail "$page.1 does not lead to routepik(1): $(head -1 "$BUILD/man/$page.1")"
done
head -1 "$BUILD/doc/changelog" | grep -q "^routepik ($VERSION) [a-z]*; urgency=[a-z]*$" ||
  fail "the changelog's last entry: $(head -1 "$BUILD/doc/changelog")"
[ "$(zcat "$BUILD/doc/changelog.gz")" = "$(cat "$BUILD/doc/changelog")" ] ||
  fail "changelog.gz is not the changelog"
# An open request whose one word cannot be split into three paths.
out=$(cd "$BUILD" && env -u COMSPEC ./routepik --version </dev/null 2>&1)
case $out in
  *"Error in the command line"*) ;;
  *) fail "routepik --version: $out" ;;
esac
out=$(cd "$BUILD" && env -u COMSPEC ./dosshell /C --version </dev/null 2>&1)
case $out in
  *"$VERSION"*) fail "dosshell /C --version answered with the release: $out" ;;
esac
if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
