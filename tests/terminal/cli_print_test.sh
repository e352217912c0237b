#!/usr/bin/env bash
# The command line of the real program with no terminal at all: standard
# input from /dev/null, standard output to a file, as from a scheduled job.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >KALVOR2.DAT
printf '"halves","Subtraction",3,10,1,1,1,1," 2","9","1"," 8","2","2","2","2"\r\n' >>KALVOR2.DAT
cp KALVOR2.DAT before.dat

# No settings file: the virtual PDF printer, folder "printout".
run print "WEEK 3" --pages 2
[[ $status -eq 0 ]] || fail "print: status $status: $err"
[[ $(wc -l <"$work/out") -eq 1 && "$out" == printout/WEEK3-*.pdf ]] || fail "print: stdout \"$out\""
[[ -f "$out" ]] || fail "print: no file $out"
[[ "$err" =~ ^seed\ [0-9]+$ ]] || fail "print: stderr \"$err\""
seed=${err#seed }
first=$out
[[ $(find printout -name '.*' | wc -l) -eq 0 ]] || fail "a hidden part file was left"

# The same seed reprints the same pages.
run print "WEEK 3" --pages 2 --seed "$seed"
[[ $status -eq 0 && "$out" != "$first" ]] || fail "reprint: status $status, \"$out\""
if command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null; then
  pdfinfo "$first" | grep -qx "Subject: *seed $seed" || fail "no seed in the PDF's subject"
  cmp -s <(pdftotext -layout "$first" -) <(pdftotext -layout "$out" -) || fail "reprint differs"
  run print "WEEK 3" --pages 2 --seed $((seed + 1))
  ! cmp -s <(pdftotext -layout "$first" -) <(pdftotext -layout "$out" -) || fail "another seed printed the same"
fi

# The screens' data file is only read.
cmp -s KALVOR2.DAT before.dat || fail "KALVOR2.DAT changed"
run list --tsv
[[ $status -eq 0 && $(wc -l <"$work/out") -eq 2 ]] || fail "list: $status, $out"
[[ $(head -1 "$work/out") == $'WEEK 3\tAddition\t4\t5\t1\t2\t1\t2\t1-9\t10-99\t1-9\t10-99' ]] ||
  fail "list: $(head -1 "$work/out")"

# A printer that fails: the device port on /dev/full is out of paper.
rm -rf printout
printf 'printer = device /dev/full\n' >KALVOR2.INI
run print halves --pages 3
[[ $status -eq 1 ]] || fail "/dev/full: status $status"
[[ -z "$out" ]] || fail "/dev/full: stdout \"$out\""
[[ $(tail -1 "$work/err") == "kalvor2: printer not ready (code 27): the printer /dev/full cannot be written: No space left on device" ]] ||
  fail "/dev/full: $err"
[[ ! -e printout ]] || fail "/dev/full: a PDF folder appeared"

# A PDF printer whose folder cannot be made completes no file.
echo "in the way" >blocked
printf 'printer = pdf blocked/out\n' >KALVOR2.INI
run print halves
[[ $status -eq 1 && $(tail -1 "$work/err") == "kalvor2: printer not ready (code 25): the PDF printer cannot make the folder blocked/out: Not a directory" ]] ||
  fail "blocked: $status, $err"
[[ $(find . -name '*.pdf' -o -name '*.part' | wc -l) -eq 0 ]] || fail "blocked: a file was left"

# A broken settings file is one line, not the screens' message.
printf 'printer = laser\n' >KALVOR2.INI
run print halves
[[ $status -eq 1 && "$err" == 'kalvor2: KALVOR2.INI line 1: unknown printer kind "laser"'* ]] ||
  fail "settings: $status, $err"
# Listing needs no settings at all (the order line, the heading, two formats).
run list
[[ $status -eq 0 && $(wc -l <"$work/out") -eq 4 ]] || fail "list with bad settings: $status"
rm KALVOR2.INI

run print nobody
[[ $status -eq 3 && "$err" == 'kalvor2: no saved format named "nobody" in KALVOR2.DAT' ]] || fail "nobody: $err"
run --version
[[ $status -eq 0 && "$out" == "kalvor2 (KALVORINE 2) 1.1" ]] || fail "--version: $out"
echo "cli_print_test: ok"
