#!/usr/bin/env bash
# The concordance of a frequent word against counting the same text: kvtcount-cli --concordance
# the -q kjv10.txt >/dev/null side by side with kvtcount-cli -q -o FILE kjv10.txt (KJV-like English
# ×10 of bench/texts.sh), and --stats (a count and a second reading) with them. Runs alternate
# (the order turns from run to run); medians of the CPU time (user + system; BENCH_CLOCK=wall for
# the wall-clock time), the ratio of each to the count (the median of the ratios of the same run),
# the number of lines and the peak memory of each (one more run under /usr/bin/time). Target: the
# concordance at least half the speed of the count (a ratio of at most 2).
#
# Usage: bench/concordance.sh [runs]    (default 7 runs)
#   KVT_CLI=path     the kvtcount-cli to measure (default build/bin/kvtcount-cli, built first
#                    by scripts/build unless BENCH_NO_BUILD=1)
#   BENCH_WORD=word  the word (default "the")
set -euo pipefail
runs=${1:-7}
cli=${KVT_CLI:+$(realpath "$KVT_CLI")}
cd "$(dirname "$0")/.."
cli=${cli:-$PWD/build/bin/kvtcount-cli}
word=${BENCH_WORD:-the}
clock=${BENCH_CLOCK:-cpu}
if [ -z "${KVT_CLI:-}" ] && [ "${BENCH_NO_BUILD:-0}" != 1 ]; then
    scripts/build build >/dev/null
fi
[ -x "$cli" ] || { echo "concordance.sh: no kvtcount-cli at $cli" >&2; exit 1; }
texts=$(bench/texts.sh)
input=$texts/kjv10.txt
work=$(mktemp -d /tmp/kvtcount-concordance.XXXXXX)
trap 'rm -rf "$work"' EXIT

names=(count concordance stats)
command_of() { # name
    case $1 in
    count) echo "$cli -q -o $work/words.txt $input" ;;
    concordance) echo "$cli -q --concordance $word $input" ;;
    stats) echo "$cli -q --stats $input" ;;
    esac
}
# Seconds of one run of a command, its output to /dev/null.
seconds() {
    local out
    if [ "$clock" = wall ]; then
        out=$( { /usr/bin/time -f '%e' sh -c "$1 >/dev/null" ; } 2>&1 >/dev/null | tail -1)
    else
        out=$( { /usr/bin/time -f '%U %S' sh -c "$1 >/dev/null" ; } 2>&1 >/dev/null | tail -1)
        out=$(echo "$out" | awk '{ printf "%.3f", $1 + $2 }')
    fi
    echo "$out"
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

declare -A times ratios
for ((r = 0; r < runs; r++)); do
    # The order turns from run to run.
    for ((k = 0; k < ${#names[@]}; k++)); do
        name=${names[$(((k + r) % ${#names[@]}))]}
        times[$name]+="$(seconds "$(command_of "$name")") "
    done
done
for name in "${names[@]}"; do
    read -ra t <<<"${times[$name]}"
    read -ra c <<<"${times[count]}"
    for ((r = 0; r < runs; r++)); do
        ratios[$name]+="$(awk -v a="${t[$r]}" -v b="${c[$r]}" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }') "
    done
done
lines=$($cli -q --concordance "$word" "$input" | tail -n +2 | wc -l)
echo "kvtcount-cli on $(basename "$input") ($(du -m "$input" | cut -f1) MB), $runs runs, $clock time; \"$word\": $lines lines"
printf '%-12s %10s %10s %12s\n' case "median s" "× count" "peak MB"
for name in "${names[@]}"; do
    med=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
    ratio=$(tr ' ' '\n' <<<"${ratios[$name]}" | grep . | median)
    peak=$( { /usr/bin/time -f '%M' sh -c "$(command_of "$name") >/dev/null" ; } 2>&1 >/dev/null | tail -1)
    printf '%-12s %10.3f %10.2f %12.1f\n' "$name" "$med" "$ratio" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
done
