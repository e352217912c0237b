#!/usr/bin/env bash
# The launcher in a real xterm on a virtual X display (Xvfb): the window
# opens at 80 x 25, and F10 pressed in it reaches the program as its key
# sequence instead of opening a terminal menu. The program is a stand-in that
# reports its terminal's size and the bytes of the first key it reads.
# Exit 77 (skipped) when Xvfb, xterm or xdotool is not installed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in Xvfb xterm xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/home"
cp "$root/packaging/kalvor2-launch" "$work/bin/"
cat >"$work/bin/kalvor2" <<'STUB'
#!/bin/sh
stty raw -echo
pwd >"$KV_LOG/pwd.part" && mv "$KV_LOG/pwd.part" "$KV_LOG/pwd"
stty size >"$KV_LOG/size.part" && mv "$KV_LOG/size.part" "$KV_LOG/size"
dd bs=1 count=5 2>/dev/null | od -An -c | tr -s ' ' >"$KV_LOG/key.part"
mv "$KV_LOG/key.part" "$KV_LOG/key"
STUB
chmod +x "$work/bin/kalvor2"

# wait_file FILE: until the stand-in has written it (at most 20 s).
wait_file() {
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -f "$1" ]] && return 0
    sleep 0.1
  done
  fail "no $(basename "$1") from the program"
}

# A free display: Xvfb writes its number to the pipe when it is ready.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"

KV_LOG="$work" HOME="$work/home" "$work/bin/kalvor2-launch" &
wait_file "$work/size"
[[ "$(cat "$work/size")" == "25 80" ]] || fail "xterm opened at $(cat "$work/size") (rows columns)"
[[ "$(cat "$work/pwd")" == "$work/home/KALVORINE2" ]] || fail "started in $(cat "$work/pwd")"

window=$(xdotool search --sync --name '^KALVORINE 2$' | head -1)
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers F10
wait_file "$work/key"
# ESC [ 2 1 ~ : the F10 of an xterm.
[[ "$(cat "$work/key")" == " 033 [ 2 1 ~" ]] || fail "F10 arrived as: $(cat "$work/key")"
echo "launcher in xterm: passed"
