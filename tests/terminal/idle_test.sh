#!/usr/bin/env bash
# Waiting for a key, the program sleeps until the minute on row 1 turns: no
# wake-up in between (voluntary context switches from /proc), and at the
# turn it wakes by itself and shows the new minute.
source "$(dirname "$0")/lib.sh"

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
second() { date +%-S; }

start
pid=$(program_pid)
# Five seconds within one minute, from the moment the program waits for a
# key; a window that the turn of a minute cut (a slow machine) is tried again.
for attempt in 1 2 3; do
  while (($(second) < 1 || $(second) > 50)); do sleep 0.2; done
  for ((i = 0; i < 100; i++)); do
    waiting_for_input "$pid" && break
    sleep 0.05
  done
  waiting_for_input "$pid" || fail "the program is not waiting for a key"
  minute=$(date +%H%M)
  before=$(switches "$pid")
  sleep 5
  after=$(switches "$pid")
  [[ "$(date +%H%M)" == "$minute" ]] && break
  ((attempt < 3)) || fail "no five seconds within one minute could be watched"
done
((after - before == 0)) || fail "the program woke $((after - before)) times in 5 s of idling"

# The next turn of the minute: the program wakes for it by itself and row 1
# shows the new minute.
shown=$(text_at 1 71 10)
before=$(switches "$pid")
for ((i = 0; i < 1400; i++)); do
  [[ "$(text_at 1 71 10)" == "$shown" ]] || break
  sleep 0.05
done
clock=$(date +%-I:%M)
[[ "$(text_at 1 71 10)" != "$shown" ]] || fail "row 1 still shows \"$shown\" at $clock"
[[ "$(text_at 1 71 10)" == *"$clock"* ]] || fail "row 1 shows \"$(text_at 1 71 10)\" at $clock"
# Woken once for the minute, perhaps twice around a timer's edge; never a
# wake-up per second or per poll.
woke=$(($(switches "$pid") - before))
((woke >= 1 && woke <= 3)) || fail "the program woke $woke times for one turn of the minute"
echo "idle_test: ok"
