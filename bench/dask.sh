#!/usr/bin/env bash
# scripts/count-on-dask on 4 local worker processes against one local kvtcount-cli run (with
# --jobs 4 when the build has it, else on one thread), over 16 files of about 40 MB: four copies
# each of the English, multilingual, web-page and Zipf texts of bench/texts.sh, named so that
# each run of four consecutive files (what a worker gets) holds one of each. The two take
# turns run by run; medians of wall time. Then what the driver's time is made of: a run over one
# tiny file (interpreter, Dask, the cluster's start and stop), the size of the parts that move,
# and the merges. Usage: bench/dask.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
texts=$(bench/texts.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/in"
for copy in 1 2 3 4; do
    cp "$texts/kjv10.txt" "$work/in/$copy-kjv.txt"
    cp "$texts/multi.txt" "$work/in/$copy-multi.txt"
    cp "$texts/pages.html" "$work/in/$copy-pages.html"
    cp "$texts/zipf.txt" "$work/in/$copy-zipf.txt"
done
echo tiny words >"$work/tiny.txt"
local_run=("$cli")
threads="one thread (this build has no --jobs)"
if "$cli" --help | grep -q -- '--jobs'; then
    local_run=("$cli" --jobs 4)
    threads="--jobs 4"
fi
dask_run=(scripts/count-on-dask --cli "$cli" --workers 4)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Wall-clock seconds of one run of a command; a failed run stops the benchmark.
timed() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f\n", b - a}'
}

: >"$work/local" && : >"$work/dask" && : >"$work/fixed" && : >"$work/import"
for _ in $(seq 1 "$runs"); do
    timed "${local_run[@]}" -q -o "$work/local.txt" "$work/in" >>"$work/local"
    timed "${dask_run[@]}" -q -o "$work/dask.txt" "$work/in" >>"$work/dask"
    timed "${dask_run[@]}" -q -o "$work/tiny-out.txt" "$work/tiny.txt" >>"$work/fixed"
    timed /usr/bin/python3 -c 'import distributed' >>"$work/import"
done
cmp "$work/local.txt" "$work/dask.txt" || { echo "the two listings differ" >&2; exit 1; }

# The parts: one per worker over a quarter of the files, as the driver shares them out (runs
# of consecutive files in name order), then a merge of the four into one part and the listing
# of that part, each alone.
for copy in 1 2 3 4; do
    echo "$copy $(timed "$cli" --map -q -o "$work/$copy.part" "$work/in/$copy-"*)" >>"$work/maps"
done
timed "$cli" --merge --map -q -o "$work/all.part" "$work"/[1-4].part >"$work/merge"
timed "$cli" --merge -q -o "$work/merged.txt" "$work/all.part" >"$work/list"
cmp "$work/local.txt" "$work/merged.txt" || { echo "the merged listing differs" >&2; exit 1; }

size=$(du -cm "$work"/in/* | tail -1 | cut -f1)
awk -v size="$size" -v runs="$runs" -v threads="$threads" \
    -v l="$(median <"$work/local")" -v d="$(median <"$work/dask")" \
    -v f="$(median <"$work/fixed")" -v i="$(median <"$work/import")" \
    -v maps="$(tr '\n' ' ' <"$work/maps")" \
    -v parts="$(du -cb "$work"/[1-4].part | tail -1 | cut -f1)" \
    -v merged="$(stat -c %s "$work/all.part")" \
    -v mg="$(cat "$work/merge")" -v ls="$(cat "$work/list")" 'BEGIN {
    printf "16 files, %d MB, %d runs each, wall time medians; the listings are identical\n",
        size, runs
    printf "  kvtcount-cli %-36s %7.2f s\n", threads, l
    printf "  count-on-dask, 4 local workers      %7.2f s   ratio %.2f\n", d, d / l
    printf "  count-on-dask on one tiny file      %7.2f s   (start-up and shutdown)\n", f
    printf "    of which Python importing Dask    %7.2f s\n", i
    n = split(maps, m, " ")
    for (i = 2; i <= n; i += 2) { sum += m[i]; if (m[i] > most) most = m[i] }
    printf "  --map of each quarter, alone (one file of each kind):"
    for (i = 1; i < n; i += 2) printf " %.2f s", m[i + 1]
    printf "\n    (together %.2f s, the longest %.2f s)\n", sum, most
    printf "  the 4 parts: %.1f MB; merged: %.1f MB\n", parts / 1e6, merged / 1e6
    printf "  --merge --map of the 4 parts        %7.2f s\n", mg
    printf "  --merge listing of the merged part  %7.2f s\n", ls
}'
