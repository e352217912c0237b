#!/usr/bin/env bash
# The data file's lock and scratch file in the real program: a second user
# in a shared folder may save after the first made the lock file; a lock
# file that is no file is named; a rewrite ended by a signal, or failing on
# a full disk, leaves no TEMP.DAT, and a stale TEMP.DAT does not stop the
# next one. Parts the machine cannot do (a second user, a tmpfs) are skipped
# with a line saying so; the test skips (77) only when it can do none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

values=(--type addition --across 4 --down 5 --digits 1,2,1,2 --ranges 1-9,10-99,1-9,10-99)
record() { printf '"%s","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' "$1"; }
done_parts=0

# ---- A lock file that is no file: its own message, naming it, and code 58.
record A >KALVOR2.DAT
for kind in folder link; do
  rm -rf .KALVOR2.DAT.lock
  if [[ $kind == folder ]]; then mkdir .KALVOR2.DAT.lock; else ln -s KALVOR2.DAT .KALVOR2.DAT.lock; fi
  for command in "list" "save B ${values[*]}" "delete A"; do
    # shellcheck disable=SC2086
    run $command
    [[ $status -eq 1 && "$err" == *".KALVOR2.DAT.lock is not a regular file"*"(code 58)"* ]] ||
      fail "$kind lock file, $command: $status $err"
  done
  [[ "$(cat KALVOR2.DAT)" == "$(record A)" ]] || fail "$kind lock file: the data file changed"
done
rm -rf .KALVOR2.DAT.lock
done_parts=$((done_parts + 1))

# ---- A second user in a shared folder.
other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [[ $(id -u) -eq 0 ]] && "${other[@]}" true 2>/dev/null; then
  shared=$(mktemp -d /tmp/kv-shared-XXXXXX)
  chmod 0777 "$shared"
  (
    cd "$shared"
    record A >KALVOR2.DAT
    chmod 0666 KALVOR2.DAT
    umask 022
    "$program" list >/dev/null 2>&1 || fail "list in the shared folder"
    [[ $(stat -c %a .KALVOR2.DAT.lock) == 666 ]] ||
      fail "the lock file is $(stat -c %a .KALVOR2.DAT.lock), not the data file's 666"
    # A lock file of an earlier version, made under the umask: the other user
    # opens it read-only, and still locks.
    chmod 0644 .KALVOR2.DAT.lock
    for command in "save B ${values[*]}" "rename B C" "delete A"; do
      # shellcheck disable=SC2086
      "${other[@]}" "$program" $command </dev/null >/dev/null 2>"$shared/err" ||
        fail "the other user's $command: $(cat "$shared/err")"
    done
    [[ "$(cat KALVOR2.DAT)" == "$(record C)" ]] || fail "shared folder: $(cat KALVOR2.DAT)"
  ) || { rm -rf "$shared"; exit 1; }
  rm -rf "$shared"
  done_parts=$((done_parts + 1))
else
  echo "skipped: no second user (needs root and setpriv)"
fi

# ---- A rewrite ended by each signal: no TEMP.DAT, and the data file whole,
# old or new.
for ((i = 0; i < 100000; i++)); do record "R$i"; done >big
for signal in TERM INT HUP; do
  caught=0
  for _ in $(seq 10); do
    cp big KALVOR2.DAT
    setsid "$program" rename R0 Renamed </dev/null >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 500); do
      [[ -e TEMP.DAT ]] && break
      sleep 0.002
    done
    if [[ -e TEMP.DAT ]] && kill -s "$signal" "$pid" 2>/dev/null; then caught=1; fi
    wait "$pid" || true
    [[ ! -e TEMP.DAT ]] || fail "SIG$signal left TEMP.DAT"
    [[ $(wc -l <KALVOR2.DAT) -eq 100000 ]] || fail "SIG$signal: the data file is not whole"
    [[ $caught -eq 1 ]] && break
  done
  [[ $caught -eq 1 ]] || fail "SIG$signal never came while TEMP.DAT was there"
done
done_parts=$((done_parts + 1))

# ---- A full disk: the rewrite fails with the file as it was and no
# TEMP.DAT; a stale TEMP.DAT from a crash does not stop the next rewrite.
disk=$(mktemp -d /tmp/kv-full-XXXXXX)
if mount -t tmpfs -o size=1m kv-full "$disk" 2>/dev/null; then
  (
    cd "$disk"
    for ((i = 0; i < 6000; i++)); do record "R$i"; done >KALVOR2.DAT # about 410 KB
    cp KALVOR2.DAT before
    "$program" rename R0 First </dev/null >/dev/null 2>"$disk/err" && fail "the rename fit"
    grep -q "it is as it was" "$disk/err" || fail "full disk: $(cat "$disk/err")"
    cmp -s KALVOR2.DAT before || fail "full disk: the data file changed"
    [[ ! -e TEMP.DAT ]] || fail "full disk: TEMP.DAT left"
    rm before
    # As a crash would leave it: a TEMP.DAT of nearly the whole file.
    head -c 400000 KALVOR2.DAT >TEMP.DAT
    "$program" rename R0 Second </dev/null >/dev/null 2>"$disk/err" ||
      fail "a stale TEMP.DAT stopped the rename: $(cat "$disk/err")"
    [[ ! -e TEMP.DAT && $(head -c 9 KALVOR2.DAT) == '"Second",' ]] || fail "after a stale TEMP.DAT"
  ) || { umount -l "$disk"; rm -rf "$disk"; exit 1; }
  umount -l "$disk"
  done_parts=$((done_parts + 1))
else
  echo "skipped: no tmpfs can be mounted here, the full disk was not tried"
fi
rm -rf "$disk"

# ---- Messages: a bad value of a megabyte is quoted by its start, and a
# count of one is singular.
record A >KALVOR2.DAT
{
  printf 'paper = '
  head -c 1000000 /dev/zero | tr '\0' 'x'
  printf '\n'
} >KALVOR2.INI
run print A
[[ $status -eq 1 && ${#err} -lt 300 && "$err" == *'unknown paper "'*'…" (letter or a4)'* ]] ||
  fail "a megabyte in KALVOR2.INI: status $status, ${#err} bytes on stderr"
rm KALVOR2.INI
run export A --to gift --questions 1
[[ $status -eq 0 && "$out" == "// KALVORINE 2: 1 question from"* ]] || fail "export of 1: $out"
echo "cli_data_file_test: ok ($done_parts parts)"
