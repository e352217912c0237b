#!/usr/bin/env bash
# The desktop launcher (packaging/kalvor2-launch), run from a copy beside a
# stand-in program, with stand-in terminals that record how they were asked
# to open and then run what they were given: which terminal it picks and at
# what size, the folder it makes and starts the program in, and that the
# home folder gets nothing else.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The installed layout, under a prefix with a blank in it.
prefix="$work/my prefix"
mkdir -p "$prefix/bin"
cp "$root/packaging/kalvor2-launch" "$prefix/bin/"
cat >"$prefix/bin/kalvor2" <<'STUB'
#!/bin/sh
pwd >"$KV_LOG/program.pwd"
STUB
chmod +x "$prefix/bin/kalvor2"
launcher="$prefix/bin/kalvor2-launch"

# Only the tools the launcher may use; no real terminal.
tools="$work/tools"
mkdir -p "$tools"
for tool in sh dash mkdir dirname basename grep tail readlink cat env; do
  ln -s "$(command -v "$tool")" "$tools/$tool"
done

# stand_in NAME: a terminal that records its arguments, one a line, then
# runs the command after -e or --.
stand_in() {
  mkdir -p "$work/terminals"
  cat >"$work/terminals/$1" <<'TERM'
#!/bin/sh
printf '%s\n' "$@" >"$KV_LOG/terminal.args"
while [ $# -gt 0 ]; do
  case $1 in -e|--) shift; exec "$@" ;; esac
  shift
done
exit 99
TERM
  chmod +x "$work/terminals/$1"
}

# setup CASE TERMINALS... : a fresh home and log, and the named stand-in
# terminals (with xdg-user-dir beside them when WITH_XDG=1).
setup() {
  local name=$1
  shift
  home="$work/$name/home"
  export KV_LOG="$work/$name/log"
  rm -rf "$work/$name" "$work/terminals"
  mkdir -p "$home" "$KV_LOG" "$work/terminals"
  for terminal in "$@"; do stand_in "$terminal"; done
  if [[ "${WITH_XDG:-0}" == 1 ]]; then
    ln -s "$(command -v xdg-user-dir)" "$work/terminals/xdg-user-dir"
  fi
}

# launch [LAUNCHER]: as the desktop starts it, from /, with nothing in the
# environment but HOME and a PATH of the tools and the stand-ins.
launch() {
  status=0
  (cd / && env -i HOME="$home" PATH="$tools:$work/terminals" KV_LOG="$KV_LOG" "${1:-$launcher}" \
    >"$KV_LOG/out" 2>"$KV_LOG/err") || status=$?
}

expect_args() {
  local expected
  expected=$(printf '%s\n' "$@")
  [[ "$(cat "$KV_LOG/terminal.args")" == "$expected" ]] ||
    fail "terminal arguments: $(cat "$KV_LOG/terminal.args")"
}

# expect_started FOLDER: the program ran in FOLDER, which is the only new
# thing in the home folder besides the documents set-up.
expect_started() {
  [[ $status -eq 0 ]] || fail "status $status: $(cat "$KV_LOG/err")"
  [[ -f "$KV_LOG/program.pwd" ]] || fail "the program did not start"
  [[ "$(cat "$KV_LOG/program.pwd")" == "$1" ]] || fail "started in $(cat "$KV_LOG/program.pwd"), not $1"
}

write_user_dirs() {
  mkdir -p "$home/.config" "$home/$1"
  printf '# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR="$HOME/%s"\n' "$1" \
    >"$home/.config/user-dirs.dirs"
}

if command -v xdg-user-dir >/dev/null 2>&1; then
  # A documents folder set up: KALVORINE2 inside it, in xterm at 80 x 25.
  WITH_XDG=1 setup docs xterm x-terminal-emulator gnome-terminal
  write_user_dirs "Mes Documents"
  launch
  expect_started "$home/Mes Documents/KALVORINE2"
  expect_args -title "KALVORINE 2" -geometry 80x25 -fa "DejaVu Sans Mono" -fs 12 -e "$launcher" --here
  [[ "$(ls -A "$home")" == ".config
Mes Documents" ]] || fail "home folder holds: $(ls -A "$home")"
  [[ "$(ls -A "$home/Mes Documents/KALVORINE2")" == "" ]] || fail "the folder is not the program's alone"
else
  echo "launcher test: xdg-user-dir not installed; its case is left out"
fi

# Without xdg-user-dir the launcher reads user-dirs.dirs itself.
setup parsed xterm
write_user_dirs Dokumente
launch
expect_started "$home/Dokumente/KALVORINE2"

# No documents folder: KALVORINE2 in the home folder, made at the first start
# and used as it is at the next.
setup nodocs xterm
launch
expect_started "$home/KALVORINE2"
touch "$home/KALVORINE2/KALVOR2.DAT"
launch
expect_started "$home/KALVORINE2"
[[ -f "$home/KALVORINE2/KALVOR2.DAT" ]] || fail "the second start lost the folder's files"
[[ "$(ls -A "$home")" == "KALVORINE2" ]] || fail "home folder holds: $(ls -A "$home")"

# A documents folder named in user-dirs.dirs but not there: the home folder.
setup missingdocs xterm
mkdir -p "$home/.config"
printf 'XDG_DOCUMENTS_DIR="$HOME/Gone"\n' >"$home/.config/user-dirs.dirs"
launch
expect_started "$home/KALVORINE2"

# The other terminals, each when it is the first one found.
setup debian x-terminal-emulator gnome-terminal
launch
expect_started "$home/KALVORINE2"
expect_args -T "KALVORINE 2" -e "$launcher" --here
setup gnome gnome-terminal
launch
expect_started "$home/KALVORINE2"
expect_args --geometry=80x25 -- "$launcher" --here

# Started through a link elsewhere, it still finds the program beside itself.
mkdir -p "$work/elsewhere"
ln -s "$launcher" "$work/elsewhere/kalvor2-launch"
setup linked xterm
launch "$work/elsewhere/kalvor2-launch"
expect_started "$home/KALVORINE2"

# No terminal at all: a clear message and status 1, nothing made.
setup none
launch
[[ $status -eq 1 ]] || fail "no terminal: status $status"
grep -q "no terminal found: install xterm" "$KV_LOG/err" || fail "no terminal: $(cat "$KV_LOG/err")"
[[ -z "$(ls -A "$home")" ]] || fail "no terminal: home folder holds $(ls -A "$home")"

# A folder that cannot be made is named, and nothing starts.
setup blocked xterm
touch "$home/KALVORINE2"
launch </dev/null
[[ $status -eq 1 ]] || fail "blocked folder: status $status"
grep -q "cannot make the folder $home/KALVORINE2" "$KV_LOG/err" || fail "blocked: $(cat "$KV_LOG/err")"
[[ ! -e "$KV_LOG/program.pwd" ]] || fail "blocked folder: the program started"

# --folder tells the folder without making it.
setup tell
folder=$(cd / && env -i HOME="$home" PATH="$tools" "$launcher" --folder)
[[ "$folder" == "$home/KALVORINE2" && ! -e "$folder" ]] || fail "--folder: $folder"

echo "launcher test: passed"
