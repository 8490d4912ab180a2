#!/usr/bin/env bash
# The count in the desktop window against kvtcount-cli on the same generated text (about 200 MB
# unless a size in MB is given): the window offscreen with "Don't display words as found" ticked,
# several runs each, taking turns; prints the median times, the window's overhead in per cent and
# the longest time the window went without a repaint while it counted. Both write the same output
# file, which is compared.
# Usage: bench/window_vs_cli.sh [MB] [runs]   (defaults 200 and 3)
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-200}
runs=${2:-3}
scripts/build build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen

driver=build/bin/bench_window_run

# Real English prose, repeated: a block of about 1 MB of the sample text, then that block.
text=$work/text.txt
block=$work/block.txt
: >"$block"
while [ "$(stat -c %s "$block")" -lt 1048576 ]; do cat data/sample.txt >>"$block"; done
: >"$text"
while [ "$(stat -c %s "$text")" -lt $((mb * 1024 * 1024)) ]; do cat "$block" >>"$text"; done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
fastest() { sort -n | head -1; }

cli_times=()
win_times=()
paints=0
gaps=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    build/bin/kvtcount-cli -q -o "$work/cli.txt" "$text"
    end=$(date +%s.%N)
    cli_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')")
    read -r secs paints gap < <("$driver" "$text" "$work/window.txt" 2>"$work/messages")
    win_times+=("$secs")
    gaps+=("$gap")
done
cmp -s "$work/cli.txt" "$work/window.txt" && same=yes || same=NO
cli=$(printf '%s\n' "${cli_times[@]}" | median)
win=$(printf '%s\n' "${win_times[@]}" | median)
cli_min=$(printf '%s\n' "${cli_times[@]}" | fastest)
win_min=$(printf '%s\n' "${win_times[@]}" | fastest)
gap=$(printf '%s\n' "${gaps[@]}" | sort -n | tail -1)
awk -v mb="$(stat -c %s "$text")" -v c="$cli" -v w="$win" -v cm="$cli_min" -v wm="$win_min" \
    -v p="$paints" -v g="$gap" -v same="$same" -v runs="$runs" 'BEGIN {
    printf "input %.1f MB, %d runs each, alternating (median / fastest)\n", mb / 1048576, runs
    printf "kvtcount-cli (whole process)  %7.3f s / %7.3f s\n", c, cm
    printf "window, click to end of run   %7.3f s / %7.3f s  (%+.1f%% / %+.1f%%)\n", w, wm,
        (w / c - 1) * 100, (wm / cm - 1) * 100
    printf "repaints during the last run  %d (asked for every 10 ms)\n", p
    printf "longest gap between repaints  %.1f ms (over all runs)\n", g
    printf "output files identical        %s\n", same
}'
