#!/usr/bin/env bash
# Every core on one count: kvtcount-cli --jobs N side by side with --jobs 1 on
#   kjv40   the verse-numbered English text of bench/texts.sh (kjv10.txt) four times, ~176 MB,
#           with 1, 2, 4 and 8 threads
#   multi   the 40 MB UTF-8 text in several languages of bench/texts.sh, 1 and 8 threads
#   zipf    the 40 MB high-vocabulary text of bench/texts.sh (~680,000 distinct words), 1 and 8
#   kjv16, small2000, multi2000   folders of several inputs (at the end), 1 and 8
# and the window (offscreen, bench_window_run, every core) against kvtcount-cli on kjv40.
# The programs take turns run by run; each line gives the median wall time, the median CPU time
# (user + system), the ratio of wall times to one thread and the largest peak memory
# (/usr/bin/time). The outputs of every run are compared with one thread's.
# Usage: bench/parallel.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
texts=$(bench/texts.sh)
build=${BUILD:-build}
cli=$build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen

cat "$texts/kjv10.txt" "$texts/kjv10.txt" "$texts/kjv10.txt" "$texts/kjv10.txt" >"$work/kjv40.txt"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# bench TEXT JOBS...: the runs of each JOBS in turn, then the table.
bench() {
    local text=$1
    shift
    local jobs=("$@") r j
    for r in $(seq 1 "$runs"); do
        for j in "${jobs[@]}"; do
            /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
                "$cli" --jobs "$j" -q -o "$work/out.$j" "$text"
            read -r wall user sys peak <"$work/time"
            echo "$wall" >>"$work/wall.$j"
            awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}' >>"$work/cpu.$j"
            echo "$peak" >>"$work/peak.$j"
            cmp -s "$work/out.$j" "$work/out.${jobs[0]}" || echo "  DIFFERENT OUTPUT with --jobs $j"
        done
    done
    local one
    one=$(median <"$work/wall.${jobs[0]}")
    printf '%-7s %6.1f MB\n' "$(basename "$text" .txt)" "$(du -sb "$text" | awk '{print $1 / 1048576}')"
    for j in "${jobs[@]}"; do
        local wall cpu peak
        wall=$(median <"$work/wall.$j")
        cpu=$(median <"$work/cpu.$j")
        peak=$(sort -n "$work/peak.$j" | tail -1)
        printf '  --jobs %-2s wall %6.2f s  cpu %6.2f s  wall/one %5.2f  peak %6.1f MB\n' \
            "$j" "$wall" "$cpu" "$(awk -v w="$wall" -v o="$one" 'BEGIN {print w / o}')" \
            "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
        rm -f "$work/wall.$j" "$work/cpu.$j" "$work/peak.$j"
    done
}

# How many cores the machine gives this run: eight busy shells against one (1.0 when eight cores
# are free; 8.0 when the others' load leaves one).
spin() { local i=0; while [ $i -lt 300000 ]; do i=$((i + 1)); done; }
now() { date +%s.%N; }
t0=$(now); spin; t1=$(now)
for _ in 1 2 3 4 5 6 7 8; do spin & done
wait
t8=$(now)
echo "$runs runs each, taking turns; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "8 busy shells took $(awk -v a="$t0" -v b="$t1" -v c="$t8" 'BEGIN {printf "%.1f", (c - b) / (b - a)}') x one"
bench "$work/kjv40.txt" 1 2 4 8
cp "$texts/multi.txt" "$texts/zipf.txt" "$work/"
bench "$work/multi.txt" 1 8
bench "$work/zipf.txt" 1 8

# The window counts on every core too: its time from the click to the end of the run.
if [ -x "$build/bin/bench_window_run" ]; then
    cli_times=()
    win_times=()
    for _ in $(seq 1 "$runs"); do
        start=$(date +%s.%N)
        "$cli" -q -o "$work/cli.txt" "$work/kjv40.txt"
        end=$(date +%s.%N)
        cli_times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}')")
        read -r secs _ _ < <("$build/bin/bench_window_run" "$work/kjv40.txt" "$work/window.txt" 2>/dev/null)
        win_times+=("$secs")
    done
    cmp -s "$work/cli.txt" "$work/window.txt" && same=yes || same=NO
    cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
    win_median=$(printf '%s\n' "${win_times[@]}" | median)
    printf 'window on kjv40 (every core): %6.2f s, kvtcount-cli %6.2f s (window/cli %.2f), outputs identical: %s\n' \
        "$win_median" "$cli_median" "$(awk -v w="$win_median" -v c="$cli_median" 'BEGIN {print w / c}')" "$same"
fi

# Several inputs shared out between the threads, --jobs 1 against --jobs 8: a folder of 16 copies of
# a kjv-like text of 10 MB (the start of kjv10 at a line start), and folders of 2000 files of
# ~20 KB cut at line starts from kjv10 and from the multilingual text.
mkdir -p "$work/kjv16" "$work/small2000" "$work/multi2000"
split -C 10485760 -a 1 -d "$texts/kjv10.txt" "$work/kjv10-part"
for i in $(seq -w 1 16); do cp "$work/kjv10-part0" "$work/kjv16/kjv$i.txt"; done
rm -f "$work"/kjv10-part*
split -C 20480 -a 4 -d --additional-suffix=.txt "$texts/kjv10.txt" "$work/small2000/k"
find "$work/small2000" -name 'k*.txt' | sort | tail -n +2001 | xargs -r rm
split -C 20480 -a 4 -d --additional-suffix=.txt "$texts/multi.txt" "$work/multi2000/m"
find "$work/multi2000" -name 'm*.txt' | sort | tail -n +2001 | xargs -r rm
bench "$work/kjv16" 1 8
bench "$work/small2000" 1 8
bench "$work/multi2000" 1 8
