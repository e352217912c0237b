#!/usr/bin/env bash
# Esc on the menu bar shows "GOOD BYE" on a cyan screen for a second, ends the
# program with status 0 and leaves the terminal as it was.
source "$(dirname "$0")/lib.sh"

start
tm send-keys -t "$session" Escape
wait_for "GOOD BYE" 2
shown=$(date +%s.%N)
expect_at 11 35 "GOOD BYE"
backgrounds=$(screen_with_colours | grep -oE $'\e\\[4[0-7]m' | sort -u | tr -d '\033')
[[ "$backgrounds" == "[46m" ]] || fail "the farewell screen is not all cyan: $backgrounds"
screen | sed -n 1p | grep -q '[^ ]' && fail "the farewell screen still shows the title row"
for ((i = 0; i < 50; i++)); do
  screen | grep -qF "GOOD BYE" || break
  sleep 0.05
done
gone=$(date +%s.%N)
# One second's pause, give or take the time it takes to look.
awk -v a="$shown" -v b="$gone" 'BEGIN { exit !(b - a >= 0.7) }' ||
  fail "GOOD BYE stood for less than a second"
expect_restored 0
echo "exit_test: ok"
