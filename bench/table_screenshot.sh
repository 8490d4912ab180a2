#!/usr/bin/env bash
# Remakes docs/results-table.png: the main window at scale 1 after counting the sample text, its
# table shown with the filter "th", drawn offscreen.
# Usage: bench/table_screenshot.sh [PICTURE]   (default docs/results-table.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/results-table.png}")
scripts/build build >/dev/null 2>&1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 \
    build/bin/bench_window_table_screenshot "$PWD/data/sample.txt" th "$picture" 2>/dev/null
echo "picture: $picture"
