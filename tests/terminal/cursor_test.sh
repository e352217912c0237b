#!/usr/bin/env bash
# The name entries show a cursor on every terminal type, although the screens
# before them hid it: the save name field (F10) at row 23, column 31.
source "$(dirname "$0")/lib.sh"

cursor() { tm display -p -t "$session" '#{cursor_flag} #{cursor_y} #{cursor_x}'; }
# The cursor as tmux shows it now, read anew on each call so that
# `eventually` waits for it: "FLAG ROW COLUMN", or only its flag.
cursor_is() { [[ "$(cursor)" == "$1" ]]; }
cursor_flag_is() { [[ "$(cursor | cut -d' ' -f1)" == "$1" ]]; }
# expect_cursor FLAG ROW COLUMN (rows and columns from 1)
expect_cursor() {
  local want="$1 $(($2 - 1)) $(($3 - 1))"
  eventually cursor_is "$want" ||
    fail "TERM=$term: cursor (flag, row, column from 0) is $(cursor), expected $want"
}

for term in tmux-256color xterm-256color screen-256color linux; do
  start TERM=$term
  to_action_line
  eventually cursor_flag_is 0 || fail "TERM=$term: the cursor shows on the action line"
  press F10
  wait_for "Input Name (max of 20 characters)"
  expect_cursor 1 23 31
  press A B
  expect_cursor 1 23 33
  tm kill-server
  socket="kv-term-$$-$RANDOM-$term"
done
echo "cursor_test: ok"
