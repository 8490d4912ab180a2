#!/usr/bin/env bash
# The steps after counting on several threads: kvtcount-cli on the 40 MB high-vocabulary text of
# bench/texts.sh (zipf.txt, ~680,000 distinct words), --jobs 1 and 8, side by side with a base
# build's kvtcount-cli (BASE, e.g. an older build's bin/kvtcount-cli; given the data files of
# this build beside it), to an output file, to standard output, and alphabetically. The programs
# take turns run by run; each line gives the median wall time, the median CPU time (user +
# system), the ratio to this build's one thread and the largest peak memory. Every output is
# compared with the base's one thread. Then bench_closing times the steps after counting one by
# one on the same words.
# Usage: BASE=OTHER-CLI bench/closing.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
texts=$(bench/texts.sh)
build=${BUILD:-build}
base=${BASE:?set BASE to the kvtcount-cli to compare with, e.g. that of an older build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache QT_QPA_PLATFORM=offscreen
mkdir "$work/base"
cp "$base" "$work/base/kvtcount-cli"
cp "$build"/bin/kvt.dat "$build"/bin/cwds_*.txt "$build"/bin/sample.txt "$work/base/"
cp "$texts/zipf.txt" "$work/"
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

echo "$runs runs each, taking turns; $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
# bench NAME OPTIONS...: base and this build, --jobs 1 and 8, in turn.
bench() {
    local name=$1
    shift
    local r p j key
    for r in $(seq 1 "$runs"); do
        for p in base new; do
            for j in 1 8; do
                key=$p.$j
                local cli=$build/bin/kvtcount-cli
                [ "$p" = base ] && cli=$work/base/kvtcount-cli
                /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
                    "$cli" --jobs "$j" -q "$@" "$work/zipf.txt" >"$work/stdout.$key"
                read -r wall user sys peak <"$work/time"
                echo "$wall" >>"$work/wall.$key"
                awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}' >>"$work/cpu.$key"
                echo "$peak" >>"$work/peak.$key"
                if [ -e "$work/out.txt" ]; then mv "$work/out.txt" "$work/file.$key"; fi
                for f in stdout file; do
                    if [ -e "$work/$f.$key" ] && ! cmp -s "$work/$f.$key" "$work/$f.base.1"; then
                        echo "  DIFFERENT OUTPUT: $name $key $f"
                    fi
                done
            done
        done
    done
    local one
    one=$(median <"$work/wall.new.1")
    echo "$name"
    for key in base.1 base.8 new.1 new.8; do
        local wall cpu peak
        wall=$(median <"$work/wall.$key")
        cpu=$(median <"$work/cpu.$key")
        peak=$(sort -n "$work/peak.$key" | tail -1)
        printf '  %-4s --jobs %s  wall %6.2f s  cpu %6.2f s  wall/one %5.2f  peak %6.1f MB\n' \
            "${key%.*}" "${key#*.}" "$wall" "$cpu" "$(awk -v w="$wall" -v o="$one" 'BEGIN {print w / o}')" \
            "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
    done
    rm -f "$work"/wall.* "$work"/cpu.* "$work"/peak.* "$work"/stdout.* "$work"/file.*
}
bench "output file" -o "$work/out.txt"
bench "standard output"
bench "alphabetical, output file" --order alphabetical -o "$work/out.txt"

echo "the steps after counting (bench_closing, medians in ms)"
"$build/bin/bench_closing" "$work/zipf.txt" "$runs" 1 8
