#!/usr/bin/env bash
# The paths of the files the printer made in this run are written to standard
# output after the terminal is given back.
source "$(dirname "$0")/lib.sh"

printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >"$work/KALVOR2.DAT"
start
press Down r
wait_for "Print List"
press Down Enter
wait_for "List of formats will be printed Y/N ?"
press y
for ((i = 0; i < 50; i++)); do
  compgen -G "$work/printout/kalvor2-*.pdf" >/dev/null && break
  sleep 0.1
done
made=$(cd "$work" && compgen -G "printout/kalvor2-*.pdf") || fail "no PDF file was made"
wait_gone "will be printed"
press Escape
wait_gone "View List"
press Escape
wait_gone "Recall"
press Escape
expect_restored 0
screen | grep -qxF "$made" || fail "the program did not name $made after it ended"
echo "printed_files_test: ok"
