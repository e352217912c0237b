#!/usr/bin/env bash
# The screen is drawn on the controlling terminal, so standard output can go
# to a file: "kalvor2 > made.txt" shows the screen and the file gets the list
# of PDFs made.
source "$(dirname "$0")/lib.sh"

printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >"$work/KALVOR2.DAT"
program_stdout="$work/made.txt"
start
press Down r
wait_for "Print List"
press Down Enter
wait_for "List of formats will be printed Y/N ?"
press y
wait_gone "will be printed"
press Escape
wait_gone "View List"
press Escape
wait_gone "Recall"
press Escape
expect_restored 0
made=$(cd "$work" && compgen -G "printout/kalvor2-*.pdf") || fail "no PDF file was made"
[[ "$(cat "$work/made.txt")" == "$made" ]] ||
  fail "standard output holds \"$(cat "$work/made.txt")\", expected \"$made\""
screen | grep -qF "$made" && fail "the list went to the terminal, not to standard output"
echo "redirect_test: ok"
