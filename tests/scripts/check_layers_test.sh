#!/usr/bin/env bash
# scripts/check-layers passes on the tree and fails, naming the place, on
# every kind of include, link or file that goes against the layer order.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$root/scripts/check-layers" "$root" >/dev/null || fail "the tree itself breaks the layer order"

# A clean copy of what the check reads: src/, the CMake files and the order.
mkdir -p "$work/clean/docs"
cp -r "$root/src" "$work/clean/src"
cp "$root/CMakeLists.txt" "$work/clean/"
cp "$root/docs/ARCHITECTURE.md" "$work/clean/docs/"
copy() {
  rm -rf "$work/tree"
  cp -r "$work/clean" "$work/tree"
}

copy
"$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || fail "the clean copy fails: $(cat "$work/out")"

# expect_fault WHAT TEXT: check-layers fails on the copy and says TEXT.
expect_fault() {
  local status=0
  "$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || status=$?
  [[ $status -eq 1 ]] || fail "$1: status $status, expected 1: $(cat "$work/out")"
  grep -qF -- "$2" "$work/out" || fail "$1: output lacks \"$2\": $(cat "$work/out")"
}

# plant WHAT FOLDER EXT TEXT FAULT: TEXT put on line 2 of the first FOLDER/*.EXT
# file is caught as "src/FOLDER/FILE:2: FAULT". The file is looked up, so
# that renames elsewhere do not break this test.
plant() {
  local file
  file=$(cd "$work/clean/src" && find "$2" -maxdepth 1 -name "*.$3" | sort | head -1)
  [[ -n "$file" ]] || fail "$1: no $2/*.$3 to plant in"
  copy
  sed -i "1a $4" "$work/tree/src/$file"
  expect_fault "$1" "src/$file:2: $5"
}

plant "upward quoted include" screen cpp '#include "app/program.h"' "screen/ may not include app/"
plant "upward include in a header" print h '#include "generate/generate_problems.h"' \
  "print/ may not include generate/"
plant "angle include" records h '#include <app/program.h>' "records/ may not include app/"
plant "quoted include with blanks" problems h '  #  include   "  print/printer_stream.h  "' \
  "problems/ may not include print/"
plant "include through a relative path" errors cpp '#include "../worksheet/range_editor.h"' \
  "errors/ may not include worksheet/"
plant "side by side: transfer and utilities" transfer cpp '#include "utilities/calendar.h"' \
  "transfer/ may not include utilities/"
plant "side by side: cli and app" cli cpp '#include <app/program.h>' "cli/ may not include app/"
plant "platform include from a layer" formats cpp '#include <platform/posix_disk.h>' \
  "formats/ may not include platform/"
plant "platform reaching above screen" platform cpp '#include "errors/error_dialogs.h"' \
  "platform/ may not include errors/"

copy # a header that belongs to no layer
printf '#pragma once\n' >"$work/tree/src/shared.h"
expect_fault "a header directly in src/" "src/shared.h: only main.cpp may sit directly in src/"

copy # a folder the order does not name
mkdir "$work/tree/src/annex"
printf '#pragma once\n' >"$work/tree/src/annex/page.h"
expect_fault "a folder outside the order" "folder annex/ has no place in the layer order"

copy # ... which is fine once the order names it
mkdir "$work/tree/src/annex"
# shellcheck disable=SC2016  # the backquotes are the order line's own
sed -i 's/^\(Layer order: .*`problems`\)/\1 → `annex`/' "$work/tree/docs/ARCHITECTURE.md"
printf '#include "problems/fraction.h"\n' >"$work/tree/src/annex/page.h"
"$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || fail "a new folder in the order: $(cat "$work/out")"
printf '#include "print/printer_stream.h"\n' >>"$work/tree/src/annex/page.h"
expect_fault "the new folder against the order" "src/annex/page.h:2: annex/ may not include print/"

# Loops of modules (a header with its source file): a use through a source
# file counts as much as one through a header, and the way round is named
# include by include.
copy # two modules, one using the other through its header, the other back through its source
printf '#pragma once\n#include "problems/loop_b.h"\n' >"$work/tree/src/problems/loop_a.h"
printf '#pragma once\n' >"$work/tree/src/problems/loop_b.h"
printf '#include "problems/loop_b.h"\n' >"$work/tree/src/problems/loop_b.cpp"
"$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || fail "a one-way use: $(cat "$work/out")"
printf '#include "problems/loop_a.h"\n' >>"$work/tree/src/problems/loop_b.cpp"
expect_fault "a loop through a source file" \
  "problems/loop_a: in a loop of 2 modules that use each other (problems/loop_a, problems/loop_b)"
grep -qF "src/problems/loop_a.h:2: problems/loop_a uses problems/loop_b" "$work/out" ||
  fail "the loop's first include is not named: $(cat "$work/out")"
grep -qF "src/problems/loop_b.cpp:2: problems/loop_b uses problems/loop_a" "$work/out" ||
  fail "the loop's way back is not named: $(cat "$work/out")"

copy # three modules round through a relative include, across folders, beside a module outside it
printf '#pragma once\n#include "print/ring_b.h"\n' >"$work/tree/src/print/ring_a.h"
printf '#pragma once\n#include "../typeset/ring_c.h"\n' >"$work/tree/src/print/ring_b.h"
printf '#pragma once\n' >"$work/tree/src/typeset/ring_c.h"
printf '#include "typeset/ring_c.h"\n#include "print/ring_a.h"\n' >"$work/tree/src/typeset/ring_c.cpp"
printf '#include "print/ring_a.h"\n' >"$work/tree/src/print/ring_user.cpp"
expect_fault "a loop of three modules" \
  "print/ring_a: in a loop of 3 modules that use each other (print/ring_a, print/ring_b, typeset/ring_c)"
grep -qF "src/print/ring_b.h:2: print/ring_b uses typeset/ring_c" "$work/out" ||
  fail "the relative include is not named: $(cat "$work/out")"
! grep -q "ring_user" "$work/out" || fail "a module outside the loop is named: $(cat "$work/out")"

copy # an include of a header that is not there makes no loop
printf '#pragma once\n#include "problems/gone.h"\n' >"$work/tree/src/problems/loop_a.h"
printf '#include "problems/loop_a.h"\n' >"$work/tree/src/problems/gone.cpp"
"$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || fail "a use of no header: $(cat "$work/out")"

# Links: the kv_library line itself, and target_link_libraries in its forms.
copy
sed -i 's/^kv_library(kv_screen screen kv_records)/kv_library(kv_screen screen kv_records kv_app)/' \
  "$work/tree/CMakeLists.txt"
expect_fault "upward link in kv_library" "kv_screen may not link kv_app"

link_line=$(($(grep -n '^kv_library(kv_cli ' "$work/clean/CMakeLists.txt" | cut -d: -f1) + 1))
links=(
  "target_link_libraries(kv_records PUBLIC kv_app)|kv_records may not link kv_app"
  "target_link_libraries(kv_print PRIVATE kv_formats)|kv_print may not link kv_formats"
  "TARGET_LINK_LIBRARIES (kv_errors INTERFACE \$<LINK_ONLY:kv_worksheet>)|kv_errors may not link kv_worksheet"
  "target_link_libraries(kv_transfer PUBLIC kv_utilities)|kv_transfer may not link kv_utilities"
  "target_link_libraries(kv_problems PUBLIC kv_platform)|kv_problems may not link kv_platform"
  "target_link_libraries(kv_formats PUBLIC kv_testkit)|kv_formats may not link kv_testkit"
)
for entry in "${links[@]}"; do
  copy
  sed -i "${link_line}i ${entry%%|*}" "$work/tree/CMakeLists.txt"
  expect_fault "link: ${entry%%|*}" "CMakeLists.txt:$link_line: ${entry#*|}"
done

copy # over several lines, the fault named at the line the call starts on
sed -i "${link_line}i target_link_libraries(\n  kv_screen  # the grid\n  PUBLIC\n    kv_records\n    kv_cli\n)" \
  "$work/tree/CMakeLists.txt"
expect_fault "link over several lines" "CMakeLists.txt:$link_line: kv_screen may not link kv_cli"

copy # a link that is allowed, over several lines, and a commented one
sed -i "${link_line}i target_link_libraries(kv_cli\n  PRIVATE kv_print)\n# target_link_libraries(kv_records PUBLIC kv_app)" \
  "$work/tree/CMakeLists.txt"
"$root/scripts/check-layers" "$work/tree" >"$work/out" 2>&1 || fail "an allowed link: $(cat "$work/out")"

echo "check-layers test: passed"
