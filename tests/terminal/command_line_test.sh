#!/usr/bin/env bash
# What the program does before it takes the screen: arguments and the
# settings file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

# expect STATUS STDERR-TEXT COMMAND...: the status, one line on stderr that
# contains the text, and nothing at all on stdout (the screen never started).
expect() {
  local want=$1 says=$2 status=0
  shift 2
  "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  [[ $status -eq $want ]] || fail "$*: status $status, expected $want"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$*: expected one line on stderr, got: $(cat "$work/err")"
  grep -qF -- "$says" "$work/err" || fail "$*: stderr \"$(cat "$work/err")\" lacks \"$says\""
  [[ ! -s "$work/out" ]] || fail "$*: wrote to standard output"
}

# Arguments are commands of the command line (tested in cli_print_test.sh):
# an unknown one is a usage error, --help is not.
status=0
"$program" extra >"$work/out" 2>"$work/err" </dev/null || status=$?
[[ $status -eq 2 ]] || fail "extra: status $status, expected 2"
[[ $(head -1 "$work/err") == 'kalvor2: unknown command "extra"' ]] || fail "extra: $(head -1 "$work/err")"
[[ $(tail -n +2 "$work/err") == "Try 'kalvor2 --help'." ]] || fail "extra: $(cat "$work/err")"
[[ ! -s "$work/out" ]] || fail "extra: wrote to standard output"
"$program" --help >"$work/out" 2>"$work/err" </dev/null || fail "--help: status $?"
grep -q '^usage: kalvor2' "$work/out" || fail "--help: no usage on standard output"
[[ ! -s "$work/err" ]] || fail "--help: wrote to standard error"

printf 'printer = pdf\n; fine\n\ncolour = blue\n' >KALVOR2.INI
expect 2 'KALVOR2.INI line 4: unknown key "colour"' "$program"
printf 'printer = laser\n' >KALVOR2.INI
expect 2 'KALVOR2.INI line 1: unknown printer kind "laser"' "$program"
printf 'J = /mnt\n' >KALVOR2.INI
expect 2 'KALVOR2.INI line 1: drive letter "J" is outside A to H' "$program"
rm KALVOR2.INI
mkdir KALVOR2.INI
expect 2 "KALVOR2.INI: cannot be read" "$program"
rmdir KALVOR2.INI

# Without a controlling terminal there is nothing to show the screen on (a
# session of its own has none, even when the test runs in a terminal).
expect 1 "terminal" setsid -w "$program"
echo "command_line_test: ok"
