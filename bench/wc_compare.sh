#!/usr/bin/env bash
# Counts a generated English text of about 40 MB (and one four times larger) with kvtcount-cli
# and with `wc -w`, several runs each, and prints median times, their ratio, MB/s and peak memory.
# Usage: bench/wc_compare.sh [runs]   (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Real English prose, repeated: the sample text shipped with the program.
make_text() { # $1 file, $2 size in MB
    local f=$1 mb=$2
    : >"$f"
    while [ "$(stat -c %s "$f")" -lt $((mb * 1024 * 1024)) ]; do
        for _ in $(seq 1 200); do cat data/sample.txt; done >>"$f"
    done
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Wall-clock seconds of one run of a command (microsecond resolution).
timed() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f\n", b - a}'
}

fastest() { sort -n | head -1; }

report() { # $1 file
    local f=$1 size mb kr
    size=$(stat -c %s "$f")
    mb=$(awk -v s="$size" 'BEGIN {printf "%.1f", s / 1048576}')
    # The two programs take turns, so that a change in the machine's load falls on both.
    : >"$work/k"
    : >"$work/w"
    for _ in $(seq 1 "$runs"); do
        timed "$cli" -q -o "$work/out.txt" "$f" >>"$work/k"
        timed wc -w "$f" >>"$work/w"
    done
    # Peak resident memory, from one more run.
    /usr/bin/time -f "%M" -o "$work/rss" "$cli" -q -o "$work/out.txt" "$f" >/dev/null 2>&1
    kr=$(cat "$work/rss")
    awk -v mb="$mb" -v km="$(median <"$work/k")" -v kf="$(fastest <"$work/k")" \
        -v wm="$(median <"$work/w")" -v wf="$(fastest <"$work/w")" -v kr="$kr" \
        -v loc="${LC_ALL:-${LANG:-C}}" -v runs="$runs" 'BEGIN {
        printf "input %s MB (locale %s), %d runs each\n", mb, loc, runs
        printf "  kvtcount-cli  median %.3f s (%.1f MB/s)  fastest %.3f s  peak %.1f MB\n",
            km, mb / km, kf, kr / 1024
        printf "  wc -w         median %.3f s (%.1f MB/s)  fastest %.3f s\n", wm, mb / wm, wf
        printf "  ratio kvtcount-cli / wc -w: medians %.2f, fastest runs %.2f\n", km / wm, kf / wf
    }'
}

make_text "$work/en40.txt" 40
report "$work/en40.txt"
for _ in 1 2 3 4; do cat "$work/en40.txt"; done >"$work/en160.txt"
report "$work/en160.txt"
