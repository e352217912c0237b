#!/usr/bin/env bash
# A failure that no dialog knows ends the program through the fallback dialog;
# the terminal is given back and the program says why it ended. A data file
# that is a folder cannot be read at all, which is such a failure.
source "$(dirname "$0")/lib.sh"

mkdir "$work/KALVOR2.DAT"
start
press Down r Enter
wait_for "An unanticipated error"
expect_at 18 10 "An unanticipated error"
expect_at 19 15 "has occurred"
expect_at 21 15 "<Esc> to exit"
press_taken Enter x
screen | grep -qF "An unanticipated error" || fail "a key other than Esc closed the fallback dialog"
press Escape
expect_restored 1
wait_for "unanticipated error (code"
echo "fallback_test: ok"
