#!/usr/bin/env bash
# A name sort on a full disk, in the real program with its folder on a small
# tmpfs: the copy cannot be written whole, the "Disk is write protected or
# full" dialog comes, Esc leaves KALVOR2.DAT as it was; with space freed and
# a key pressed the sort is done once more and the file holds every record
# once, in order. Mounting needs a machine that allows it: where it is not
# allowed the test reports itself skipped.
source "$(dirname "$0")/lib.sh"

if ! mount -t tmpfs -o size=512k kv-full-disk "$work" 2>"$work/mount.error"; then
  skip "no tmpfs can be mounted here ($(cat "$work/mount.error")); the full disk was not tried"
fi
unmount() {
  tm kill-server >/dev/null 2>&1 || true
  sleep 0.2
  umount -l "$work" 2>/dev/null || true
  cleanup
}
trap unmount EXIT

line() {
  printf '"%s","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' "$1"
}
for ((i = 1000; i >= 1; i--)); do line "$(printf 'Rec %04d' "$i")"; done >"$work/KALVOR2.DAT"
for ((i = 1; i <= 1000; i++)); do line "$(printf 'Rec %04d' "$i")"; done >"$work/sorted"
cp "$work/KALVOR2.DAT" "$work/unsorted"

start

# Fills the disk, then frees about half the size of the data file: the copy
# of the sort runs out of room part way through a record.
fill_disk() {
  dd if=/dev/zero of="$work/filler" bs=4k 2>/dev/null || true
  truncate -s -40K "$work/filler"
}

# From the list: the first entry, Sort, by Name, Yes.
start_name_sort() {
  wait_for "(Name)"
  press Enter
  wait_for "Rename"
  press Down Down Down Enter
  wait_for "Sort by"
  press n
  wait_for "List will be sorted by <Name> Y/N ?"
  press y
  wait_for "Disk is write protected or full"
  expect_at 18 6 "Disk is write protected or full"
}

# Worksheets, Recall, View List.
press Down Down Enter
wait_for "View List"
press Enter
fill_disk
start_name_sort
press Escape
wait_gone "Disk is write protected or full"
cmp -s "$work/KALVOR2.DAT" "$work/unsorted" || fail "Esc did not leave the data file as it was"

# The list is back: the same sort again, and this time the space is freed.
start_name_sort
rm -f "$work/filler"
press Space
wait_gone "Disk is write protected or full"
eventually cmp -s "$work/KALVOR2.DAT" "$work/sorted" ||
  fail "the retried sort did not leave every record once, in order"
[[ -f "$work/KALVOR2.DAT" && ! -L "$work/KALVOR2.DAT" ]] || fail "KALVOR2.DAT is not a regular file"
echo "full disk: Esc kept the old file, the retried sort wrote the new one whole"
