#!/usr/bin/env bash
# Too small a terminal shows what is needed and what there is, keys typed
# meanwhile are dropped, and the whole screen comes back when it is large
# enough again, the program's state kept.
source "$(dirname "$0")/lib.sh"

start
press Right  # Files is current: state to keep
tm resize-window -t "$session" -x 80 -y 24
wait_for "It needs 80 columns x 25 rows,"
wait_for "it has   80 columns x 24 rows."
press_taken Down Down  # dropped while too small

tm resize-window -t "$session" -x 60 -y 25
wait_for "it has   60 columns x 25 rows."

tm resize-window -t "$session" -x 80 -y 25
wait_for "KALVORINE 2 v1.1"
wait_gone "columns x"
expect_at 1 32 " KALVORINE 2 v1.1 "
expect_at 2 25 "Files"
expect_at 25 65 "<Esc> to exit"
screen | grep -qF "Load data file" && fail "a key typed while the terminal was too small was taken"
files_current() { screen_with_colours | sed -n 2p | grep -qF $'\e[37m\e[41mFiles'; }
eventually files_current || fail "the current title was lost"
press Down
wait_for "Load data file"
press Escape
wait_gone "Load data file"

# A larger terminal: the screen stands at its top left.
tm resize-window -t "$session" -x 100 -y 30
expect_at 1 32 " KALVORINE 2 v1.1 "
expect_at 25 65 "<Esc> to exit"
[[ -z "$(screen | sed -n 26,30p | tr -d ' \n')" ]] || fail "rows below the screen are not empty"
echo "resize_test: ok"
