#!/usr/bin/env bash
# A docx of about 10 MB of document.xml (bench/make_big_docx.py: the body of a fixture repeated)
# counted by kvtcount-cli -q -o FILE, side by side with `unzip -p FILE word/document.xml` (the
# member inflated alone) and, when given, another build of the command line; the runs take
# turns. Prints the median and fastest time of each, the ratios of the medians and the peak
# memory of each, and whether the two builds wrote the same listing.
#
# Usage: bench/docx_once.sh [runs [other-kvtcount-cli [MB [fixture.docx]]]]
#        (default 21 runs, no other build, 10 MB, tests/fixtures/id_apa_lo.docx)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
other=${2:-}
mb=${3:-10}
fixture=${4:-tests/fixtures/id_apa_lo.docx}
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/make_big_docx.py "$work/big.docx" "$mb" "$fixture"

timed() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f\n", b - a}'
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

names=(unzip kvtcount)
commands=("unzip -p $work/big.docx word/document.xml" "$cli -q -o $work/out.txt $work/big.docx")
if [ -n "$other" ]; then
    names+=(other)
    commands+=("$(realpath "$other") -q -o $work/other.txt $work/big.docx")
fi
for name in "${names[@]}"; do : >"$work/times.$name"; done
for _ in $(seq 1 "$runs"); do
    for i in "${!names[@]}"; do
        # shellcheck disable=SC2086
        timed ${commands[i]} >>"$work/times.${names[i]}"
    done
done
base=$(median <"$work/times.unzip")
for i in "${!names[@]}"; do
    name=${names[i]}
    # shellcheck disable=SC2086
    /usr/bin/time -f "%M" -o "$work/rss.$name" ${commands[i]} >/dev/null 2>&1
    m=$(median <"$work/times.$name")
    awk -v n="$name" -v m="$m" -v f="$(sort -n "$work/times.$name" | head -1)" -v b="$base" \
        -v r="$(cat "$work/rss.$name")" -v runs="$runs" 'BEGIN {
        printf "%-9s median %.4f s  fastest %.4f s  %.2f x unzip  peak %.1f MB (%d runs)\n",
            n, m, f, m / b, r / 1024, runs }'
done
if [ -n "$other" ]; then
    cmp -s "$work/out.txt" "$work/other.txt" && echo "same listing: yes" || echo "same listing: NO"
fi
