#!/usr/bin/env bash
# Counts the same text of about 4 MB saved as plain text, as an EPUB book and as a PDF (both
# written by LibreOffice), several runs each taking turns, and prints the median and fastest
# times and the peak memory of each, and whether the three lists agree.
# Needs LibreOffice Writer (Debian package libreoffice-writer-nogui) to make the documents.
# Usage: bench/documents.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
if ! command -v soffice >/dev/null; then
    echo "bench/documents.sh needs soffice (apt-get install libreoffice-writer-nogui)" >&2
    exit 2
fi
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Real English prose, repeated: the sample text shipped with the program.
while [ "$(stat -c %s "$work/text.txt" 2>/dev/null || echo 0)" -lt $((4 * 1024 * 1024)) ]; do
    cat data/sample.txt >>"$work/text.txt"
done
for target in epub pdf; do
    (cd "$work" && soffice --headless --infilter="Text (encoded):UTF8,LF,,," \
        --convert-to "$target" text.txt >/dev/null 2>&1)
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
timed() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.4f\n", b - a}'
}

kinds=(txt epub pdf)
for kind in "${kinds[@]}"; do : >"$work/times.$kind"; done
for _ in $(seq 1 "$runs"); do
    for kind in "${kinds[@]}"; do
        timed "$cli" -q -o "$work/out.$kind.txt" "$work/text.$kind" >>"$work/times.$kind"
    done
done
for kind in "${kinds[@]}"; do
    /usr/bin/time -f "%M" -o "$work/rss.$kind" "$cli" -q -o "$work/out.$kind.txt" \
        "$work/text.$kind" >/dev/null 2>&1
    # The list, without the hint lines that name the input.
    tail -n +4 "$work/out.$kind.txt" >"$work/list.$kind"
    same=yes
    cmp -s "$work/list.txt" "$work/list.$kind" || same=no
    awk -v k="$kind" -v size="$(stat -c %s "$work/text.$kind")" \
        -v m="$(median <"$work/times.$kind")" -v f="$(sort -n "$work/times.$kind" | head -1)" \
        -v r="$(cat "$work/rss.$kind")" -v same="$same" -v runs="$runs" 'BEGIN {
        printf "%-4s %8.1f KB  median %.3f s  fastest %.3f s  peak %.1f MB  same list as txt: %s (%d runs)\n",
            k, size / 1024, m, f, r / 1024, same, runs
    }'
done
