#!/usr/bin/env bash
# The window's count with the words shown as they are found (the default) against the same count
# with "Don't display words as found" ticked, and against kvtcount-cli, on a generated text twice
# the size of the King James Bible (about 8.8 MB, some 12 000 distinct words with a Zipf-like
# spread). The window runs offscreen; all three write the same output file, which is compared.
# Runs take turns; prints the median and fastest times and the ratio of display on to off.
# Usage: bench/window_live_words.sh [runs]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
scripts/build build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
driver=build/bin/bench_window_run
text=$work/text.txt

# Made-up words of 2 to 9 letters drawn with frequencies falling as 1/rank, in lines of about
# 70 characters ending in CR LF, until the size is reached. The same seed gives the same text.
awk -v bytes=$((2 * 4400 * 1024)) 'BEGIN {
    srand(12)
    n = 14000; letters = "abcdefghijklmnopqrstuvwxyz"; vowels = "aeiouy"
    for (i = 1; i <= n; i++) {
        len = 2 + int(rand() * 8); w = ""
        for (k = 0; k < len; k++)
            w = w (k % 2 ? substr(vowels, 1 + int(rand() * 6), 1) : substr(letters, 1 + int(rand() * 26), 1))
        vocab[i] = w; h += 1 / i; cum[i] = h
    }
    size = 0; line = ""
    while (size < bytes) {
        r = rand() * h; lo = 1; hi = n
        while (lo < hi) { mid = int((lo + hi) / 2); if (cum[mid] < r) lo = mid + 1; else hi = mid }
        line = line (line == "" ? "" : " ") vocab[lo]
        if (length(line) > 70) { print line "\r"; size += length(line) + 2; line = "" }
    }
}' >"$text"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
fastest() { sort -n | head -1; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", b - a}'; }

cli=() off=() on=() gaps=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    build/bin/kvtcount-cli -q -o "$work/cli.txt" "$text"
    cli+=("$(seconds "$start" "$(date +%s.%N)")")
    read -r secs _ _ < <("$driver" "$text" "$work/off.txt" 2>/dev/null)
    off+=("$secs")
    read -r secs _ gap < <("$driver" --show-words "$text" "$work/on.txt" 2>/dev/null)
    on+=("$secs")
    gaps+=("$gap")
done
same=yes
cmp -s "$work/cli.txt" "$work/off.txt" && cmp -s "$work/cli.txt" "$work/on.txt" || same=NO
stats() { printf '%s %s' "$(printf '%s\n' "$@" | median)" "$(printf '%s\n' "$@" | fastest)"; }
read -r c cm <<<"$(stats "${cli[@]}")"
read -r f fm <<<"$(stats "${off[@]}")"
read -r o om <<<"$(stats "${on[@]}")"
gap=$(printf '%s\n' "${gaps[@]}" | sort -n | tail -1)
words=$(build/bin/kvtcount-cli -o "$work/words.txt" "$text" 2>&1 | grep "in this list:" | head -1 |
    tr -s ' ' || true)
awk -v mb="$(stat -c %s "$text")" -v c="$c" -v cm="$cm" -v f="$f" -v fm="$fm" -v o="$o" \
    -v om="$om" -v g="$gap" -v same="$same" -v runs="$runs" -v words="$words" 'BEGIN {
    printf "input %.1f MB (%s), %d runs each, taking turns (median / fastest)\n", mb / 1048576, words, runs
    printf "kvtcount-cli (whole process)          %7.3f s / %7.3f s\n", c, cm
    printf "window, words not shown               %7.3f s / %7.3f s\n", f, fm
    printf "window, words shown as found          %7.3f s / %7.3f s\n", o, om
    printf "shown / not shown                     %7.2f   / %7.2f\n", o / f, om / fm
    printf "longest gap between repaints (shown)  %.1f ms\n", g
    printf "output files identical                %s\n", same
}'
