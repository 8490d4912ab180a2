#!/usr/bin/env bash
# Time and peak memory of kvtcount-cli on inputs that grow: many distinct words (one a line), and
# a text that is one single line. Each at 1x, 4x and 16x a base size, to show whether time grows
# linearly and whether memory stays bounded; plus 10 million distinct words (80 MB), and a web
# page on one line (head, styles, scripts, tags and entities, as minified pages are). With the
# path of another kvtcount-cli (an older build, say) the same runs are made with it, in turns.
# Usage: bench/memory_scaling.sh [other-kvtcount-cli]
# Sizes (environment): WORDS_BASE (distinct words, default 1000000), LINE_MB (default 50);
# PARTS="words line html" (the default) or any of them.
set -euo pipefail
cd "$(dirname "$0")/.."
other=${1:-}
words_base=${WORDS_BASE:-1000000}
line_mb=${LINE_MB:-50}
parts=${PARTS:-words line html}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# n distinct words of 7 letters, one a line (8 bytes a word): "a" and six letters, so that
# every word has a vowel and none is a Roman numeral.
make_words() { # $1 file, $2 words
    python3 - "$1" "$2" <<'PY'
import sys
path, n = sys.argv[1], int(sys.argv[2])
letters = b"abcdefghijklmnopqrstuvwxyz"
with open(path, "wb") as f:
    chunk = []
    for i in range(n):
        # A multiplier prime to 26**6 spreads consecutive numbers over the alphabet.
        k = (i * 7919 + 12345) % 308915776
        w = bytearray(b"a")
        for _ in range(6):
            w.append(letters[k % 26])
            k //= 26
        chunk.append(bytes(w))
        if len(chunk) == 100000:
            f.write(b"\n".join(chunk) + b"\n")
            chunk = []
    if chunk:
        f.write(b"\n".join(chunk) + b"\n")
PY
}

# The sample text without its line ends, repeated to mb megabytes: one line.
make_line() { # $1 file, $2 size in MB
    local f=$1 mb=$2
    tr '\r\n' '  ' <data/sample.txt >"$work/block"
    while [ "$(stat -c %s "$work/block")" -lt 1048576 ]; do
        cat "$work/block" "$work/block" >"$work/block2"
        mv "$work/block2" "$work/block"
    done
    : >"$f"
    while [ "$(stat -c %s "$f")" -lt $((mb * 1024 * 1024)) ]; do
        cat "$work/block" >>"$f"
    done
}

# A web page on one line of mb megabytes: a head, then paragraphs of the sample text with tags,
# attributes, comments, a script and entities, without a line end.
make_page() { # $1 file, $2 size in MB
    local f=$1 mb=$2
    {
        printf '<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>One line</title>'
        printf '<style>body { margin: 0 auto } p.x > a { color: #336 }</style>'
        printf '<script>var seen = {}; if (1 < 2) { seen.a = 1; }</script></head><body>'
    } >"$work/page.head"
    tr '\r\n' '  ' <data/sample.txt | sed -e 's/ the / <b class="t">the<\/b> /g' \
        -e 's/ and / \&amp; /g' -e 's/\. /. <!-- note --> <\/p><p class="x"><a href="#a?b=1\&amp;c=2">\&eacute;t\&eacute;<\/a> /g' \
        >"$work/pblock"
    while [ "$(stat -c %s "$work/pblock")" -lt 1048576 ]; do
        cat "$work/pblock" "$work/pblock" >"$work/pblock2"
        mv "$work/pblock2" "$work/pblock"
    done
    cp "$work/page.head" "$f"
    while [ "$(stat -c %s "$f")" -lt $((mb * 1024 * 1024)) ]; do
        cat "$work/pblock" >>"$f"
    done
    printf '</body></html>' >>"$f"
}

# One run: "seconds, peak MB" of a count into an output file, and the bytes a word when the
# number of distinct words is given.
measure() { # $1 program, $2 input, $3 words (or 0)
    /usr/bin/time -f "%e %M" -o "$work/t" "$1" -q -o "$work/out.txt" "$2" >/dev/null 2>&1
    awk -v w="$3" '{printf "%6.2f s %7.1f MB", $1, $2 / 1024
        if (w > 0) printf " %4.0f B/word", $2 * 1024 / w}' "$work/t"
}

row() { # $1 label, $2 input, $3 words (or 0)
    printf "%-30s %s" "$1" "$(measure "$cli" "$2" "$3")"
    if [ -n "$other" ]; then
        mv "$work/out.txt" "$work/mine.txt"
        printf "  | other: %s" "$(measure "$other" "$2" "$3")"
        cmp -s "$work/out.txt" "$work/mine.txt" || printf "  OUTPUTS DIFFER"
    fi
    printf "\n"
}

if [[ $parts == *words* ]]; then
echo "distinct words, one a line"
for x in 1 4 16; do
    n=$((words_base * x))
    make_words "$work/w.txt" "$n"
    row "${x}x: $n words ($(($(stat -c %s "$work/w.txt") / 1048576)) MB)" "$work/w.txt" "$n"
done
make_words "$work/w.txt" 10000000
row "10000000 words (80 MB)" "$work/w.txt" 10000000
rm -f "$work/w.txt"
fi

if [[ $parts == *line* ]]; then
echo "one line of text"
for x in 1 4 16; do
    make_line "$work/l.txt" $((line_mb * x))
    row "${x}x: $(($(stat -c %s "$work/l.txt") / 1048576)) MB" "$work/l.txt" 0
done
fi

if [[ $parts == *html* ]]; then
echo "a web page on one line"
for x in 1 4 16; do
    make_page "$work/p.html" $((line_mb * x))
    row "${x}x: $(($(stat -c %s "$work/p.html") / 1048576)) MB" "$work/p.html" 0
done
fi
