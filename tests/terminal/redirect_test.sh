#!/usr/bin/env bash
# The screen is drawn on the controlling terminal, so standard output can go
# to a file: "kalvor2 > made.txt" shows the screen and the file gets the list
# of PDFs made.
source "$(dirname "$0")/lib.sh"

save_one_format
program_stdout="$work/made.txt"
start
print_format_list
leave_recall_and_quit
expect_restored 0
made=$(cd "$work" && compgen -G "printout/kalvor2-*.pdf") || fail "no PDF file was made"
[[ "$(cat "$work/made.txt")" == "$made" ]] ||
  fail "standard output holds \"$(cat "$work/made.txt")\", expected \"$made\""
screen | grep -qF "$made" && fail "the list went to the terminal, not to standard output"
echo "redirect_test: ok"
