#!/usr/bin/env bash
# Counts a generated English text of about 40 MB (and one four times larger) with kvtcount-cli
# and with `wc -w`, several runs each, and prints median times, their ratio, MB/s and peak memory.
# Usage: bench/wc_compare.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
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

# Seconds of one run of a command; its peak resident set in KiB goes to $work/rss.
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    read -r secs rss <"$work/time"
    echo "$rss" >"$work/rss"
    echo "$secs"
}

report() { # $1 file
    local f=$1 size mb k w kr
    size=$(stat -c %s "$f")
    mb=$(awk -v s="$size" 'BEGIN {printf "%.1f", s / 1048576}')
    k=$(for _ in $(seq 1 "$runs"); do timed "$cli" -q -o "$work/out.txt" "$f"; done | median)
    kr=$(cat "$work/rss")
    w=$(for _ in $(seq 1 "$runs"); do timed wc -w "$f"; done | median)
    awk -v mb="$mb" -v k="$k" -v w="$w" -v kr="$kr" -v loc="${LC_ALL:-${LANG:-C}}" 'BEGIN {
        printf "input %s MB (locale %s)\n", mb, loc
        printf "  kvtcount-cli  median %.3f s  %.1f MB/s  peak %.1f MB\n", k, mb / k, kr / 1024
        printf "  wc -w         median %.3f s  %.1f MB/s\n", w, mb / w
        printf "  ratio kvtcount-cli / wc -w = %.2f\n", k / w
    }'
}

make_text "$work/en40.txt" 40
report "$work/en40.txt"
for _ in 1 2 3 4; do cat "$work/en40.txt"; done >"$work/en160.txt"
report "$work/en160.txt"
