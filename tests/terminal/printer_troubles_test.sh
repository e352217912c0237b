#!/usr/bin/env bash
# A printer that cannot work says so when the job begins, before a page is
# printed, and the reason (the path and the system's error) is written on
# standard error once the terminal is given back. Paths from the settings
# reach standard error with their control bytes escaped.
source "$(dirname "$0")/lib.sh"

program_stdout="$work/made.txt"
program_stderr="$work/errors.txt"

# setting | what stands in the way | the dialog | what standard error must say
cases=(
  "printer = pdf sheets|touch sheets|PRINTER NOT READY|kalvor2: the PDF printer cannot make the folder sheets: "
  "printer = device gone/lpt1.prn|true|Device unavailable|kalvor2: the printer gone/lpt1.prn cannot be opened: No such file or directory"
)
for case in "${cases[@]}"; do
  IFS='|' read -r setting obstacle dialog says <<<"$case"
  rm -rf "$work"/sheets "$work"/*.txt
  printf '%s\r\n' "$setting" >"$work/KALVOR2.INI"
  (cd "$work" && $obstacle)
  start
  to_action_line
  press Enter
  wait_for "Input the number of pages to print"
  press 1 Enter
  wait_for "Print as shown Y/N ?"
  press y
  wait_for "$dialog"
  screen | grep -qF "To print answers" && fail "$setting: the pages went on before the dialog"
  kill -s TERM "$(program_pid)"
  expect_restored 143
  grep -qF -- "$says" "$work/errors.txt" || fail "$setting: stderr is \"$(cat "$work/errors.txt")\""
  [[ ! -s "$work/made.txt" ]] || fail "$setting: files listed: $(cat "$work/made.txt")"
  tm kill-server
  socket="kv-term-$$-$RANDOM-${setting//[^a-z]/}"
done

# A folder name that would set the terminal's title if written raw.
rm -f "$work"/*.txt
printf 'printer = pdf out\033]0;owned\007x\n' >"$work/KALVOR2.INI"
save_one_format
start
print_format_list
leave_recall_and_quit
expect_restored 0
# Standard output is a file here, not a person: it gets the path's exact
# bytes, so that a script can open the file. Standard error is read by a
# person and shows them escaped.
grep -qE $'^out\x1b\\]0;owned\x07x/kalvor2-[0-9-]+\\.pdf$' "$work/made.txt" ||
  fail "the listed path is \"$(cat -v "$work/made.txt")\""
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/errors.txt" &&
  fail "a control byte reached standard error"
echo "printer_troubles_test: ok"
