#!/usr/bin/env bash
# With no locale (LANG unset, or C, or POSIX) the glyphs still show: box
# lines, shadows and arrows, never "?" or raw bytes.
source "$(dirname "$0")/lib.sh"

check_glyphs() {
  expect_at 25 4 "Arrow keys <→ ↑ ↓> to move"
  press Down
  wait_for "Create"
  expect_at 3 8 "┌──┴──┴──┐"
  expect_at 4 8 "│ Create │██"
  expect_at 6 8 "└────────┘██"
  screen | grep -qF "?" && fail "a glyph was shown as \"?\""
  press Escape
  wait_gone "Create"
}

start -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES
check_glyphs
for locale in C POSIX; do
  tm kill-server
  socket="kv-term-$$-$RANDOM-$locale"
  start -u LC_ALL -u LC_CTYPE LANG=$locale
  check_glyphs
done
echo "locale_test: ok"
