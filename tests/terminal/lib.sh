# Shared by the terminal tests: runs the real program in a private tmux server
# of 80x25 and reads the screen back. Source it with the program's path as $1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pdf_tools.sh"
export LC_ALL=C.UTF-8  # so that bash counts columns in characters

[[ $# -ge 1 && -x "$1" ]] || { echo "usage: $0 PATH-TO-kalvor2" >&2; exit 2; }
program=$(realpath "$1")
socket="kv-term-$$-$RANDOM"
work=$(mktemp -d)
session=kv
# tmux keeps its sockets in TMUX_TMPDIR, and a server that ends leaves its
# socket behind: in the scratch folder, every server's socket goes with it.
export TMUX_TMPDIR="$work"

tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tm capture-pane -p -t "$session" >&2 2>/dev/null || true
  echo "----------------" >&2
  exit 1
}

# skip REASON: this machine cannot run the test; ctest reports it skipped
# (SKIP_RETURN_CODE 77), never passed.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Where the program's standard output and error go when set (a file); else
# to the pane, as from a shell.
program_stdout=""
program_stderr=""

# Starts the program in a fresh 80x25 pane through a small shell wrapper that
# records the terminal modes before and after and the exit status.
#   start [ENVIRONMENT...]   e.g. start TERM=screen-256color
start() {
  local redirect=""
  [[ -n "$program_stdout" ]] && redirect+=" >$(printf '%q' "$program_stdout")"
  [[ -n "$program_stderr" ]] && redirect+=" 2>$(printf '%q' "$program_stderr")"
  cat >"$work/wrapper.sh" <<WRAP
#!/bin/bash
cd "$work"
stty -g >"$work/modes.before"
echo "shell before the program"
env "\$@" "$program"$redirect
echo "exit status \$?" >"$work/status"
stty -g >"$work/modes.after"
echo "shell after the program"
exec sleep 3600
WRAP
  chmod +x "$work/wrapper.sh"
  local quoted=""
  for setting in "$@"; do quoted+=" $(printf '%q' "$setting")"; done
  env LANG=C.UTF-8 TERM=xterm tmux -u -L "$socket" -f /dev/null \
    new-session -d -x 80 -y 25 -s "$session" "$work/wrapper.sh$quoted"
  # A lone Esc must reach the program at once.
  tm set -g escape-time 0
  tm set -g status off
  wait_for "KALVORINE 2 v1.1"
  wait_for "<Esc> to exit"
}

screen() { tm capture-pane -p -t "$session"; }
screen_with_colours() { tm capture-pane -p -e -t "$session"; }
row() { screen | sed -n "${1}p"; }
# text_at ROW COLUMN LENGTH
text_at() {
  local line
  line=$(row "$1")
  line+=$(printf '%*s' 80 '')
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# wait_for TEXT [SECONDS]: until TEXT is on the screen.
wait_for() {
  local limit=$(( ${2:-5} * 10 ))
  local i
  for ((i = 0; i < limit; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "\"$1\" did not appear"
}

# wait_gone TEXT [SECONDS]: until TEXT has left the screen.
wait_gone() {
  local limit=$(( ${2:-5} * 10 ))
  local i
  for ((i = 0; i < limit; i++)); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "\"$1\" did not go away"
}

# press KEY...: tmux key names; each key is given time to be drawn, and an Esc
# the time the program waits to tell it from a key sequence.
press() {
  for k in "$@"; do
    tm send-keys -t "$session" "$k"
    if [[ "$k" == Escape ]]; then sleep 0.2; else sleep 0.1; fi
  done
}

# The bytes the program has read so far: while it waits for keys, only its
# input.
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io"; }

# key_bytes KEY: the bytes tmux sends for a key name.
key_bytes() {
  case $1 in
    Enter | Escape | Space | Tab | BSpace) echo 1 ;;
    Up | Down | Left | Right | Home | End | F1 | F2 | F3 | F4) echo 3 ;;
    NPage | PPage | IC | DC) echo 4 ;;
    F5 | F6 | F7 | F8 | F9 | F10 | F11 | F12) echo 5 ;;
    *) echo "${#1}" ;;
  esac
}

# True while the program sleeps in its one wait for input (poll or ppoll).
waiting_for_input() {
  local call
  read -r call _ <"/proc/$1/syscall" 2>/dev/null || return 1
  case $(uname -m) in
    x86_64) [[ "$call" == 7 || "$call" == 271 ]] ;;
    aarch64) [[ "$call" == 73 ]] ;;
    *) return 0 ;;
  esac
}

# press_taken KEY...: presses the keys, then waits until the program has read
# every byte of them and sleeps again in its wait for the next key. What the
# screen shows then is all that the keys did, however slow the machine: the
# way to show that a key changed nothing.
press_taken() {
  local pid want k i
  pid=$(program_pid)
  want=$(bytes_read "$pid")
  for k in "$@"; do want=$((want + $(key_bytes "$k"))); done
  press "$@"
  for ((i = 0; i < 200; i++)); do
    if (($(bytes_read "$pid") >= want)) && waiting_for_input "$pid"; then
      # A moment for tmux to draw what the program wrote: a slow tmux can
      # only hide a change here, never show one that did not happen.
      sleep 0.1
      return 0
    fi
    sleep 0.05
  done
  fail "the program did not take the keys $* (read $(($(bytes_read "$pid") - want)) bytes short)"
}

# expect_at ROW COLUMN TEXT: the text stands there (within a few seconds, for
# a busy machine).
expect_at() {
  local got
  local i
  for ((i = 0; i < 30; i++)); do
    got=$(text_at "$1" "$2" "${#3}")
    [[ "$got" == "$3" ]] && return 0
    sleep 0.1
  done
  fail "row $1 column $2: expected \"$3\", got \"$got\""
}

# eventually COMMAND...: true within a few seconds.
eventually() {
  local i
  for ((i = 0; i < 30; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The program's process id: the wrapper's child (read from /proc, so that
# nothing beyond bash and coreutils is needed).
program_pid() {
  local wrapper stat line fields
  wrapper=$(tm list-panes -t "$session" -F '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    read -r line <"$stat" 2>/dev/null || continue
    read -r -a fields <<<"${line##*) }"
    if [[ "${fields[1]}" == "$wrapper" ]]; then
      stat=${stat#/proc/}
      echo "${stat%/stat}"
      return 0
    fi
  done
  fail "the program is not running"
}

# Waits for the program to end and checks that the terminal is as it was.
expect_restored() {
  local want_status=$1
  local i
  for ((i = 0; i < 50; i++)); do
    [[ -f "$work/modes.after" ]] && break
    sleep 0.1
  done
  [[ -f "$work/modes.after" ]] || fail "the program did not end"
  wait_for "shell after the program"
  local status
  status=$(cat "$work/status")
  [[ "$status" == "exit status $want_status" ]] || fail "expected exit status $want_status, got: $status"
  cmp -s "$work/modes.before" "$work/modes.after" ||
    fail "terminal modes changed: $(cat "$work/modes.before") -> $(cat "$work/modes.after")"
  # The screen of before the program is back (the alternate screen is left).
  screen | grep -qF "shell before the program" || fail "the screen of before the program is not back"
  screen | grep -qF "KALVORINE" && fail "the program's screen is still there"
  return 0
}

# The keys from the menu bar to the action line of a new Addition format.
to_action_line() {
  press Down Enter Enter 1 1 1 1 Enter Enter Enter 3 Enter 3 Enter Enter
  wait_for "F10 to save format"
}

# From the action line, one page printed as shown: the job then waits at the
# prompt for the answer sheet.
to_answer_prompt() {
  press Enter
  wait_for "Input the number of pages to print"
  press 1 Enter
  wait_for "Print as shown Y/N ?"
  press y
  wait_for "To print answers"
}

# One saved format, "WEEK 3", in the work folder.
save_one_format() {
  printf '"WEEK 3","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' \
    >"$work/KALVOR2.DAT"
}

# From the menu bar: Recall, Print List, and Y to the question.
print_format_list() {
  press Down r
  wait_for "Print List"
  press Down Enter
  wait_for "List of formats will be printed Y/N ?"
  press y
}

# Once the list is printed: out of the recall menus and off the menu bar.
leave_recall_and_quit() {
  wait_gone "will be printed"
  press Escape
  wait_gone "View List"
  press Escape
  wait_gone "Recall"
  press Escape
}
