#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP and SIGQUIT end the program by that signal and leave the
# terminal as it was, whether the program waits for a key or is busy.
source "$(dirname "$0")/lib.sh"

number() { kill -l "$1"; }

for signal in TERM INT HUP QUIT; do
  start
  press Down
  wait_for "Create"
  kill -s "$signal" "$(program_pid)"
  expect_restored $((128 + $(number "$signal")))
  tm kill-server
  socket="kv-term-$$-$RANDOM-$signal"
done

# Busy: the farewell pause does not read keys.
start
tm send-keys -t "$session" Escape
wait_for "GOOD BYE" 2
kill -s TERM "$(program_pid)"
expect_restored $((128 + $(number TERM)))
echo "signals_test: ok"
