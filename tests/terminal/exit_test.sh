#!/usr/bin/env bash
# Esc on the menu bar shows "GOOD BYE" on a cyan screen for a second, ends the
# program with status 0 and leaves the terminal as it was.
source "$(dirname "$0")/lib.sh"

start
sent=$(date +%s.%N)
tm send-keys -t "$session" Escape
# The farewell screen stands for a second only: every check reads the one
# picture taken while it stood.
farewell=""
for ((i = 0; i < 100; i++)); do
  picture=$(screen_with_colours)
  if grep -qF "GOOD BYE" <<<"$picture"; then
    farewell=$picture
    break
  fi
  sleep 0.05
done
[[ -n "$farewell" ]] || fail "\"GOOD BYE\" did not appear"
plain=$(sed $'s/\e\\[[0-9;]*m//g' <<<"$farewell")
[[ "$(sed -n 11p <<<"$plain" | cut -c35-42)" == "GOOD BYE" ]] ||
  fail "GOOD BYE is not at row 11, column 35: $(sed -n 11p <<<"$plain")"
backgrounds=$(grep -oE $'\e\\[4[0-7]m' <<<"$farewell" | sort -u | tr -d '\033')
[[ "$backgrounds" == "[46m" ]] || fail "the farewell screen is not all cyan: $backgrounds"
sed -n 1p <<<"$plain" | grep -q '[^ ]' && fail "the farewell screen still shows the title row"
expect_restored 0
# The program ended a second or more after the key was sent: the wrapper's
# status file was written as it ended, so a slow look cannot shorten this.
ended=$(date -r "$work/status" +%s.%N)
awk -v a="$sent" -v b="$ended" 'BEGIN { exit !(b - a >= 1.0) }' ||
  fail "the program ended $(awk -v a="$sent" -v b="$ended" 'BEGIN { print b - a }') s after Esc: GOOD BYE stood less than a second"
echo "exit_test: ok"
