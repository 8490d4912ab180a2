#!/usr/bin/env bash
# Prints the folder that holds the texts of bench/one_core.sh, generating them first when they are
# not there yet (about 15 s, 190 MB): /tmp/kvtcount-bench-texts-<hash of the generator and its
# sources>, or $BENCH_TEXTS. Several runs at once each generate into a folder of their own and
# only one of them takes the name.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=(bench/make_texts.py data/sample.txt data/cwds_en.txt tests/fixtures/documents/same_text.txt
    tests/fixtures/es_apa_utf8_bom.txt tests/fixtures/pt_apa_cp1252.txt tests/fixtures/id_ch08_cr.txt
    tests/fixtures/id_pr01.html tests/fixtures/encodings/same_text.txt)
dir=${BENCH_TEXTS:-/tmp/kvtcount-bench-texts-$(cat "${sources[@]}" | sha256sum | cut -c1-12)}
if [ ! -e "$dir/done" ]; then
    tmp=$(mktemp -d "$dir.XXXXXX")
    python3 bench/make_texts.py . "$tmp" >&2
    touch "$tmp/done"
    mv -T "$tmp" "$dir" 2>/dev/null || rm -rf "$tmp"
fi
echo "$dir"
