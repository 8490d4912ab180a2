#!/usr/bin/env bash
# Two builds of kvtcount-cli side by side on the texts of bench/parallel.sh (kjv40 with 1, 2, 4
# and 8 threads; multi and zipf with 1 and 8): run by run the two programs take turns, so that the
# shared machine's load falls on both alike. Each line gives, for each program, the median wall
# time, the median CPU time (user + system), the wall time's ratio to its own one thread, the
# largest peak memory, and the ratio of the medians NEW/OLD. Every output is compared with the
# first program's one-thread output.
# Usage: bench/parallel_pair.sh OLD_CLI NEW_CLI [runs]   (default 7 runs)
# (a kvtcount-cli finds its data files beside it or installed; copy data/ beside a bare binary)
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
runs=${3:-7}
texts=$(bench/texts.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen

cat "$texts/kjv10.txt" "$texts/kjv10.txt" "$texts/kjv10.txt" "$texts/kjv10.txt" >"$work/kjv40.txt"
cp "$texts/multi.txt" "$texts/zipf.txt" "$work/"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# bench TEXT JOBS...: the runs, the two programs and every JOBS taking turns, then the table.
bench() {
    local text=$1
    shift
    local jobs=("$@") r j p
    for r in $(seq 1 "$runs"); do
        for j in "${jobs[@]}"; do
            for p in old new; do
                local cli=$old
                [ "$p" = new ] && cli=$new
                /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
                    "$cli" --jobs "$j" -q -o "$work/out.$p.$j" "$text"
                read -r wall user sys peak <"$work/time"
                echo "$wall" >>"$work/wall.$p.$j"
                awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}' >>"$work/cpu.$p.$j"
                echo "$peak" >>"$work/peak.$p.$j"
                cmp -s "$work/out.$p.$j" "$work/out.old.${jobs[0]}" ||
                    echo "  DIFFERENT OUTPUT: $p --jobs $j"
            done
        done
    done
    printf '%-7s %6.1f MB      %-42s %-42s new/old\n' "$(basename "$text" .txt)" \
        "$(stat -c %s "$text" | awk '{print $1 / 1048576}')" "old" "new"
    local oldOne newOne
    oldOne=$(median <"$work/wall.old.${jobs[0]}")
    newOne=$(median <"$work/wall.new.${jobs[0]}")
    for j in "${jobs[@]}"; do
        local line="  --jobs $(printf '%-2s' "$j")"
        for p in old new; do
            local wall cpu peak one
            wall=$(median <"$work/wall.$p.$j")
            cpu=$(median <"$work/cpu.$p.$j")
            peak=$(sort -n "$work/peak.$p.$j" | tail -1)
            one=$oldOne
            [ "$p" = new ] && one=$newOne
            line+=$(printf '  wall %5.2f cpu %5.2f /one %4.2f peak %5.1f MB' "$wall" "$cpu" \
                "$(awk -v w="$wall" -v o="$one" 'BEGIN {print w / o}')" \
                "$(awk -v k="$peak" 'BEGIN {print k / 1024}')")
        done
        line+=$(printf '  %5.2f' "$(awk -v n="$(median <"$work/wall.new.$j")" \
            -v o="$(median <"$work/wall.old.$j")" 'BEGIN {print n / o}')")
        echo "$line"
    done
    rm -f "$work"/wall.* "$work"/cpu.* "$work"/peak.* "$work"/out.*
}

echo "$runs runs each, taking turns; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
bench "$work/kjv40.txt" 1 2 4 8
bench "$work/multi.txt" 1 8
bench "$work/zipf.txt" 1 8
