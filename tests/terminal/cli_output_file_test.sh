#!/usr/bin/env bash
# --output of print and export in the real program: a regular file is
# replaced only with --force and keeps its mode, a new one takes the umask; a
# link stays a link; standard output, an open descriptor, a FIFO and a device
# are written into as they are, with nothing else on standard output; a FIFO
# nobody reads and a folder are refused at once with status 2; and a signal
# leaves no scratch file behind.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_lib.sh"

printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >KALVOR2.DAT
gift=(export "WEEK 3" --to gift --seed 7)
pdf=(print "WEEK 3" --seed 7)
run "${gift[@]}"
[[ $status -eq 0 ]] || fail "export: $status $err"
expected_gift=$out

hidden() { find "$work" -name '.*' ! -name '.KALVOR2.DAT.lock' ! -path "$work"; }
no_hidden() { [[ -z $(hidden) ]] || fail "$1: scratch files left: $(hidden)"; }
mode() { stat -c %a "$1"; }

# Standard output and an open descriptor: the bytes go to the descriptor
# already open, and nothing else is written to standard output.
run "${gift[@]}" --output /dev/stdout
[[ $status -eq 0 && "$out" == "$expected_gift" ]] || fail "export to /dev/stdout: $status $err"
setsid "$program" "${pdf[@]}" --output /dev/stdout </dev/null >"$work/stdout.pdf" 2>"$work/err" ||
  fail "print to /dev/stdout: $(cat "$work/err")"
[[ $(head -c 5 "$work/stdout.pdf") == "%PDF-" ]] || fail "print to /dev/stdout: no PDF"
[[ $(tail -c 6 "$work/stdout.pdf" | tr -d '\n') == "%%EOF" ]] ||
  fail "print to /dev/stdout: something after the PDF: $(tail -c 100 "$work/stdout.pdf" | od -c)"
setsid "$program" "${gift[@]}" --output /dev/fd/3 </dev/null >"$work/out" 2>"$work/err" 3>"$work/fd3"
[[ ! -s "$work/out" && "$(cat "$work/fd3")" == "$expected_gift" ]] || fail "export to /dev/fd/3"
rm -f "$work/stdout.pdf" "$work/fd3" "$work/out"

# A FIFO: written into when a program reads it, refused at once when none
# does, and a FIFO afterwards either way.
mkfifo "$work/fifo"
started=$SECONDS
status=0
timeout 10 "$program" "${gift[@]}" --output "$work/fifo" </dev/null >"$work/out" 2>"$work/err" ||
  status=$?
[[ $status -eq 2 ]] || fail "a FIFO without a reader: status $status, $(cat "$work/err")"
((SECONDS - started < 5)) || fail "a FIFO without a reader was waited on"
grep -q "is a FIFO that no program reads from" "$work/err" || fail "FIFO: $(cat "$work/err")"
cat "$work/fifo" >"$work/from-fifo" &
reader=$!
for _ in $(seq 50); do
  status=0
  "$program" "${gift[@]}" --output "$work/fifo" </dev/null >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 2 ]] || break
  sleep 0.1 # the reader has not opened its end yet
done
wait "$reader"
[[ $status -eq 0 && ! -s "$work/out" ]] || fail "a FIFO with a reader: $status $(cat "$work/err")"
[[ "$(cat "$work/from-fifo")" == "$expected_gift" && -p "$work/fifo" ]] || fail "FIFO: the bytes"
rm -f "$work/fifo" "$work/from-fifo"

# A character device is written into, never replaced (as root, this once
# made /dev/null a PDF).
run "${pdf[@]}" --output /dev/null --force
[[ $status -eq 0 && -c /dev/null && -z "$out" ]] || fail "print to /dev/null: $status $err"
run "${gift[@]}" --output /dev/null --force
[[ $status -eq 0 && -c /dev/null && -z "$out" ]] || fail "export to /dev/null: $status $err"

# A folder, and a link to one, are refused with status 2.
mkdir "$work/folder"
ln -s folder "$work/to-folder"
for target in folder to-folder; do
  for command in gift pdf; do
    declare -n words=$command
    run "${words[@]}" --output "$target" --force
    [[ $status -eq 2 && "$err" == *"is a folder"* ]] || fail "$command to $target: $status $err"
  done
done
[[ -d "$work/folder" && -L "$work/to-folder" ]] || fail "the folder was touched"

# A link to a regular file in another folder: the file is replaced, the link
# stays, and the new version is made beside the file.
mkdir "$work/elsewhere"
for command in gift pdf; do
  declare -n words=$command
  echo old >"$work/elsewhere/target"
  chmod 604 "$work/elsewhere/target"
  ln -sf elsewhere/target "$work/link"
  run "${words[@]}" --output link
  [[ $status -eq 1 && "$err" == *"already exists (--force replaces it)"* ]] ||
    fail "$command over a link without --force: $status $err"
  run "${words[@]}" --output link --force
  [[ $status -eq 0 && -L "$work/link" ]] || fail "$command over a link: $status $err"
  ! cmp -s <(echo old) "$work/elsewhere/target" && [[ $(mode "$work/elsewhere/target") == 604 ]] ||
    fail "$command over a link: the file was not replaced with its mode kept"
done
rm -rf "$work/elsewhere" "$work/link" "$work/folder" "$work/to-folder"

# A new file takes the umask, a replaced one keeps its mode, in both.
for command in gift pdf; do
  declare -n words=$command
  (umask 077 && setsid "$program" "${words[@]}" --output "new-$command" </dev/null >/dev/null 2>&1)
  [[ $(mode "new-$command") == 600 ]] || fail "$command: a new file under umask 077 is $(mode "new-$command")"
  chmod 644 "new-$command"
  (umask 077 && setsid "$program" "${words[@]}" --output "new-$command" --force </dev/null >/dev/null 2>&1)
  [[ $(mode "new-$command") == 644 ]] || fail "$command: a replaced file became $(mode "new-$command")"
done
no_hidden "the writes above"

# A print ended by a signal while its new version is being made leaves no
# scratch file and no half a file.
for signal in TERM INT HUP; do
  caught=0
  for _ in 1 2 3 4 5; do
    setsid "$program" print "WEEK 3" --versions 99 --pages 5 --output big.pdf </dev/null \
      >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      [[ -n $(hidden) ]] && break
      sleep 0.01
    done
    if [[ -n $(hidden) ]] && kill -s "$signal" "$pid" 2>/dev/null; then caught=1; fi
    wait "$pid" || true
    [[ $caught -eq 1 ]] && break
    rm -f big.pdf
  done
  [[ $caught -eq 1 ]] || fail "SIG$signal never came while the scratch file was there"
  no_hidden "SIG$signal"
  [[ ! -e big.pdf ]] || fail "SIG$signal: part of a PDF was put in place"
done
echo "cli_output_file_test: ok"
