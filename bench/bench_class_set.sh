#!/usr/bin/env bash
# Time of a class set as a whole process: `kalvor2 print --versions 30` of a
# one-page format with its keys, in the modern style on the virtual PDF
# printer (the keys after each version, the key booklet at the end, and the
# worked keys), side by side in one run with turning the same set's classic text
# (the device stream of --versions 30: 30 worksheets and their answer pages)
# into a PDF with `enscript -p - | ps2pdf - out.pdf`; and, for scale,
# today's classic job of one page with its answers on the PDF printer. Goals:
# the modern set under a third of the pipeline's time; the classic job about
# a tenth to a fifth of it.
#
# Usage: bench/bench_class_set.sh [PATH-TO-kalvor2] [RUNS]
# Needs enscript and ghostscript (scripts/install-packages --for-bench); the
# tests do not.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$here/build/kalvor2}")
runs=${2:-11}
for tool in enscript ps2pdf; do
  command -v "$tool" >/dev/null || { echo "bench_class_set: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One page of 4 by 5 problems, two-digit second fractions.
printf '"Class","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"\r\n' >KALVOR2.DAT

printf 'printer = device set.txt\n' >KALVOR2.INI
"$program" print Class --versions 30 --seed 12345 </dev/null >/dev/null 2>&1
sheets=$(($(tr -cd '\n' <set.txt | wc -c) / 66))
printf 'printer = pdf out\n' >KALVOR2.INI

now() { date +%s%N; }
modern=()
booklet=()
worked=()
classic=()
pipeline=()
for ((i = 0; i < runs; i++)); do
  rm -rf out
  start=$(now)
  "$program" print Class --versions 30 --seed 12345 --style modern </dev/null >modern.txt 2>/dev/null
  modern+=($(($(now) - start)))
  start=$(now)
  "$program" print Class --versions 30 --seed 12345 --style modern --keys end </dev/null \
    >booklet.txt 2>/dev/null
  booklet+=($(($(now) - start)))
  start=$(now)
  "$program" print Class --versions 30 --seed 12345 --style modern --answers worked </dev/null \
    >worked.txt 2>/dev/null
  worked+=($(($(now) - start)))
  start=$(now)
  enscript -q -B -L 66 -p - set.txt | ps2pdf - text.pdf
  pipeline+=($(($(now) - start)))
  start=$(now)
  "$program" print Class --seed 12345 </dev/null >classic.txt 2>/dev/null
  classic+=($(($(now) - start)))
done

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
m=$(median "${modern[@]}")
b=$(median "${booklet[@]}")
w=$(median "${worked[@]}")
p=$(median "${pipeline[@]}")
c=$(median "${classic[@]}")
modern_pdf=$(cat modern.txt)
pages_of() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
pages=$(pages_of "$modern_pdf")
booklet_pdf=$(cat booklet.txt)
worked_pdf=$(cat worked.txt)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

echo "class set of 30 one-page versions with keys, median of $runs runs"
printf '%-58s %9s %9s\n' "" "wall ms" "bytes"
printf '%-58s %9s %9s\n' "kalvor2 print --versions 30 --style modern ($pages pages)" "$(ms "$m")" \
  "$(stat -c %s "$modern_pdf")"
printf '%-58s %9s %9s\n' "  the same, --keys end ($(pages_of "$booklet_pdf") pages)" "$(ms "$b")" \
  "$(stat -c %s "$booklet_pdf")"
printf '%-58s %9s %9s\n' "  the same, --answers worked ($(pages_of "$worked_pdf") pages)" "$(ms "$w")" \
  "$(stat -c %s "$worked_pdf")"
printf '%-58s %9s %9s\n' "enscript | ps2pdf of the classic set ($sheets sheets)" "$(ms "$p")" \
  "$(stat -c %s text.pdf)"
printf '%-58s %9s %9s\n' "kalvor2 print (one classic page and its answers)" "$(ms "$c")" \
  "$(stat -c %s "$(cat classic.txt)")"
echo "modern set / pipeline $(ratio "$m" "$p") (goal < 0.333)"
echo "modern set, --keys end / pipeline $(ratio "$b" "$p") (goal < 0.333)"
echo "modern set, worked keys / pipeline $(ratio "$w" "$p") (recorded)"
echo "classic job / pipeline $(ratio "$c" "$p") (goal about 0.1 to 0.2)"
awk -v r="$(ratio "$m" "$p")" -v e="$(ratio "$b" "$p")" 'BEGIN { exit !(r < 1 / 3 && e < 1 / 3) }'
