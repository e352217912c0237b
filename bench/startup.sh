#!/bin/bash
# Start-up of the program against `dialog --menu` and Midnight Commander,
# side by side in one run on the same pseudo-terminal harness
# (bench/first_frame.py): first frame time, resident memory and the shared
# libraries mapped at the first frame. dialog and mc are only measured, never
# needed by the tests: install them for this (apt-get install dialog mc).
#
#   bench/startup.sh [PATH-TO-kalvor2] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/kalvor2}
runs=${2:-60}
for tool in python3 dialog mc; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install $tool)" >&2; exit 2; }
done
[ -x "$program" ] || { echo "startup.sh: $program is not built" >&2; exit 2; }
# mc without its subshell (-u): the subshell is a second process whose start
# would be counted against mc's first frame.
exec python3 "$here/first_frame.py" --runs "$runs" \
  "kalvor2=$(realpath "$program")" \
  "dialog=dialog --menu Choose 15 40 5 1 One 2 Two 3 Three" \
  "mc=mc -u"
