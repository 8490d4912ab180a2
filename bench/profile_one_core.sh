#!/usr/bin/env bash
# The profile of kvtcount-cli -q -o FILE on KJV ×10 (the text of bench/one_core.sh) beside the
# C counter of bench/peers: instructions per byte of each, and the five functions where each
# spends most of its time.
#
# Usage: bench/profile_one_core.sh [kvtcount-cli...]   (default build/bin/kvtcount-cli)
#
# Instructions come from `perf stat -e instructions:u`; where the machine gives perf no hardware
# counters (a virtual machine), from callgrind, which counts every instruction exactly (the C
# counter is then built for AVX2, since valgrind does not run AVX-512). The top functions come
# from `perf record` (cycles, or cpu-clock samples without hardware counters), self time.
set -euo pipefail
clis=()
for cli in "$@"; do clis+=("$(realpath "$cli")"); done
cd "$(dirname "$0")/.."
[ ${#clis[@]} -gt 0 ] || clis=("$PWD/build/bin/kvtcount-cli")
work=$(mktemp -d /tmp/kvtcount-profile.XXXXXX)
trap 'rm -rf "$work"' EXIT

texts=$(bench/texts.sh)
text=$texts/kjv10.txt
bytes=$(stat -c %s "$text")

if perf stat -x, -e instructions:u -o "$work/probe" true 2>/dev/null && ! grep -q 'not supported' "$work/probe"; then
    counter=perf
    march=native
else
    counter=callgrind
    march=x86-64-v3
fi
cc -O2 -march=$march -o "$work/wordfreq" bench/peers/wordfreq.c

instructions() { # command...: prints the instructions of the command's run
    if [ $counter = perf ]; then
        perf stat -x, -e instructions:u -o "$work/stat" "$@" >/dev/null 2>&1
        awk -F, '/instructions/ {print $1}' "$work/stat"
    else
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$@" >/dev/null 2>"$work/valgrind"
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind"
    fi
}

top_five() { # command...: the five symbols with the most self samples
    perf record -q -F 4999 -o "$work/perf.data" "$@" >/dev/null 2>&1
    perf report -i "$work/perf.data" --stdio --no-children --sort symbol -g none 2>/dev/null >"$work/report"
    awk '/^ +[0-9.]+%/ && n < 5 {n++; p = $1; $1 = ""; sub(/^ +/, ""); sub(/( +-)* *$/, ""); printf "  %7s %s\n", p, substr($0, 1, 120)}' \
        "$work/report"
}

per_byte() { awk -v n="$1" -v b="$bytes" 'BEGIN {printf "%.1f", n / b}'; }

echo "KJV ×10: $text, $bytes bytes"
echo "instructions ($counter):"
c=$(instructions "$work/wordfreq" "$text" "$work/out.txt")
printf "  %-60s %15s  %s per byte\n" "wordfreq.c (cc -O2 -march=$march)" "$c" "$(per_byte "$c")"
for cli in "${clis[@]}"; do
    k=$(instructions "$cli" -q -o "$work/out.txt" "$text")
    printf "  %-60s %15s  %s per byte (%s × the C counter)\n" "$cli" "$k" "$(per_byte "$k")" \
        "$(awk -v a="$k" -v b="$c" 'BEGIN {printf "%.2f", a / b}')"
done
for cli in "${clis[@]}"; do
    echo "top five functions of $cli (perf record, self):"
    top_five "$cli" -q -o "$work/out.txt" "$text"
    # The scanner is one function once inlined: callgrind tells its instructions apart by the
    # source file they come from.
    echo "top five by instructions, inlined code by its source file (callgrind):"
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$cli" -q -o "$work/out.txt" "$text" \
        >/dev/null 2>&1
    callgrind_annotate "$work/callgrind" 2>/dev/null |
        awk '/file:function/ {on = 1; next}
            on && /^ *[0-9,]+ +\(/ && n < 5 {
                n++; count = $1; match($0, /\( *[0-9.]+%\)/); share = substr($0, RSTART, RLENGTH)
                where = substr($0, RSTART + RLENGTH); sub(/^ +/, "", where); sub(/ \[[^]]*\]$/, "", where)
                sub(/\(.*$/, "", where); sub(/^.*\//, "", where)
                printf "  %15s %s %s\n", count, share, substr(where, 1, 120)
            }'
done
echo "top five functions of wordfreq.c (perf record, self):"
top_five "$work/wordfreq" "$text" "$work/out.txt"
