#!/usr/bin/env bash
# The command line's standard output as the real program writes it: a full
# disk behind it, a pipe that must get exact bytes, and a terminal (a pty
# made by script) where names from KALVOR2.INI must not act on the terminal.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"
command -v script >/dev/null || fail "script (util-linux) is needed to give the program a terminal"

# to_full ARGS...: runs the program with standard output on /dev/full.
to_full() {
  status=0
  "$program" "$@" </dev/null >/dev/full 2>"$work/err" || status=$?
  err=$(cat "$work/err")
}
full_says='kalvor2: cannot write to standard output: No space left on device'

# Without a data file, list says where it looked (and lists nothing).
status=0
"$program" list </dev/null >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 0 && $(cat "$work/out") == "no saved formats" ]] || fail "no file: $status"
[[ $(cat "$work/err") == "kalvor2: no KALVOR2.DAT in $work" ]] || fail "no file: $(cat "$work/err")"

printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >KALVOR2.DAT

# A write to standard output that fails is a failure, said on stderr.
to_full list
[[ $status -eq 1 && "$err" == "$full_says" ]] || fail "list > /dev/full: $status, $err"
to_full --help
[[ $status -eq 1 && "$err" == "$full_says" ]] || fail "--help > /dev/full: $status, $err"
to_full print "WEEK 3"
[[ $status -eq 1 ]] || fail "print > /dev/full: status $status"
[[ $(sed -n 2p "$work/err") == "$full_says" ]] || fail "print > /dev/full: $err"
made=$(sed -n 3p "$work/err")
[[ "$made" == "kalvor2: printed to printout/WEEK3-"*.pdf ]] || fail "print > /dev/full: $err"
[[ -f "${made#kalvor2: printed to }" ]] || fail "the PDF named on stderr is not there"

# A PDF folder whose name holds a title sequence: a pipe gets the path's
# exact bytes, a terminal its escaped form, and the terminal's title is
# never set.
esc=$'\033'
bel=$'\007'
printf 'printer = pdf out%s]0;TITLE%s\n' "$esc" "$bel" >KALVOR2.INI
"$program" print "WEEK 3" </dev/null >"$work/out" 2>/dev/null || fail "print to a pipe failed"
[[ $(cat "$work/out") == "out${esc}]0;TITLE${bel}/WEEK3-"*.pdf ]] || fail "pipe: $(od -c "$work/out")"
[[ -f $(cat "$work/out") ]] || fail "pipe: the path does not name the PDF"
script -qec "'$program' print 'WEEK 3' 2>/dev/null" /dev/null </dev/null >"$work/tty" ||
  fail "print on a terminal failed"
grep -qF 'out\x1b]0;TITLE\x07/WEEK3-' "$work/tty" || fail "terminal: $(od -c "$work/tty" | head)"
! grep -qF "$esc]0;" "$work/tty" || fail "terminal: the title sequence reached the terminal raw"

# The same name in a message on standard error is escaped too.
printf 'printer = device no%s]0;TITLE%s/lp0\n' "$esc" "$bel" >KALVOR2.INI
status=0
"$program" print "WEEK 3" </dev/null >/dev/null 2>"$work/err" || status=$?
[[ $status -eq 1 ]] || fail "device: status $status"
! grep -qF "$esc" "$work/err" || fail "device: a raw ESC on stderr: $(od -c "$work/err" | head)"
grep -qF 'no\x1b]0;TITLE\x07/lp0' "$work/err" || fail "device: $(cat "$work/err")"
echo "cli_output_test: ok"
