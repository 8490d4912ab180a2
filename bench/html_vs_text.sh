#!/usr/bin/env bash
# Web pages against their visible text. Generates about HTML_MB (default 40) MB of HTML pages
# (document type, head with meta, title, style sheet and script, a body with navigation,
# headings, paragraphs in English, Spanish, Portuguese and Indonesian from the fixtures, words in
# <em>, <b> and links with attributes, comments, scripts, character entities) and a plain UTF-8
# file of the same visible text, checks that kvtcount-cli lists the same words for both, and
# times `kvtcount-cli -q -o FILE` on each in turns (RUNS times, default 7). With the path of
# another kvtcount-cli (the build before a change, say) its runs are made in the same turns.
# Prints medians, the ratio HTML / text and, with another build, the ratios between the two.
# Usage: bench/html_vs_text.sh [other-kvtcount-cli]     (HTML_MB=40 RUNS=7 WORK=DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
other=${1:-}
html_mb=${HTML_MB:-40}
runs=${RUNS:-7}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
# WORK=DIR keeps the generated files there (pages.html, pages.txt) for other measures.
if [ -n "${WORK:-}" ]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

python3 - "$work/pages.html" "$work/pages.txt" "$html_mb" <<'PY'
import random, re, sys
html_path, text_path, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
def read(path, encoding):
    with open(path, encoding=encoding, newline="") as f:
        return f.read().lstrip("\ufeff")
sources = [read("data/sample.txt", "utf-8"), read("tests/fixtures/es_apa_utf8_bom.txt", "utf-8"),
           read("tests/fixtures/pt_apa_cp1252.txt", "cp1252"),
           read("tests/fixtures/id_ch08_cr.txt", "utf-8")]
# Sentences of words and plain punctuation: what a page shows between its tags.
sentences = []
for text in sources:
    for s in re.split(r"(?<=[.!?])\s+", re.sub(r"\s+", " ", text)):
        s = re.sub(r"[^\w\s,.;:!?'-]", "", s).strip()
        if len(s.split()) >= 4:
            sentences.append(s.split())
entities = {"é": "&eacute;", "á": "&aacute;", "ó": "&oacute;", "í": "&iacute;", "ú": "&uacute;",
            "ç": "&ccedil;", "ã": "&atilde;", "ñ": "&ntilde;", "à": "&agrave;", "ê": "&ecirc;"}
rng = random.Random(15)

def marked(words):
    """A paragraph as HTML and as text: some words in tags, some letters as entities."""
    html, text = [], []
    for w in words:
        t = w
        h = "".join(entities[c] if c in entities and rng.random() < 0.5 else c for c in w)
        h = h.replace("'", "&rsquo;") if rng.random() < 0.5 else h
        r = rng.random()
        if r < 0.06:
            h = "<em>%s</em>" % h
        elif r < 0.10:
            h = "<b class=\"k\">%s</b>" % h
        elif r < 0.14:
            h = ("<a href=\"/wiki/%s?lang=es&amp;ref=p%d\" title=\"%s\" class=\"ref\">%s</a>"
                 % (re.sub(r"\W", "_", w), rng.randrange(999), "see also", h))
        elif r < 0.16:
            h, t = h + " &amp;", t + " &"
        elif r < 0.18:
            h, t = h + "&nbsp;", t + " "
        html.append(h)
        text.append(t)
    return " ".join(html), " ".join(text)

def paragraph():
    words = []
    for _ in range(rng.randrange(2, 7)):
        words += rng.choice(sentences)
    return words

size = mb * 1024 * 1024
written = 0
page = 0
with open(html_path, "w", encoding="utf-8", newline="\n") as h, \
        open(text_path, "w", encoding="utf-8", newline="\n") as t:
    while written < size:
        page += 1
        title_h, title_t = marked(rng.choice(sentences)[:6])
        head = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                "<meta name=\"description\" content=\"A page of the collection\">\n"
                "<title>%s</title>\n<link rel=\"stylesheet\" href=\"/css/site.css\">\n"
                "<style>\nbody { font-family: Georgia, serif; margin: 0 auto; max-width: 42em; }\n"
                ".nav a { color: #336; text-decoration: none; } .ref:hover { color: #c00; }\n"
                "</style>\n<script>\nwindow.dataLayer = window.dataLayer || [];\n"
                "function gtag() { dataLayer.push(arguments); } gtag('js', new Date());\n"
                "</script>\n</head>\n" % title_h)
        # The first page's head is passed over; later heads are read as the markup they are.
        body = ["<body class=\"article\">", "<!-- navigation -->",
                "<nav class=\"nav\"><ul><li><a href=\"/index.html\">Home</a></li>"
                "<li><a href=\"/about.html\" title=\"About us\">About</a></li></ul></nav>",
                "<article id=\"page-%d\">" % page]
        text = [] if page == 1 else [title_t, "Home", "About"]
        if page == 1:
            text += ["Home", "About"]
        h1_h, h1_t = marked(rng.choice(sentences)[:8])
        body.append("<h1 class=\"title\">%s</h1>" % h1_h)
        text.append(h1_t)
        for k in range(rng.randrange(6, 14)):
            p_h, p_t = marked(paragraph())
            body.append("<p class=\"%s\">%s</p>" % ("lead" if k == 0 else "body", p_h))
            text.append(p_t)
            if rng.random() < 0.2:
                body.append("<!-- a note for the editors:\n     check this paragraph -->")
            if rng.random() < 0.1:
                body.append("<script>\nif (window.innerWidth < 600) { document.body.classList"
                            ".add('narrow'); }\n</script>")
        body.append("</article>")
        body.append("<footer><p>&copy; the authors</p></footer>")
        text.append("\u00a9 the authors")
        body.append("<script src=\"/js/app.js\" defer></script>\n</body>\n</html>")
        data = head + "\n".join(body) + "\n"
        h.write(data)
        t.write("\n".join(text) + "\n")
        written += len(data.encode("utf-8"))
PY

html_size=$(stat -c %s "$work/pages.html")
text_size=$(stat -c %s "$work/pages.txt")
"$cli" -q -o "$work/html.out" "$work/pages.html"
"$cli" -q -o "$work/text.out" "$work/pages.txt"
if cmp -s <(tail -n +3 "$work/html.out") <(tail -n +3 "$work/text.out"); then
    echo "same words listed for the pages and their text"
else
    echo "THE LISTS DIFFER"
    diff <(tail -n +3 "$work/html.out") <(tail -n +3 "$work/text.out") | head -20
fi

one() { # $1 program, $2 input: seconds, peak KB, CPU seconds
    /usr/bin/time -f "%e %M %U %S" -o "$work/t" "$1" -q -o "$work/o" "$2" >/dev/null 2>&1
    cat "$work/t"
}
programs=("$cli")
[ -n "$other" ] && programs+=("$other")
: >"$work/times"
for ((r = 0; r < runs; r++)); do
    for p in "${!programs[@]}"; do
        for input in html text; do
            file=$work/pages.$input
            [ $input = text ] && file=$work/pages.txt
            echo "$p $input $(one "${programs[$p]}" "$file")" >>"$work/times"
        done
    done
done
python3 - "$work/times" "$html_size" "$text_size" "${#programs[@]}" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
html_size, text_size, n = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
med = {}
for p in range(n):
    for inp in ("html", "text"):
        mine = [r for r in rows if r[0] == str(p) and r[1] == inp]
        ts = [float(r[2]) for r in mine]
        cpu = [float(r[4]) + float(r[5]) for r in mine]
        kb = max(int(r[3]) for r in mine)
        med[p, inp] = statistics.median(ts)
        med[p, inp, "cpu"] = statistics.median(cpu)
        size = html_size if inp == "html" else text_size
        print("%-6s %-5s %6.1f MB  median %.3f s (min %.3f), CPU %.3f s  %6.0f MB/s  peak %5.1f MB"
              % ("this" if p == 0 else "other", inp, size / 1048576, med[p, inp], min(ts),
                 med[p, inp, "cpu"], size / 1048576 / med[p, inp], kb / 1024))
for p in range(n):
    print("%-6s HTML / its text: %.2f (CPU %.2f)" % (
        "this" if p == 0 else "other", med[p, "html"] / med[p, "text"],
        med[p, "html", "cpu"] / med[p, "text", "cpu"]))
if n > 1:
    print("this / other: HTML %.2f (CPU %.2f), text %.2f (CPU %.2f)" % (
        med[0, "html"] / med[1, "html"], med[0, "html", "cpu"] / med[1, "html", "cpu"],
        med[0, "text"] / med[1, "text"], med[0, "text", "cpu"] / med[1, "text", "cpu"]))
PY
