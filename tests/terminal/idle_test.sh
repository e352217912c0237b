#!/usr/bin/env bash
# Waiting for a key, the program sleeps until the minute on row 1 turns: no
# wake-up in between (voluntary context switches from /proc), and the clock
# shows the new minute within a second of its turn.
source "$(dirname "$0")/lib.sh"

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }
second() { date +%-S; }

start
pid=$(program_pid)
# A window of a few seconds that holds no turn of the minute.
while (( $(second) < 1 || $(second) > 50 )); do sleep 0.2; done
sleep 0.5  # the first frame's last writes settle
before=$(switches "$pid")
sleep 5
after=$(switches "$pid")
(( after - before == 0 )) || fail "the program woke $((after - before)) times in 5 s of idling"

# The next turn of the minute: row 1 shows it within a second.
shown=$(text_at 1 71 10)
for ((i = 0; i < 1400; i++)); do
  [[ "$(text_at 1 71 10)" == "$shown" ]] || break
  sleep 0.05
done
into=$(date +%S.%N)
clock=$(date +%-I:%M)
awk -v s="$into" 'BEGIN { exit !(s < 1.0) }' || fail "the clock turned $into s into the minute"
[[ "$(text_at 1 71 10)" == *"$clock"* ]] || fail "row 1 shows \"$(text_at 1 71 10)\" at $clock"
echo "idle_test: ok"
