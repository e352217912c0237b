#!/usr/bin/env bash
# Four command-line writers save, rename and delete formats in one folder for
# about 25 seconds while a fifth program removes the lock file over and over,
# as a tidy-up or a file-sync tool would. Each writer keeps the names it was
# told are done; at the end KALVOR2.DAT holds every one of them once, and no
# other. A long run: in the full scripts/test, not in --quick.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

seconds=${KV_STRESS_SECONDS:-25}
values=(--type addition --across 4 --down 5 --digits 1,2,1,2 --ranges 1-9,10-99,1-9,10-99)

# writer N: runs until the time is up; writes the names it holds to names.N
# and its counts to counts.N.
writer() {
  local w=$1 next=0 done=0 failed=0 status
  local -a mine=()
  local end=$((SECONDS + seconds))
  RANDOM=$((w * 7919))
  while ((SECONDS < end)); do
    local pick=$((RANDOM % 3))
    ((${#mine[@]} == 0)) && pick=0
    status=0
    case $pick in
      0)
        local name="W$w-$next"
        next=$((next + 1))
        "$program" save "$name" "${values[@]}" </dev/null >/dev/null 2>>"$work/err.$w" || status=$?
        ((status == 0)) && mine+=("$name")
        ;;
      1)
        local i=$((RANDOM % ${#mine[@]}))
        local name="W$w-$next"
        next=$((next + 1))
        "$program" rename "${mine[$i]}" "$name" </dev/null >/dev/null 2>>"$work/err.$w" || status=$?
        ((status == 0)) && mine[$i]=$name
        ;;
      2)
        local i=$((RANDOM % ${#mine[@]}))
        "$program" delete "${mine[$i]}" </dev/null >/dev/null 2>>"$work/err.$w" || status=$?
        ((status == 0)) && mine=("${mine[@]:0:$i}" "${mine[@]:$((i + 1))}")
        ;;
    esac
    if ((status == 0)); then done=$((done + 1)); else failed=$((failed + 1)); fi
  done
  printf '%s\n' "${mine[@]}" >"$work/names.$w"
  echo "$done $failed" >"$work/counts.$w"
}

# The fifth program: the lock file goes as soon as it is there.
remover() {
  local removed=0
  while [[ ! -e "$work/stop" ]]; do
    if rm "$work/.KALVOR2.DAT.lock" 2>/dev/null; then removed=$((removed + 1)); fi
  done
  echo "$removed" >"$work/removed"
}

remover &
remover_pid=$!
pids=()
for w in 1 2 3 4; do
  writer "$w" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
touch "$work/stop"
wait "$remover_pid"

sort "$work"/names.* | sed '/^$/d' >"$work/expected"
tr -d '\r' <KALVOR2.DAT | sed 's/^"\([^"]*\)".*/\1/' | sort >"$work/present"
done_total=0
failed_total=0
for w in 1 2 3 4; do
  read -r d f <"$work/counts.$w"
  done_total=$((done_total + d))
  failed_total=$((failed_total + f))
done
echo "lock stress: $done_total commands done, $failed_total failed, lock file removed" \
  "$(cat "$work/removed") times, $(wc -l <"$work/expected") records expected," \
  "$(wc -l <"$work/present") present"
if ! cmp -s "$work/expected" "$work/present"; then
  diff "$work/expected" "$work/present" | head -20 >&2
  fail "KALVOR2.DAT does not hold exactly the records the commands reported done"
fi
((done_total > 100)) || fail "too few commands ran to tell anything ($done_total)"
echo "lock_stress_test: ok"
