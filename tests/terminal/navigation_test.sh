#!/usr/bin/env bash
# Keys from the real terminal move through the menu bar, the pull-downs and
# the help pages.
source "$(dirname "$0")/lib.sh"

highlighted() { screen_with_colours | sed -n 2p | grep -qF $'\e[37m\e[41m'"$1"; }

start
eventually highlighted Worksheets || fail "Worksheets is not highlighted at start"

# Down opens the Worksheets pull-down, hanging from its title.
press Down
wait_for "Create"
expect_at 3 8 "┌──┴──┴──┐"
expect_at 4 8 "│ Create │██"
expect_at 5 8 "│ Recall │██"
expect_at 6 8 "└────────┘██"
expect_at 7 10 "██████████"
# An extended key is not its scan code's letter: Down (0, 80) is not "P".
press Up
wait_gone "Create"
eventually highlighted Worksheets || fail "Up in the pull-down moved the highlight"

# Right moves along the bar; Left does nothing there.
press Right
eventually highlighted Files || fail "Right did not highlight Files"
press_taken Left Up
highlighted Files || fail "Left or Up moved the highlight on the bar"

# Enter opens Files; Right closes it and highlights the next title only.
press Enter
wait_for "Load data file"
expect_at 4 19 "Load data file"
expect_at 5 19 "Backup data file"
press Right
wait_gone "Load data file"
eventually highlighted Utilitys || fail "Right in the Files pull-down did not highlight Utilitys"

press Down
wait_for "Calendar"
expect_at 4 37 "Calendar"
expect_at 5 37 "1Printer"
expect_at 6 37 "2Printer"
press Escape
wait_gone "Calendar"

# Help: four pages, Down and PgDn forward, PgUp back, Esc leaves.
press Right
eventually highlighted Help || fail "Right did not highlight Help"
press Enter
wait_for " 1 of 4 "
expect_at 22 37 " 1 of 4 "
expect_at 22 66 " ↑ ↓ "
expect_at 25 34 "<Esc> to exit "
press Down
wait_for " 2 of 4 "
press NPage
wait_for " 3 of 4 "
press NPage
wait_for " 4 of 4 "
expect_at 22 66 " ↑   "
press PPage
wait_for " 3 of 4 "
press Escape
wait_gone " of 4 "
eventually highlighted Help || fail "Help is not highlighted after leaving the help window"
expect_at 25 39 "<Enter> to select"

# Right on Help comes round to Worksheets.
press Right
eventually highlighted Worksheets || fail "Right on Help did not come round to Worksheets"
echo "navigation_test: ok"
