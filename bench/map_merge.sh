#!/usr/bin/env bash
# What counting in parts costs against one run: for each text of bench/texts.sh named, one run
# (`-q -o FILE`) against the same text cut into PARTS pieces at line starts, each counted by
# `--map`, the parts added into one by `--merge --map` and listed by `--merge -o`. The runs take
# turns; prints the median time and peak memory of each step, the ratio of the parts' total
# (maps one after another, and the slowest map plus the merge, as on PARTS machines) to one run,
# and the size of the parts. Checks that the listings agree byte for byte.
#
# Usage: bench/map_merge.sh [runs] [parts] [texts...]   (default 5 runs, 4 parts, kjv10 zipf)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
parts=${2:-4}
shift 2 || shift $# || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(kjv10 zipf)
cli=$(realpath build/bin/kvtcount-cli)
texts=$(bench/texts.sh)
work=$(mktemp -d /tmp/kvtcount-map-merge.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Runs a command, appending "seconds kilobytes" to the file $1.
measure() {
    local log=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
    cat "$work/time" >>"$log"
}
# The median of column $2 of file $1.
median() { sort -g -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

printf '%-8s %-16s %10s %10s\n' text step median_s peak_MB
for name in "${names[@]}"; do
    text=$texts/$name.txt
    rm -f "$work"/piece* "$work"/*.log
    split -n l/"$parts" -d "$text" "$work/piece"
    pieces=("$work"/piece*)
    for ((r = 0; r < runs; r++)); do
        measure "$work/one.log" "$cli" -q -o "$work/one.txt" "$text"
        for p in "${pieces[@]}"; do
            measure "$work/map$(basename "$p").log" "$cli" -q --map -o "$p.part" "$p"
        done
        measure "$work/sum.log" "$cli" -q --merge --map -o "$work/all.part" "${pieces[@]/%/.part}"
        measure "$work/list.log" "$cli" -q --merge -o "$work/merged.txt" "${pieces[@]/%/.part}"
    done
    cmp -s "$work/one.txt" "$work/merged.txt" || { echo "$name: the listings differ" >&2; exit 1; }
    one=$(median "$work/one.log" 1)
    maps=0
    slowest=0
    for p in "${pieces[@]}"; do
        m=$(median "$work/map$(basename "$p").log" 1)
        maps=$(echo "$maps + $m" | bc -l)
        slowest=$(echo "if ($m > $slowest) $m else $slowest" | bc -l)
    done
    list=$(median "$work/list.log" 1)
    for step in one sum list; do
        printf '%-8s %-16s %10s %10.1f\n' "$name" "$step" "$(median "$work/$step.log" 1)" \
            "$(echo "$(median "$work/$step.log" 2) / 1024" | bc -l)"
    done
    printf '%-8s %-16s %10.2f %10.1f\n' "$name" "map (each, max)" "$slowest" \
        "$(echo "$(cat "$work"/mappiece*.log | sort -g -k2 | tail -1 | cut -d' ' -f2) / 1024" | bc -l)"
    printf '%-8s maps in turn + merge -o: %.2f x one run; slowest map + merge -o: %.2f x; parts %s MB\n' \
        "$name" "$(echo "($maps + $list) / $one" | bc -l)" "$(echo "($slowest + $list) / $one" | bc -l)" \
        "$(du -cm "${pieces[@]/%/.part}" | tail -1 | cut -f1)"
done
