#!/bin/bash
# A PATH directory on a real overlay mount, whose merged directory keeps
# its upper layer's times while a lower layer changes: a program added to
# the lower layer after one dosshell has searched the directory is found
# by the next, as a fresh listing finds it (nothing is recorded of such a
# directory). Root only, in a mount namespace of its own; skipped where
# neither an overlay nor a mount namespace can be made.
# Usage: interp_overlay_path.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
DOSSHELL="$BUILD/dosshell"
[ -x "$DOSSHELL" ] || { echo "no $DOSSHELL" >&2; exit 1; }

if [ -z "${ROUTEPIK_IN_NAMESPACE:-}" ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIPPED: needs root and a mount namespace"
    exit 77
  fi
  exec env ROUTEPIK_IN_NAMESPACE=1 unshare -m --propagation private \
    bash "$0" "$@"
fi

WORK=$(mktemp -d)
trap 'umount "$WORK/merged" 2>/dev/null; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/lower/bin" "$WORK/upper/bin" "$WORK/work" "$WORK/merged" \
  "$WORK/run"
chmod 700 "$WORK/run"
mount -t overlay overlay \
  -o "lowerdir=$WORK/lower,upperdir=$WORK/upper,workdir=$WORK/work" \
  "$WORK/merged" 2>/dev/null || {
  echo "SKIPPED: no overlay mount can be made here"
  exit 77
}
FAILED=0
fail() { echo "FAIL: $*" >&2; FAILED=1; }

export PATH="$WORK/merged/bin:/usr/bin:/bin" XDG_RUNTIME_DIR="$WORK/run" \
  ROUTEPIK_DRIVES="C=/" XDG_CONFIG_HOME="$WORK/no-settings"
unset COMSPEC
cd "$WORK" || exit 1

# Long enough unchanged that a listing of it could be recorded.
sleep 2.5
out=$("$DOSSHELL" /C TOOL </dev/null 2>&1)
[ "$out" = "Bad command or file name" ] ||
  fail "before the program was added: '$out'"

# Added below the merged directory, whose times stay the upper layer's.
printf '#!/bin/sh\necho tool ran\n' >"$WORK/lower/bin/Tool"
chmod 755 "$WORK/lower/bin/Tool"
[ -x "$WORK/merged/bin/Tool" ] || fail "the overlay does not show the program"
out=$("$DOSSHELL" /C TOOL </dev/null 2>&1)
[ "$out" = "tool ran" ] || fail "the program added is not found: '$out'"
if grep -qsF "$WORK/merged/bin" "$WORK/run/routepik/program-directories"; then
  fail "the overlay's directory was recorded"
fi

[ "$FAILED" = 0 ] || exit 1
echo "all checks passed"
