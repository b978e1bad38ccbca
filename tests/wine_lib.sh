# What the tests of the Windows build in a wine console share: wine and
# tmux on the machine, a work directory with a tmux server of its own
# (tmx), removed at the end, and fail, which counts a failed check.
# Sourced after the script has checked its build directories.
for tool in wine tmux; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
export WINEDEBUG=-all

WORK=$(mktemp -d)
tmx() { tmux -S "$WORK/tmux.socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
FAILURES=0
fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# wine's Z: is the Unix root: the drive letters are the machine's own.
dos() { printf 'Z:%s' "${1//\//\\}"; }
