#!/usr/bin/env bash
# After a job on the PDF printer, row 25 names the PDF once the screen is
# back: until about 5 seconds have passed or a key comes, and that key still
# does what it always does.
source "$(dirname "$0")/lib.sh"

footer="Arrow keys <→ ↑ ↓> to move"

# The PDF the last job made (the newest in FOLDER).
newest_pdf() {
  local folder=$1 i
  for ((i = 0; i < 50; i++)); do
    compgen -G "$work/$folder/*.pdf" >/dev/null && break
    sleep 0.1
  done
  (cd "$work" && ls -t "$folder"/*.pdf 2>/dev/null | head -n 1)
}

# expect_notice TEXT: row 25 begins with TEXT (padded blanks trimmed).
expect_notice() {
  local got i
  for ((i = 0; i < 50; i++)); do
    got=$(row 25 | sed 's/ *$//')
    [[ "$got" == "$1" ]] && return 0
    sleep 0.1
  done
  fail "row 25: expected \"$1\", got \"$got\""
}

# One worksheet page printed from the action line, no answers: the screen
# goes back to the menu of operations.
print_one_worksheet() {
  to_action_line
  to_answer_prompt
  press Escape
  wait_gone "To print answers" 20
  wait_for "Subtraction"
}

fresh_run() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work/printout" "$work/KALVOR2.INI"
  start
}

# (a) Worksheets: the notice names the PDF, then gives row 25 back by itself.
fresh_run
print_one_worksheet
pdf=$(newest_pdf printout)
[[ "$pdf" == printout/worksheet-*.pdf ]] || fail "worksheets: no PDF named after the unsaved format: $pdf"
expect_notice " PDF: $pdf"
screen | grep -qF "$footer" && fail "the footer and the notice both show"
wait_gone " PDF: " 20
expect_notice "   $footer         <Enter> to select         <Esc> to exit"
# The operations menu stays as it was: the notice's end is no key.
screen | grep -qF "Subtraction" || fail "the notice's end closed the menu"

# (b) A key while the notice stands ends it and acts as always: Esc closes
# the menu of operations.
fresh_run
print_one_worksheet
expect_notice " PDF: $(newest_pdf printout)"
press_taken Escape
screen | grep -qF "Subtraction" && fail "Esc on the notice did not close the menu"
screen | grep -qF " PDF: " && fail "the notice stayed after a key"
screen | grep -qF "$footer" || fail "the footer did not come back after a key"
# One Esc was one key: the Create/Recall menu is still open.
screen | grep -qF "Recall" || fail "Esc on the notice acted twice"

# (c) The printed list of formats: the notice, and Esc on it closes the
# recall menu as always.
fresh_run
save_one_format
print_format_list
wait_gone "will be printed" 20
pdf=$(newest_pdf printout)
[[ "$pdf" == printout/kalvor2-*.pdf ]] || fail "list: no PDF was made"
expect_notice " PDF: $pdf"
press_taken Escape
screen | grep -qF "View List" && fail "Esc on the list's notice did not close the recall menu"
screen | grep -qF " PDF: " && fail "the list's notice stayed after a key"

# (d) A control byte in the folder's name shows escaped, never raw.
tm kill-server >/dev/null 2>&1 || true
printf 'printer = pdf out\033x\n' >"$work/KALVOR2.INI"
start
print_one_worksheet
pdf=$(newest_pdf $'out\033x')
[[ -n "$pdf" ]] || fail "no PDF in the folder with a control byte"
expect_notice " PDF: out\\x1Bx/${pdf##*/}"

# A long folder name is cut at its front, so that the file's name stays.
tm kill-server >/dev/null 2>&1 || true
long="a-folder-with-a-name-far-too-long-for-one-row-of-the-screen-$(printf '%060d' 0)"
printf 'printer = pdf %s\n' "$long" >"$work/KALVOR2.INI"
start
print_one_worksheet
pdf=$(newest_pdf "$long")
[[ -n "$pdf" ]] || fail "no PDF in the long folder"
# 80 columns: " PDF: ...", the path's last 70 characters, a blank.
expect_notice " PDF: ...${pdf: -70}"
[[ $(row 25 | sed 's/ *$//' | wc -m) -eq 80 ]] || fail "the long notice is not 79 columns wide"

echo "pdf_notice_test: ok"
