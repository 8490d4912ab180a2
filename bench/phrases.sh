#!/usr/bin/env bash
# Phrases against the plain count: kvtcount-cli -q -o FILE on KJV-like English ×10 (bench/texts.sh),
# counting words, and listing phrases of N words (--phrases N, default 3). Runs alternate (the
# order turns from run to run); medians of the CPU time (user + system), the median of the ratios
# of the same run, the peak resident memory of each (one more run under /usr/bin/time), and the
# distinct phrases listed.
#
# Usage: bench/phrases.sh [runs] [N]    (default 7 runs, phrases of 3 words)
#   KVT_CLI=path     the kvtcount-cli to measure (default build/bin/kvtcount-cli, built first by
#                    scripts/build unless BENCH_NO_BUILD=1)
#   BENCH_INPUT=file another input in place of KJV ×10
#   BENCH_CLOCK=wall wall-clock time in place of the CPU time
set -euo pipefail
runs=${1:-7}
words=${2:-3}
cli=${KVT_CLI:+$(realpath "$KVT_CLI")}
cd "$(dirname "$0")/.."
cli=${cli:-$PWD/build/bin/kvtcount-cli}
clock=${BENCH_CLOCK:-cpu}
if [ -z "${KVT_CLI:-}" ] && [ "${BENCH_NO_BUILD:-0}" != 1 ]; then
    scripts/build build >/dev/null
fi
[ -x "$cli" ] || { echo "phrases.sh: no kvtcount-cli at $cli" >&2; exit 1; }
input=${BENCH_INPUT:-$(bench/texts.sh)/kjv10.txt}

work=$(mktemp -d /tmp/kvtcount-phrases.XXXXXX)
trap 'rm -rf "$work"' EXIT

declare -A extra=([words]="" [phrases]="--phrases $words")
wrap=()
run() { # words|phrases: one run, the listing to a file; fails loudly on a failing status
    local status=0
    # shellcheck disable=SC2086
    "${wrap[@]}" "$cli" -q ${extra[$1]} -o "$work/out.$1.txt" "$input" >/dev/null 2>"$work/err" ||
        status=$?
    if [ "$status" != 0 ]; then
        echo "phrases.sh: $1 ended with status $status:" >&2
        cat "$work/err" >&2
        exit 1
    fi
}
timed() {
    local TIMEFORMAT='%3R %3U %3S'
    { time run "$1"; } 2>"$work/time"
    awk -v clock="$clock" '{print clock == "wall" ? $1 : $2 + $3}' "$work/time" >>"$work/t.$1"
}
median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

programs=(words phrases)
for p in "${programs[@]}"; do run "$p"; done # warms the page cache, checks the statuses
for r in $(seq 1 "$runs"); do
    for i in 0 1; do timed "${programs[$(((i + r) % 2))]}"; done
done
for p in "${programs[@]}"; do
    wrap=(/usr/bin/time -f %M -o "$work/m.$p")
    run "$p"
done

paste "$work/t.phrases" "$work/t.words" | awk '{print $1 / $2}' >"$work/ratios"
peak() { awk '{printf "%.1f", $1 / 1024}' "$work/m.$1"; }
listed() { tail -n +5 "$work/out.$1.txt" | wc -l; } # after the two hint lines, the empty line, the header

echo "kvtcount-cli: $cli"
echo "input: $input ($(stat -c %s "$input" | awk '{printf "%.1f", $1 / 1e6}') MB); $runs runs;" \
    "medians in seconds of $([ "$clock" = wall ] && echo wall-clock time || echo "CPU time (user + system)");" \
    "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| run | seconds | ratio to words | peak MB | lines listed |"
echo "|---|---|---|---|---|"
printf "| words | %.3f | 1.00 | %s | %s |\n" "$(median "$work/t.words")" "$(peak words)" "$(listed words)"
printf "| --phrases %s | %.3f | %.2f | %s | %s |\n" "$words" "$(median "$work/t.phrases")" \
    "$(median "$work/ratios")" "$(peak phrases)" "$(listed phrases)"
