#!/usr/bin/env bash
# Counts a text of about 44 MB with CR LF line ends with two builds of kvtcount-cli, taking turns,
# under the default settings and each word-list setting (common words of one and of six
# languages, a word to ignore, the 7-bit rule), and prints for each the median CPU time of the
# two, their ratio, the ratio of each setting to the default run of the same build, the peak
# memory and whether the output files are the same.
# Usage: bench/word_lists_compare.sh BEFORE-CLI [runs] [TEXT]   (default 9 runs; the text: the
# sample text and the plain-text fixtures repeated, made here)
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(realpath "$1")
runs=${2:-9}
scripts/build build >/dev/null
after=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

text=${3:-}
if [ -z "$text" ]; then
    text=$work/text.txt
    cat data/sample.txt tests/fixtures/id_ch08_cr.txt | tr '\r' '\n' | sed 's/$/\r/' >"$work/unit"
    : >"$text"
    while [ "$(stat -c %s "$text")" -lt 44000000 ]; do
        for _ in $(seq 1 100); do cat "$work/unit"; done >>"$text"
    done
fi
text=$(realpath "$text")

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# CPU milliseconds of one run (perf's task clock where perf runs, else user and system time from
# /usr/bin/time, to 10 ms) and its peak memory in KB.
perf_works=$(perf stat -x, -e task-clock -o /dev/null true >/dev/null 2>&1 && echo 1 || echo 0)
measure() { # $1 label, then the command
    local label=$1 ms
    shift
    if [ "$perf_works" = 1 ]; then
        perf stat -x, -e task-clock -o "$work/perf" \
            /usr/bin/time -o "$work/time" -f "%U %S %M" "$@" >/dev/null 2>&1
        ms=$(awk -F, '/task-clock/ {printf "%.0f", $1}' "$work/perf")
    else
        /usr/bin/time -o "$work/time" -f "%U %S %M" "$@" >/dev/null 2>&1
        ms=$(awk '{printf "%.0f", ($1 + $2) * 1000}' "$work/time")
    fi
    awk -v l="$label" -v ms="$ms" '{print l, ms, $3}' "$work/time" >>"$work/runs"
}

settings=(
    "default:"
    "common words (English):--common-words data/cwds_en.txt"
    "common words (six languages):--common-words data/cwds_en_de_es_pt_it_fr.txt"
    "a word to ignore:--set WordsToIgnore=lord"
    "7-bit rule:--set Only7bitASCII=1"
)

echo "text: $text ($(stat -c %s "$text") bytes), $runs runs each, programs taking turns"
printf '| setting | before ms | after ms | after / before | after / default after | peak before, after (MB) | outputs |\n'
printf '|---|---|---|---|---|---|---|\n'
default_after=
for entry in "${settings[@]}"; do
    name=${entry%%:*}
    read -r -a opts <<<"${entry#*:}"
    : >"$work/runs"
    for _ in $(seq 1 "$runs"); do
        measure b "$before" -q "${opts[@]}" -o "$work/before.txt" "$text"
        measure a "$after" -q "${opts[@]}" -o "$work/after.txt" "$text"
    done
    b=$(awk '$1 == "b" {print $2}' "$work/runs" | median)
    a=$(awk '$1 == "a" {print $2}' "$work/runs" | median)
    bm=$(awk '$1 == "b" {m = $3} END {printf "%.1f", m / 1024}' "$work/runs")
    am=$(awk '$1 == "a" {m = $3} END {printf "%.1f", m / 1024}' "$work/runs")
    [ -n "$default_after" ] || default_after=$a
    same=$(cmp -s "$work/before.txt" "$work/after.txt" && echo identical || echo DIFFER)
    awk -v n="$name" -v b="$b" -v a="$a" -v d="$default_after" -v bm="$bm" -v am="$am" -v s="$same" \
        'BEGIN {printf "| %s | %d | %d | %.2f | %.2f | %s, %s | %s |\n", n, b, a, a / b, a / d, bm, am, s}'
done
