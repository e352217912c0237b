#!/usr/bin/env bash
# A job cut short keeps its pages: the program ended by SIGINT, SIGTERM or
# SIGHUP at the answer sheet's prompt writes the worksheet page as the job's
# PDF, lists it on standard output and still ends by the signal. The fallback
# dialog's end lists the files made too.
source "$(dirname "$0")/lib.sh"
require_pdf_tools

number() { kill -l "$1"; }
program_stdout="$work/made.txt"

for signal in INT TERM HUP; do
  rm -rf "$work/printout" "$work/made.txt"
  start
  to_action_line
  to_answer_prompt
  kill -s "$signal" "$(program_pid)"
  expect_restored $((128 + $(number "$signal")))
  made=$(cd "$work" && compgen -G "printout/worksheet-*.pdf") || fail "SIG$signal: no PDF was kept"
  [[ "$(cat "$work/made.txt")" == "$made" ]] || fail "SIG$signal: stdout \"$(cat "$work/made.txt")\""
  [[ $(ls -A "$work/printout" | wc -l) -eq 1 ]] || fail "SIG$signal: more than the PDF: $(ls -A "$work/printout")"
  pdfinfo "$work/$made" | grep -qE '^Pages: +1$' || fail "SIG$signal: $(pdfinfo "$work/$made")"
  text=$(pdftotext "$work/$made" -)
  grep -qxF "A-1" <<<"$text" || fail "SIG$signal: the worksheet's header is not in the PDF: $text"
  grep -qF -- "- + - =" <<<"$text" || fail "SIG$signal: no problems in the PDF: $text"
  tm kill-server
  socket="kv-term-$$-$RANDOM-$signal"
done

# The fallback dialog: a data file that is a folder, after a page printed.
rm -rf "$work/printout" "$work/made.txt"
mkdir "$work/KALVOR2.DAT"
start
to_action_line
to_answer_prompt
press Escape
wait_gone "To print answers"
wait_for "Comparison"
press Escape
wait_gone "Comparison"
press r
wait_for "View List"
press Enter
wait_for "An unanticipated error"
press Escape
expect_restored 1
made=$(cd "$work" && compgen -G "printout/worksheet-*.pdf") || fail "fallback: no PDF"
[[ "$(cat "$work/made.txt")" == "$made" ]] || fail "fallback: stdout \"$(cat "$work/made.txt")\""
echo "cut_short_test: ok"
