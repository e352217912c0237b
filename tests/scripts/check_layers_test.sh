#!/usr/bin/env bash
# scripts/check-layers passes on the tree and fails, naming the place, on an
# include or a link that runs upward.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$root/scripts/check-layers" "$root" >/dev/null || fail "the tree itself breaks the layer order"

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/docs"
  cp -r "$root/src" "$work/tree/src"
  cp "$root/CMakeLists.txt" "$work/tree/"
  cp "$root/docs/ARCHITECTURE.md" "$work/tree/docs/"
}

# expect_fault WHAT TEXT: check-layers fails on the copy and says TEXT.
expect_fault() {
  local status=0
  "$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || status=$?
  [[ $status -eq 1 ]] || fail "$1: status $status, expected 1: $(cat "$work/out")"
  grep -qF -- "$2" "$work/out" || fail "$1: output lacks \"$2\": $(cat "$work/out")"
}

copy  # a screen helper reaching up into the menu bar
sed -i '1a #include "app/program.h"' "$work/tree/src/screen/draw.cpp"
expect_fault "upward include" "src/screen/draw.cpp:2: screen/ may not include app/"

copy  # printing reaching into the generation screen
sed -i '1a #include "generate/generate_problems.h"' "$work/tree/src/print/print_frame.h"
expect_fault "upward include in a header" "src/print/print_frame.h:2: print/ may not include generate/"

copy  # side by side is not below
sed -i '1a #include "utilities/calendar.h"' "$work/tree/src/transfer/transfer_data_file.cpp"
expect_fault "sideways include" "transfer/ may not include utilities/"

copy  # only main.cpp wires in the platform
sed -i '1a #include "platform/posix_disk.h"' "$work/tree/src/formats/format_file.cpp"
expect_fault "platform include" "formats/ may not include platform/"

copy  # a library linked against one above it
sed -i 's/^kv_library(kv_screen screen kv_records)/kv_library(kv_screen screen kv_records kv_app)/' \
  "$work/tree/CMakeLists.txt"
expect_fault "upward link" "kv_screen may not link kv_app"

echo "check-layers test: passed"
