#!/bin/bash
# lintian at its default level on a Debian package of routepik: it passes
# when lintian finds no error and no warning but the two of a placeholder
# maintainer's mail host (a packager sets ROUTEPIK_MAINTAINER), and prints
# what lintian said otherwise. .ci/run holds the package of `make deb` to
# it, package_deb.sh the package of the test build.
# Skipped (77) where lintian is missing (make deps installs it).
# Usage: bash tests/lintian_deb.sh PACKAGE.deb
set -u
deb=${1:?usage: lintian_deb.sh PACKAGE.deb}
command -v lintian >/dev/null || {
  echo "skipped: lintian is missing (make deps installs it)"
  exit 77
}
# lintian warns on stderr that it runs as root; only its status tells a
# package it could not read.
log=$(lintian --fail-on none "$deb" 2>/dev/null) || {
  echo "FAIL: lintian could not check $deb: $(lintian --fail-on none "$deb" 2>&1)" >&2
  exit 1
}
found=$(awk '$1 ~ /^[EW]:$/ && $3 != "bogus-mail-host" &&
             $3 != "bogus-mail-host-in-debian-changelog"' <<<"$log")
if [ -n "$found" ]; then
  echo "FAIL: lintian on $(basename "$deb"):" >&2
  echo "$found" >&2
  exit 1
fi
echo "lintian: nothing but the placeholder maintainer's mail host in $(basename "$deb")"
