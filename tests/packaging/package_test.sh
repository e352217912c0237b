#!/usr/bin/env bash
# The package of a build folder: cmake --install under a prefix of the user's
# own, then cpack -G DEB, whose .deb is unpacked (never installed) and what it
# holds run: the program, the desktop entry under desktop-file-validate, the
# launcher with a stand-in terminal that records how it was asked to open,
# and the launcher inside a real 80 x 25 terminal (tmux), starting the program
# in its own folder of a home folder made for the test.
# Usage: package_test.sh BUILD-FOLDER   (exit 77: skipped, a tool is missing)
# cpack first builds everything of the build folder, as it always does: after
# scripts/test's build that is nothing, on a folder half built it is a while.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
socket="kv-package-$$"
# The tmux server's socket lies in the scratch folder and goes with it.
export TMUX_TMPDIR="$work"
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb tmux file; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool not installed"; exit 77; }
done
validate() {
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$1" || fail "desktop-file-validate $1"
  else
    echo "note: desktop-file-validate not installed (desktop-file-utils); entry not validated"
  fi
}

# --prefix under the user's home, with a blank in it: the entry names the
# launcher there, quoted, and the launcher finds the program beside itself.
prefix="$work/home/.local share"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
for file in bin/kalvor2 bin/kalvor2-launch share/man/man1/kalvor2.1 \
  share/applications/kalvor2.desktop share/icons/hicolor/scalable/apps/kalvor2.svg; do
  [[ -f "$prefix/$file" ]] || fail "cmake --install made no $file"
done
[[ -x "$prefix/bin/kalvor2-launch" ]] || fail "the launcher is not executable"
entry="$prefix/share/applications/kalvor2.desktop"
grep -qxF "Exec=\"$prefix/bin/kalvor2-launch\"" "$entry" || fail "Exec: $(grep Exec "$entry")"
grep -qxF "Icon=kalvor2" "$entry" || fail "no Icon=kalvor2"
grep -qxF "Terminal=false" "$entry" || fail "the launcher opens its own terminal"
validate "$entry"
if command -v python3 >/dev/null; then
  python3 -c 'import sys, xml.etree.ElementTree as E; assert E.parse(sys.argv[1]).getroot().tag.endswith("svg")' \
    "$prefix/share/icons/hicolor/scalable/apps/kalvor2.svg" || fail "the icon is no SVG"
fi

# The .deb.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1) ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
deb=$(find "$work/deb" -maxdepth 1 -name 'kalvor2_*.deb' | head -1)
[[ -n "$deb" ]] || fail "cpack made no kalvor2_*.deb: $(tail -5 "$work/cpack.log")"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libncursesw6 libcairo2 libfreetype6 libfontconfig1 fonts-dejavu-core; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *libcups2* ]] || fail "CUPS is not recommended"
[[ "$depends" != *cups* ]] || fail "CUPS is a hard dependency: $depends"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/kalvor2 usr/bin/kalvor2-launch usr/share/man/man1/kalvor2.1 \
  usr/share/applications/kalvor2.desktop usr/share/icons/hicolor/scalable/apps/kalvor2.svg; do
  grep -qxF "./$file" <<<"$contents" || fail "the .deb lacks $file"
done

unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
[[ "$("$unpacked/usr/bin/kalvor2" --version)" == "kalvor2 (KALVORINE 2) "* ]] || fail "--version"
grep -qxF 'Exec="/usr/bin/kalvor2-launch"' "$unpacked/usr/share/applications/kalvor2.desktop" ||
  fail "the packaged entry: $(grep Exec "$unpacked/usr/share/applications/kalvor2.desktop")"
validate "$unpacked/usr/share/applications/kalvor2.desktop"

# The packaged launcher with a stand-in xterm that records its arguments.
home="$work/home1"
mkdir -p "$home" "$work/fake"
cat >"$work/fake/xterm" <<'TERM'
#!/bin/sh
printf '%s\n' "$@" >"$KV_LOG"
TERM
chmod +x "$work/fake/xterm"
launcher="$unpacked/usr/bin/kalvor2-launch"
(cd / && env -i HOME="$home" PATH="$work/fake:/usr/bin:/bin" KV_LOG="$work/xterm.args" "$launcher") ||
  fail "launcher: status $?"
[[ "$(cat "$work/xterm.args")" == "$(printf '%s\n' -title "KALVORINE 2" -geometry 80x25 -fa "DejaVu Sans Mono" -fs 12 -e "$launcher" --here)" ]] ||
  fail "xterm arguments: $(cat "$work/xterm.args")"

# What the terminal then runs, in a real 80 x 25 terminal: the program's
# screens, in KALVORINE2 of a home folder without a documents folder.
home="$work/home2"
mkdir -p "$home"
env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 TERM=xterm TMUX_TMPDIR="$TMUX_TMPDIR" \
  tmux -u -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "$launcher --here; echo \"exit \$?\" >$work/status; sleep 3600"
tmux -L "$socket" set -g escape-time 0 >/dev/null
tmux -L "$socket" set -g status off >/dev/null
wait_for() {
  local i
  for ((i = 0; i < 100; i++)); do
    tmux -L "$socket" capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed \"$1\": $(tmux -L "$socket" capture-pane -p)"
}
wait_for "KALVORINE 2 v1.1"
[[ -d "$home/KALVORINE2" ]] || fail "no folder KALVORINE2 at the first start"
tmux -L "$socket" send-keys Escape
for ((i = 0; i < 100; i++)); do
  [[ -f "$work/status" ]] && break
  sleep 0.1
done
[[ "$(cat "$work/status" 2>/dev/null)" == "exit 0" ]] || fail "the program did not end well"
[[ "$(ls -A "$home")" == "KALVORINE2" ]] || fail "the home folder holds: $(ls -A "$home")"

echo "package test: passed"
