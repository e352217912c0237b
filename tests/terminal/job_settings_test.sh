#!/usr/bin/env bash
# KALVOR2.INI's problem choices and answer style reach the screens' print
# jobs: a new Addition format printed from the Create flow keeps like
# denominators and proper fractions, and its answer pages show the working.
source "$(dirname "$0")/lib.sh"
require_pdf_tools

printf 'denominators = like\nproper = yes\nanswers = worked\n' >"$work/KALVOR2.INI"
start
to_action_line
press Enter
wait_for "Input the number of pages to print"
press 1
wait_for "*TURN ON PRINTER*"
press Enter
wait_for "Print as shown Y/N ?"
press n
# Proper fractions only: no mixed-fraction question comes.
wait_for "To print answers"
press Enter
for ((i = 0; i < 100; i++)); do
  compgen -G "$work/printout/worksheet-*.pdf" >/dev/null && break
  sleep 0.1
done
made=$(cd "$work" && compgen -G "printout/worksheet-*.pdf") || fail "no PDF file was made"
text=$(pdftotext -layout "$work/$made" -)
# pdftotext may widen the blanks between words.
grep -qE "ANSWER SHEET +A-1" <<<"$text" || fail "no answer header in the PDF"
# 3 across, 3 down: the nine worked lines, each "N.  a/b + c/d = ...".
lines=$(grep -E '^ *[0-9]+\. +[0-9]+/[0-9]+ +\+ +[0-9]+/[0-9]+ += ' <<<"$text") ||
  fail "no worked answer lines in the PDF"
[[ $(wc -l <<<"$lines") -eq 9 ]] || fail "expected 9 worked lines, got: $lines"
while read -r _ first _ second _; do
  n1=${first%/*} d1=${first#*/} n2=${second%/*} d2=${second#*/}
  [[ $d1 -eq $d2 ]] || fail "unlike denominators in $first + $second"
  ((n1 < d1 && n2 < d2)) || fail "an improper fraction in $first + $second"
done <<<"$lines"

# The screens read KALVOR2.INI again at every job. Broken since the last job,
# it refuses the next one on row 25 and nothing is printed; mended, the job
# after goes to the printer folder it names now.
printf 'colour = blue\n' >"$work/KALVOR2.INI"
wait_for "Subtraction" 20
press Enter 1 1 1 1 Enter Enter Enter 3 Enter 3 Enter Enter
wait_for "F10 to save format"
press Enter
wait_for 'KALVOR2.INI line 1: unknown key "colour" (press a key)'
[[ $(ls "$work/printout" | wc -l) -eq 1 ]] || fail "a refused job printed: $(ls "$work/printout")"
press x
wait_gone "(press a key)"
printf 'printer = pdf later\nproper = yes\n' >"$work/KALVOR2.INI"
# The refused job leaves the format behind it: a new one to the action line.
wait_for "Subtraction"
press Enter 1 1 1 1 Enter Enter Enter 3 Enter 3 Enter Enter
wait_for "F10 to save format"
press Enter
wait_for "Input the number of pages to print"
press 1
wait_for "*TURN ON PRINTER*"
press Enter
wait_for "Print as shown Y/N ?"
press n
wait_for "To print answers" 20
press Escape
for ((i = 0; i < 100; i++)); do
  compgen -G "$work/later/worksheet-*.pdf" >/dev/null && break
  sleep 0.1
done
compgen -G "$work/later/worksheet-*.pdf" >/dev/null || fail "the job after the mended file went elsewhere"
echo "job_settings_test: ok"
