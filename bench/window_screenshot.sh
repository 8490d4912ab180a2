#!/usr/bin/env bash
# A picture of the whole screen with the main window after counting the sample text, on a
# 1600 × 1000 Xvfb screen with QT_SCALE_FACTOR=2 (800 × 500 logical pixels) and the openbox window
# manager when it is installed. Prints where the window lies; fails when it does not fit.
# Without a PICTURE also remakes docs/main-window.png, the window alone at scale 1, and
# docs/results-table.png, the same with its results table shown and filtered by "th", and
# docs/chart-tab.png, the same with the chart shown, and docs/concordance-pane.png, the
# concordance pane of "the".
# Usage: bench/window_screenshot.sh [PICTURE]   (default docs/main-window-scale2.png)
set -euo pipefail
cd "$(dirname "$0")/.."
picture=$(realpath -m "${1:-docs/main-window-scale2.png}")
scripts/build build >/dev/null 2>&1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    if command -v openbox >/dev/null; then openbox & sleep 1; fi
    build/bin/bench_window_screenshot "$PWD/data/sample.txt" "$1"' _ "$picture" 2>/dev/null
echo "picture: $picture"
# The window alone at its usual size and scale, for the README.
if [ -z "${1:-}" ]; then
    QT_SCALE_FACTOR=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        build/bin/bench_window_screenshot "$PWD/data/sample.txt" "$PWD/docs/main-window.png" \
        --window 2>/dev/null >/dev/null
    echo "picture: $PWD/docs/main-window.png"
    QT_SCALE_FACTOR=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        build/bin/bench_window_screenshot "$PWD/data/sample.txt" "$PWD/docs/results-table.png" \
        --table th 2>/dev/null >/dev/null
    echo "picture: $PWD/docs/results-table.png"
    QT_SCALE_FACTOR=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        build/bin/bench_window_screenshot "$PWD/data/sample.txt" "$PWD/docs/chart-tab.png" \
        --chart 2>/dev/null >/dev/null
    echo "picture: $PWD/docs/chart-tab.png"
    QT_SCALE_FACTOR=1 xvfb-run -a -s "-screen 0 1600x1000x24" \
        build/bin/bench_window_screenshot "$PWD/data/sample.txt" "$PWD/docs/concordance-pane.png" \
        --concordance the 2>/dev/null >/dev/null
    echo "picture: $PWD/docs/concordance-pane.png"
fi
