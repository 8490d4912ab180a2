#!/usr/bin/env bash
# Counts the same generated English text read by name, from a pipe on standard input and from
# standard input redirected from the file, several runs each taking turns; prints the median and
# fastest times, their ratios to the file by name, the peak memory of each and whether the lists
# agree.
# Usage: bench/stdin_vs_file.sh [MB] [runs]   (default 100 MB, 7 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
runs=${2:-7}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Real English prose, repeated: the sample text shipped with the program.
text=$work/text.txt
cat data/sample.txt >"$text"
while [ "$(stat -c %s "$text")" -lt $((mb * 1024 * 1024)) ]; do
    cat "$text" "$text" >"$work/twice" && mv "$work/twice" "$text"
done
truncate -s $((mb * 1024 * 1024)) "$text"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
timed() {
    local t0=$EPOCHREALTIME
    bash -c "$1" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f\n", b - a}'
}

declare -A command=(
    [file]="'$cli' -q -o '$work/out.file.txt' '$text'"
    [pipe]="cat '$text' | '$cli' -q -o '$work/out.pipe.txt' -"
    [redirect]="'$cli' -q -o '$work/out.redirect.txt' - < '$text'"
)
ways=(file pipe redirect)
for way in "${ways[@]}"; do : >"$work/times.$way"; done
for _ in $(seq 1 "$runs"); do
    for way in "${ways[@]}"; do
        timed "${command[$way]}" >>"$work/times.$way"
    done
done
fileMedian=$(median <"$work/times.file")
fileFastest=$(sort -n "$work/times.file" | head -1)
for way in "${ways[@]}"; do
    /usr/bin/time -f "%M" -o "$work/rss.$way" bash -c "${command[$way]}" >/dev/null 2>&1
    # The list, without the hint lines that name the input.
    tail -n +4 "$work/out.$way.txt" >"$work/list.$way"
    same=yes
    cmp -s "$work/list.file" "$work/list.$way" || same=no
    awk -v w="$way" -v mb="$mb" -v m="$(median <"$work/times.$way")" \
        -v f="$(sort -n "$work/times.$way" | head -1)" -v fm="$fileMedian" -v ff="$fileFastest" \
        -v r="$(cat "$work/rss.$way")" -v same="$same" -v runs="$runs" 'BEGIN {
        printf "%-8s %d MB  median %.3f s (%.3f)  fastest %.3f s (%.3f)  peak %.1f MB  same list: %s (%d runs)\n",
            w, mb, m, m / fm, f, f / ff, r / 1024, same, runs
    }'
done
