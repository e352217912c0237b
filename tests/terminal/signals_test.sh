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

# Busy: the farewell pause does not read keys. It lasts a second, so a
# machine too slow to see it in time tries again; the signal goes to the
# process known from before the key, so a late one is never sent elsewhere.
for attempt in 1 2 3; do
  start
  pid=$(program_pid)
  tm send-keys -t "$session" Escape
  wait_for "GOOD BYE" 5
  if kill -s TERM "$pid" 2>/dev/null; then
    expect_restored $((128 + $(number TERM)))
    break
  fi
  ((attempt < 3)) || fail "the farewell pause was over each time before the signal could be sent"
  tm kill-server
  socket="kv-term-$$-$RANDOM-busy$attempt"
done
echo "signals_test: ok"
