#!/usr/bin/env bash
# The fixed frame appears on the real terminal with its glyphs and colours,
# on an eight-colour terminal and on a 256-colour one.
source "$(dirname "$0")/lib.sh"

check_frame() {
  expect_at 1 32 " KALVORINE 2 v1.1 "
  # The date at column 2 ("December 12 2026") and the clock at column 71.
  [[ "$(text_at 1 2 30)" =~ ^(January|February|March|April|May|June|July|August|September|October|November|December)\ [0-9]{1,2}\ [0-9]{4}\ +$ ]] ||
    fail "no date at row 1, column 2: \"$(text_at 1 2 30)\""
  [[ "$(text_at 1 71 10)" =~ ^\ {1,2}[0-9]{1,2}:[0-5][0-9]\ [ap]m\ *$ ]] ||
    fail "no clock at row 1, column 71: \"$(text_at 1 71 10)\""
  expect_at 2 8 "Worksheets"
  expect_at 2 25 "Files"
  expect_at 2 37 "Utilitys"
  expect_at 2 52 "Help"
  expect_at 25 4 "Arrow keys <→ ↑ ↓> to move"
  expect_at 25 39 "<Enter> to select"
  expect_at 25 65 "<Esc> to exit"
}

# Title row cyan on blue, the current title light grey on red, the menu bar
# black on cyan, the desktop light grey.
check_colours() {
  local colours
  colours=$(screen_with_colours)
  grep -qE $'^\e\\[36m\e\\[44m +[A-Z][a-z]+ [0-9]+ [0-9]{4} + KALVORINE 2 v1\\.1' <<<"$colours" ||
    fail "title row is not cyan on blue: $(sed -n 1p <<<"$colours" | cat -v)"
  grep -qF $'\e[37m\e[41mWorksheets' <<<"$colours" ||
    fail "current title is not light grey on red: $(sed -n 2p <<<"$colours" | cat -v)"
  grep -qF $'\e[30m\e[46m       Files' <<<"$colours" ||
    fail "menu bar is not black on cyan: $(sed -n 2p <<<"$colours" | cat -v)"
  sed -n 3p <<<"$colours" | grep -qF $'\e[47m' || fail "desktop is not light grey"
}

start
check_frame
check_colours
# Two and a half polls later nothing has moved.
sleep 0.6
check_frame
tm kill-server

socket="kv-term-$$-$RANDOM-256"
start TERM=screen-256color
check_frame
check_colours
echo "frame_test: ok"
