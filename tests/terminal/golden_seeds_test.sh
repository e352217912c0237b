#!/usr/bin/env bash
# The real program keeps the promise of tests/fixtures/golden_seeds.txt: for
# each case, `kalvor2 print NAME --pages P --seed S` to a device printer that
# is a plain file prints exactly the committed problems, page by page, row
# by row (the numerators' line, then the denominators' line of each row).
set -euo pipefail
[[ $# -ge 1 && -x "$1" ]] || { echo "usage: $0 PATH-TO-kalvor2" >&2; exit 2; }
program=$(realpath "$1")
fixture="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/fixtures/golden_seeds.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The formats of the cases as the data file holds them.
awk '$1 == "case" {
  split($10, r1, "-"); split($11, r2, "-"); split($12, r3, "-"); split($13, r4, "-")
  printf "\"%s\",\"%s\",%s,%s,%s,%s,%s,%s,\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\r\n",
    $2, $3, $4, $5, $6, $7, $8, $9, r1[1], r1[2], r2[1], r2[2], r3[1], r3[2], r4[1], r4[2]
}' "$fixture" >KALVOR2.DAT
printf 'printer = device printed.prn\n' >KALVOR2.INI

cases=0
while read -r _ name _ _ _ _ _ _ _ _ _ _ _ _ pages _ seed; do
  cases=$((cases + 1))
  rm -f printed.prn
  status=0
  "$program" print "$name" --pages "$pages" --seed "$seed" --no-answers </dev/null \
    >out.txt 2>err.txt || status=$?
  [[ $status -eq 0 ]] || fail "$name: status $status: $(cat err.txt)"
  [[ "$(cat err.txt)" == "seed $seed" ]] || fail "$name: stderr \"$(cat err.txt)\""

  # Expected: for each page and row, "N1 N2 N1 N2 ..." and "D1 D2 D1 D2 ...".
  awk -v name="$name" '
    $1 == "case" { inside = ($2 == name); next }
    !inside || $1 !~ /^[0-9]+$/ { next }
    {
      key = $1 " " $2
      if (key != last && last != "") { print top; print bottom; top = bottom = "" }
      last = key
      split($4, first, "/"); split($6, second, "/")
      top = top (top == "" ? "" : " ") first[1] " " second[1]
      bottom = bottom (bottom == "" ? "" : " ") first[2] " " second[2]
    }
    END { if (last != "") { print top; print bottom } }' "$fixture" >expected.txt
  # Printed: the lines that hold numbers and blanks only.
  tr -d '\r' <printed.prn | grep -E '^[ 0-9]*[0-9][ 0-9]*$' | sed -E 's/^ +//; s/ +$//; s/ +/ /g' \
    >printed.txt
  [[ -s expected.txt ]] || fail "$name: the fixture lists no problems"
  diff expected.txt printed.txt >diff.txt ||
    fail "$name, seed $seed: the program prints other problems than the committed ones:
$(cat diff.txt)"
done < <(grep '^case ' "$fixture")
((cases >= 5)) || fail "only $cases cases in $fixture"
echo "golden_seeds_test: $cases cases print the committed problems"
