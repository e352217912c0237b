# What the tests of the real program's command line share: the program's
# path from the first argument, a scratch folder as the current directory
# (removed at the end), fail, and run. Sourced by the *_test.sh that drive
# the command line without tmux.
[[ $# -ge 1 && -x "$1" ]] || { echo "usage: $0 PATH-TO-kalvor2" >&2; exit 2; }
program=$(realpath "$1")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
work=$(pwd -P)

fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGS...: runs the program without a terminal (standard input from
# /dev/null, as from a scheduled job); sets status, out and err.
run() {
  status=0
  setsid "$program" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
