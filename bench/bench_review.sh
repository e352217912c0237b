#!/usr/bin/env bash
# Time of a class set of review sheets as a whole process: `kalvor2 print A B
# C D --each 5 --versions 30 --style modern` (four formats, one of each
# operation, five problems from each, with the keys) on the virtual PDF
# printer, side by side in one run with turning the same problems' text
# into a PDF with `enscript -p - | ps2pdf - out.pdf`. The text is made
# beforehand from `export A B C D --questions 5 --seed CODE --math text`
# of every version's code (the same problems, as the export promises), laid
# out as the classic pages lay out a sheet and its answers: a heading per
# format, one numbered problem a line, then the answers, each version
# starting on a new 66-line sheet. Goal: the review set under a third of the
# pipeline's time.
#
# Usage: bench/bench_review.sh [PATH-TO-kalvor2] [RUNS]
# Needs enscript and ghostscript (scripts/install-packages --for-bench); the
# tests do not.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$here/build/kalvor2}")
runs=${2:-11}
for tool in enscript ps2pdf pdfinfo; do
  command -v "$tool" >/dev/null || { echo "bench_review: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%s\r\n' \
  '"Add","Addition",4,5,1,2,1,2,"1","9","10","99","1","9","10","99"' \
  '"Take","Subtraction",3,4,1,1,1,1,"1","9","1","9","2","9","2","9"' \
  '"Times","Multiplication",5,3,1,1,1,1,"1","9","1","9","2","9","2","9"' \
  '"Share","Division",4,4,1,1,1,1,"1","9","1","9","2","9","2","9"' >KALVOR2.DAT
printf 'printer = pdf out\n' >KALVOR2.INI
review=(print Add Take Times Share --each 5 --versions 30 --seed 12345 --style modern)

# The same problems as text: every version's export, laid out as a sheet.
"$program" "${review[@]}" </dev/null >/dev/null 2>codes.txt
grep -c '^code ' codes.txt >/dev/null
: >set.txt
while read -r _ code; do
  "$program" export Add Take Times Share --questions 5 --seed "$code" --to gift --math text \
    </dev/null 2>/dev/null >export.txt
  awk -v code="$code" '
    function flush_page() { while (lines % 66 != 0) { print ""; lines++ } }
    function out(s) { print s; lines++ }
    /^\$CATEGORY:/ { n = split($0, parts, "/"); heading[++sections] = parts[n]; next }
    /^::/ {
      q++; text = $0; sub(/^::[^:]*::\[html\]Work out /, "", text); sub(/\. Write.*/, "", text)
      problem[q] = text; section[q] = sections; next
    }
    /^\t=/ && !(q in answer) { answer[q] = substr($0, 3) }
    END {
      out("Fractions review" sprintf("%56s", "R-1  " code)); out("")
      out("Name ____________________  Date __________  Score ____ / " q); out("")
      for (k = 1; k <= q; k++) {
        if (section[k] != section[k - 1]) { out(""); out(heading[section[k]]); out("") }
        out(sprintf("%4d.  %s = __________", k, problem[k])); out("")
      }
      flush_page()
      out("Answer key: Fractions review" sprintf("%44s", "Key R-1  " code)); out("")
      for (k = 1; k <= q; k++) {
        if (section[k] != section[k - 1]) { out(""); out(heading[section[k]]) }
        out(sprintf("%4d.  %s", k, answer[k]))
      }
      flush_page()
    }' export.txt >>set.txt
done < <(grep '^code ' codes.txt)
sheets=$(($(tr -cd '\n' <set.txt | wc -c) / 66))

now() { date +%s%N; }
modern=()
pipeline=()
for ((i = 0; i < runs; i++)); do
  rm -rf out
  start=$(now)
  "$program" "${review[@]}" </dev/null >modern.txt 2>/dev/null
  modern+=($(($(now) - start)))
  start=$(now)
  enscript -q -B -L 66 -p - set.txt | ps2pdf - text.pdf
  pipeline+=($(($(now) - start)))
done

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
least() { printf '%s\n' "$@" | sort -n | head -1; }
most() { printf '%s\n' "$@" | sort -n | tail -1; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
m=$(median "${modern[@]}")
p=$(median "${pipeline[@]}")
modern_pdf=$(cat modern.txt)
pages=$(pdfinfo "$modern_pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')

echo "30 review sheets of 4 sections x 5 problems with keys, median (min to max) of $runs runs"
printf '%-62s %22s %9s\n' "" "wall ms" "bytes"
printf '%-62s %22s %9s\n' "kalvor2 print A B C D --each 5 --versions 30 ($pages pages)" \
  "$(ms "$m") ($(ms "$(least "${modern[@]}")") to $(ms "$(most "${modern[@]}")"))" \
  "$(stat -c %s "$modern_pdf")"
printf '%-62s %22s %9s\n' "enscript | ps2pdf of the same problems' text ($sheets sheets)" \
  "$(ms "$p") ($(ms "$(least "${pipeline[@]}")") to $(ms "$(most "${pipeline[@]}")"))" \
  "$(stat -c %s text.pdf)"
echo "review set / pipeline $(ratio "$m" "$p") (goal < 0.333)"
awk -v r="$(ratio "$m" "$p")" 'BEGIN { exit !(r < 1 / 3) }'
