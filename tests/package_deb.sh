#!/bin/bash
# The Debian package, as a Debian user takes it: the programs of the build
# tree packaged by its CPack configuration (what `make deb` runs on the
# Release tree), named routepik_VERSION_ARCH.deb, declaring a dependency
# on the package of every shared library the programs link and
# recommending shared-mime-info, and one that lintian takes: no error and
# no warning but those of the placeholder maintainer's mail host; its
# copyright, changelog and manual pages as Debian has them; `apt-get
# install` of the file, then `routepik-assoc init --fm lf` in a throwaway
# HOME and a file opened from lf through it, with the installed programs
# alone on PATH, and bash-completion finding routepik-assoc's completion;
# `apt-get remove`, and every path that `dpkg -L` listed is gone (a
# directory may stay only while another package owns it).
# The machine's package database is changed for the while: ctest runs it
# alone (RUN_SERIAL). Skipped (77) when a routepik package is installed
# already (it is the user's), when not run as root, and where apt, CPack's
# dpkg-shlibdeps, lintian, bash-completion or lf is missing (make deps
# installs them).
# Usage: bash tests/package_deb.sh BUILD_DIR VERSION
source "$(dirname "$0")/tmux_lib.sh" "$1"
VERSION=${2:?usage: package_deb.sh BUILD_DIR VERSION}

skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
for tool in apt-get dpkg dpkg-query dpkg-shlibdeps cpack lintian lf; do
  command -v "$tool" >/dev/null || skip "$tool is missing (make deps installs it)"
done
LOADER=/usr/share/bash-completion/bash_completion
[ -r "$LOADER" ] || skip "bash-completion is missing (make deps installs it)"
status=$(dpkg-query -W -f='${db:Status-Status}' routepik 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] ||
  skip "a routepik package is on this machine already ($status): it is left alone"

# --- The package. ----------------------------------------------------------
arch=$(dpkg --print-architecture)
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" \
  >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; report; }
deb="$WORK/package/routepik_${VERSION}_$arch.deb"
[ -f "$deb" ] || { fail "no $(basename "$deb"): $(ls "$WORK/package")"; report; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = routepik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
case ", $(field Recommends), " in
  *", shared-mime-info, "*) ;;
  *) fail "shared-mime-info is not recommended: $(field Recommends)" ;;
esac

# Every shared library a program links itself (not those its libraries
# bring) comes from a package it depends on.
needed() {
  local names
  names=" $(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ') "
  ldd "$1" | awk -v names="$names" \
    '$2 == "=>" && $3 ~ /^\// && index(names, " " $1 " ") { print $3 }'
}
# The loader may name a library under /lib where its package put it under
# /usr/lib, or the other way round (Debian's merged /usr).
owner_of() {
  local path
  for path in "$1" "${1#/usr}" "/usr$1" "$(readlink -f "$1")"; do
    dpkg-query -S "$path" 2>/dev/null | head -1 | cut -d: -f1 | grep . && return
  done
}
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
for program in routepik dosshell fm-open routepik-assoc; do
  while read -r library; do
    owner=$(owner_of "$library")
    [ -n "$owner" ] || { fail "$program: no package owns $library"; continue; }
    case $depends in
      *" $owner "*) ;;
      *) fail "$program links $library of $owner, which Depends ($(field Depends)) lacks" ;;
    esac
  done < <(needed "$BUILD/$program")
done

want="/usr/bin/dosshell /usr/bin/fm-open /usr/bin/routepik /usr/bin/routepik-assoc
/usr/share/bash-completion/completions/routepik-assoc
/usr/share/doc/routepik/README.md /usr/share/doc/routepik/changelog.gz
/usr/share/doc/routepik/copyright /usr/share/man/man1/dosshell.1.gz
/usr/share/man/man1/fm-open.1.gz /usr/share/man/man1/routepik-assoc.1.gz
/usr/share/man/man1/routepik.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort)
[ "$files" = "$(echo $want | tr ' ' '\n' | LC_ALL=C sort)" ] ||
  fail "the package holds: $(echo $files)"

# lintian at its default level: the maintainer's placeholder address is
# all it may find.
bash "$(dirname "$0")/lintian_deb.sh" "$deb" >"$WORK/lintian.log" 2>&1 ||
  fail "$(sed '1s/^FAIL: //' "$WORK/lintian.log")"

# --- Installed. ------------------------------------------------------------
installed=""
remove_package() {
  [ -n "$installed" ] || return 0
  installed=""
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -q routepik \
    >"$WORK/remove.log" 2>&1 </dev/null
}
# Whatever happens below, the machine does not keep the package.
trap 'remove_package; cleanup' EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "$deb" >"$WORK/install.log" 2>&1 </dev/null ||
  { cat "$WORK/install.log" >&2; fail "apt-get install failed"; report; }
installed=1
listed=$(dpkg -L routepik)
grep -qx /usr/bin/routepik <<<"$listed" || fail "dpkg -L routepik lists: $(echo $listed)"
for program in fm-open routepik-assoc; do
  [ "$("/usr/bin/$program" --version)" = "$program (routepik) $VERSION" ] ||
    fail "$program --version: $("/usr/bin/$program" --version 2>&1)"
done
for page in routepik routepik-assoc; do
  zcat "/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*\"routepik $VERSION\"" ||
    fail "the version is not in $page.1.gz: $(zcat "/usr/share/man/man1/$page.1.gz" | head -1)"
done
zcat /usr/share/doc/routepik/changelog.gz | head -1 |
  grep -q "^routepik ($VERSION) " ||
  fail "the changelog's last entry is not $VERSION's: $(zcat /usr/share/doc/routepik/changelog.gz | head -1)"
for line in "Copyright: 2026 the routepik authors" "License: MIT"; do
  grep -qx "$line" /usr/share/doc/routepik/copyright ||
    fail "the copyright file has no '$line': $(cat /usr/share/doc/routepik/copyright)"
done
cmp -s "/usr/share/doc/routepik/README.md" "$(dirname "$0")/../README.md" ||
  fail "the installed README is not the README"
# bash-completion finds the completion where it looks for routepik-assoc's.
loaded=$(env -i HOME="$WORK" PATH=/usr/bin:/bin bash --norc --noprofile -c \
  "source $LOADER; _completion_loader routepik-assoc; complete -p routepik-assoc" 2>&1)
[ "$loaded" = "complete -F _routepik_assoc routepik-assoc" ] ||
  fail "bash-completion does not load routepik-assoc's completion: $loaded"

# A throwaway HOME on a machine whose kinds the test sets: text files open
# with a recorder named in a mailcap, .txt is text/plain in the MIME data.
home="$WORK/home"
mkdir -p "$home" "$WORK/bin" "$WORK/share/mime" "$WORK/docs"
cat >"$WORK/bin/record" <<EOF
#!/bin/sh
{ for a in "\$@"; do printf '%s\n' "\$a"; done; } > '$WORK/record.'\$\$
mv '$WORK/record.'\$\$ '$WORK/record'
EOF
chmod +x "$WORK/bin/record"
printf 'text/plain; %s %%s\n' "$WORK/bin/record" >"$WORK/mailcap"
printf '50:text/plain:*.txt\n' >"$WORK/share/mime/globs2"
echo notes >"$WORK/docs/notes.txt"
user_env=(env -i HOME="$home" PATH=/usr/bin:/bin TERM=screen-256color
          LANG=C.UTF-8 USER=ann LOGNAME=ann SHELL=/bin/sh
          MAILCAPS="$WORK/mailcap" XDG_DATA_DIRS="$WORK/share"
          XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
          OPENER="$WORK/bin/record")
# A sanitized build's programs keep the suite's sanitizer settings.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -z "${!name+set}" ] || user_env+=("$name=${!name}")
done

(cd "$home" && "${user_env[@]}" routepik-assoc init --fm lf) >"$WORK/init.log" 2>&1 ||
  { cat "$WORK/init.log" >&2; fail "routepik-assoc init --fm lf failed"; }
grep -q fm-open "$home/.config/lf/lfrc" 2>/dev/null ||
  fail "init wrote no lf recipe: $(cat "$home/.config/lf/lfrc" 2>&1)"

# Enter (l) on notes.txt in lf: one program for the kind, taken at once.
open_pane 40 80 "$WORK/docs" "${user_env[@]}" lf "$WORK/docs"
wait_for_text notes.txt || fail "lf does not list notes.txt"
send_keys l
wait_until "[ -s '$WORK/record' ]" ||
  fail "the file did not open: $(screen_text | sed '/^ *$/d' | head -5)"
[ "$(cat "$WORK/record" 2>/dev/null)" = "$WORK/docs/notes.txt" ] ||
  fail "the recorder got: $(cat "$WORK/record" 2>/dev/null)"
send_keys q

# --- Removed. --------------------------------------------------------------
remove_package || { cat "$WORK/remove.log" >&2; fail "apt-get remove failed"; }
status=$(dpkg-query -W -f='${db:Status-Status}' routepik 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || [ "$status" = config-files ] ||
  fail "routepik is still $status"
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
    continue
  fi
  fail "left after apt-get remove: $path"
done <<<"$listed"
report
