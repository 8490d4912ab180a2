#!/usr/bin/env bash
# Counts the same text as UTF-16 (about 40 MB, with a byte-order mark) and as UTF-8 with
# kvtcount-cli, taking turns, and prints median times, their ratio and peak memory; then the same
# with the whole text on one line (the long-line pieces).
# Usage: bench/utf16_compare.sh [runs]   (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# English prose with German, Greek and Russian lines among it, repeated to 21 MB of UTF-8.
: >"$work/u8.txt"
while [ "$(stat -c %s "$work/u8.txt")" -lt $((21 * 1024 * 1024)) ]; do
    for _ in $(seq 1 100); do
        cat data/sample.txt tests/fixtures/encodings/same_text.txt
    done >>"$work/u8.txt"
done
tr '\r\n' '  ' <"$work/u8.txt" >"$work/u8line.txt"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
timed() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f\n", b - a}'
}
peak() { # peak resident memory in MB of one run
    /usr/bin/time -f "%M" -o "$work/rss" "$cli" -q -o "$work/out.txt" "$1" >/dev/null 2>&1
    awk '{printf "%.1f", $1 / 1024}' "$work/rss"
}

compare() { # $1 UTF-8 file, $2 label
    local u8=$1 u16=$work/u16.txt
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$u8"; } >"$u16"
    cmp -s <("$cli" -q "$u8" 2>/dev/null) <("$cli" -q "$u16" 2>/dev/null) ||
        echo "  (the two lists differ!)"
    : >"$work/a"
    : >"$work/b"
    for _ in $(seq 1 "$runs"); do
        timed "$cli" -q -o "$work/out.txt" "$u16" >>"$work/a"
        timed "$cli" -q -o "$work/out.txt" "$u8" >>"$work/b"
    done
    awk -v label="$2" -v s16="$(stat -c %s "$u16")" -v s8="$(stat -c %s "$u8")" \
        -v m16="$(median <"$work/a")" -v m8="$(median <"$work/b")" \
        -v p16="$(peak "$u16")" -v p8="$(peak "$u8")" -v runs="$runs" 'BEGIN {
        printf "%s, %d runs each\n", label, runs
        printf "  UTF-16  %.1f MB  median %.3f s  peak %s MB\n", s16 / 1048576, m16, p16
        printf "  UTF-8   %.1f MB  median %.3f s  peak %s MB\n", s8 / 1048576, m8, p8
        printf "  ratio UTF-16 / UTF-8: %.2f\n", m16 / m8
    }'
}

compare "$work/u8.txt" "lines as written"
compare "$work/u8line.txt" "the whole text on one line"
