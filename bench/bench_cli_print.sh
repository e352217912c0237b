#!/usr/bin/env bash
# Time of `kalvor2 print` as a whole process, from start to exit, for the
# largest job there is (5 pages of 10 rows by 5 problems, with the answer
# sheet: 10 sheets of 66 lines) on the virtual PDF printer, side by side in
# one run with turning the same 10 sheets of text into a PDF with
# `enscript -p - | ps2pdf - out.pdf`. Goal: under a third of the pipeline's
# time, and a file under 150 KB.
#
# Usage: bench/bench_cli_print.sh [PATH-TO-kalvor2] [RUNS]
# Needs enscript and ghostscript (apt-get install enscript ghostscript); the
# tests do not.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$here/build/kalvor2}")
runs=${2:-15}
for tool in enscript ps2pdf; do
  command -v "$tool" >/dev/null || { echo "bench_cli_print: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Two-digit numbers everywhere: the widest lines and the longest answers.
printf '"Big","Addition",5,10,2,2,2,2,"10","99","10","99","10","99","10","99"\r\n' >KALVOR2.DAT

# The job's own bytes, through the device port into a file: the 10 sheets of
# text for the other pipeline.
printf 'printer = device job.txt\n' >KALVOR2.INI
"$program" print Big --pages 5 --seed 12345 </dev/null >/dev/null 2>&1
sheets=$(($(tr -cd '\n' <job.txt | wc -c) / 66))
printf 'printer = pdf out\n' >KALVOR2.INI

now() { date +%s%N; }
ours=()
theirs=()
for ((i = 0; i < runs; i++)); do
  rm -rf out
  start=$(now)
  "$program" print Big --pages 5 --seed 12345 </dev/null >path.txt 2>/dev/null
  ours+=($(($(now) - start)))
  start=$(now)
  enscript -q -B -L 66 -p - job.txt | ps2pdf - text.pdf
  theirs+=($(($(now) - start)))
done

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }
ours_median=$(median "${ours[@]}")
theirs_median=$(median "${theirs[@]}")
pdf=$(cat path.txt)
ours_size=$(stat -c %s "$pdf")
theirs_size=$(stat -c %s text.pdf)
ratio=$(awk -v a="$ours_median" -v b="$theirs_median" 'BEGIN { printf "%.3f", a / b }')

echo "kalvor2 print, 5 pages with answers ($sheets sheets), median of $runs runs"
printf '%-46s %10s %10s\n' "" "wall ms" "bytes"
printf '%-46s %10s %10s\n' "kalvor2 print Big --pages 5 (pdf port)" "$(ms "$ours_median")" "$ours_size"
printf '%-46s %10s %10s\n' "enscript -p - | ps2pdf - out.pdf (same text)" "$(ms "$theirs_median")" "$theirs_size"
echo "ratio $ratio (goal < 0.333); file $((ours_size / 1024)) KB (goal < 150 KB)"
awk -v r="$ratio" -v s="$ours_size" 'BEGIN { exit !(r < 1 / 3 && s < 150 * 1024) }' &&
  echo "goal met" || echo "goal NOT met"
