#!/usr/bin/env bash
# The paths of the files the printer made in this run are written to standard
# output after the terminal is given back.
source "$(dirname "$0")/lib.sh"

save_one_format
start
print_format_list
for ((i = 0; i < 50; i++)); do
  compgen -G "$work/printout/kalvor2-*.pdf" >/dev/null && break
  sleep 0.1
done
made=$(cd "$work" && compgen -G "printout/kalvor2-*.pdf") || fail "no PDF file was made"
leave_recall_and_quit
expect_restored 0
screen | grep -qxF "$made" || fail "the program did not name $made after it ended"
echo "printed_files_test: ok"
