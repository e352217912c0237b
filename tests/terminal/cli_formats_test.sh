#!/usr/bin/env bash
# The real program's command line making and changing formats, printing to a
# PDF file of the user's choice and exporting, without a terminal.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

run save "WEEK 3" --type addition --across 4 --down 5 --digits 1,2,1,2 --ranges 1-9,10-99,1-9,10-99
[[ $status -eq 0 && -z "$out$err" ]] || fail "save: $status $out $err"
run save halves --type Subtraction --across 3 --down 10 --digits 1,1,1,1 --ranges 1-9,1-9,2-2,2-2
[[ $status -eq 0 ]] || fail "save halves: $status $err"
expected=$(printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n"halves","Subtraction",3,10,1,1,1,1," 2","9","1"," 8","2","2","2","2"\r\n_')
[[ "$(cat KALVOR2.DAT; printf _)" == "$expected" ]] || fail "KALVOR2.DAT: $(od -c KALVOR2.DAT | head)"
cp KALVOR2.DAT saved.dat

# A printer that cannot print: --output goes to the PDF file all the same.
printf 'printer = device /dev/full\n' >KALVOR2.INI
run print --type Division --across 3 --down 3 --digits 1,1,1,1 --ranges 1-9,1-9,1-9,1-9 --output "sheet one.pdf"
[[ $status -eq 0 && "$out" == "sheet one.pdf" ]] || fail "print values: $status \"$out\" $err"
[[ "$(head -c 5 "sheet one.pdf")" == "%PDF-" ]] || fail "no PDF"
cmp -s KALVOR2.DAT saved.dat || fail "print from values saved something"
cp "sheet one.pdf" first.pdf
run print halves --output "sheet one.pdf"
[[ $status -eq 1 && "$err" == *'kalvor2: "sheet one.pdf" already exists (--force replaces it)'* ]] ||
  fail "existing output: $status $err"
cmp -s "sheet one.pdf" first.pdf || fail "an existing file was written over"
run print halves --output "sheet one.pdf" --force --seed 9
[[ $status -eq 0 ]] || fail "--force: $status $err"
! cmp -s "sheet one.pdf" first.pdf || fail "--force did not replace the file"
# (The data file's lock aside.)
[[ $(find . -name '.*' -type f ! -name .KALVOR2.DAT.lock | wc -l) -eq 0 ]] ||
  fail "a hidden part file was left: $(find . -name '.*')"

run export halves --to moodle-xml --questions 7 --seed 9 --output quiz.xml
[[ $status -eq 0 && "$out" == quiz.xml && "$err" == "seed 9" ]] || fail "export: $status $out $err"
[[ $(grep -c '<question type="shortanswer">' quiz.xml) -eq 7 ]] || fail "export: $(head quiz.xml)"
run export halves --to gift --questions 7 --seed 9
[[ $status -eq 0 && $(grep -c '^::halves [1-7]::' "$work/out") -eq 7 ]] || fail "gift: $out"

run show halves
[[ $status -eq 0 && "$(head -1 "$work/out")" == "Subtraction" ]] || fail "show: $out"
run rename halves "Halves 2"
[[ $status -eq 0 ]] || fail "rename: $err"
run delete "WEEK 3"
[[ $status -eq 0 ]] || fail "delete: $err"
expected=$(printf '"Halves 2","Subtraction",3,10,1,1,1,1," 2","9","1"," 8","2","2","2","2"\r\n_')
[[ "$(cat KALVOR2.DAT; printf _)" == "$expected" ]] || fail "after rename and delete: $(cat KALVOR2.DAT)"
run delete "WEEK 3"
[[ $status -eq 3 ]] || fail "delete again: $status"
run save "Halves 2" --type Addition --across 3 --down 3 --digits 1,1,1,1 --ranges 1-9,1-9,1-9,1-9
[[ $status -eq 2 ]] || fail "save over without --replace: $status"
echo "command-line formats test: passed"
