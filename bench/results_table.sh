#!/usr/bin/env bash
# The results table with 1,000,000 distinct words (counted from four inputs, so with the Files
# column): filling the view, sorting by each column both ways, filtering by text and by pattern,
# and drawing the end of the table; then the same sorts through a QSortFilterProxyModel over the
# model, for comparison. Offscreen; prints medians and the worst of REPEATS, and the peak memory.
# Usage: bench/results_table.sh [WORDS] [REPEATS]   (default 1000000 5)
set -euo pipefail
cd "$(dirname "$0")/.."
words=${1:-1000000}
repeats=${2:-5}
scripts/build build >/dev/null
(cd build && make -j2 bench_window_results_table >/dev/null)
export QT_QPA_PLATFORM=offscreen
/usr/bin/time -f "peak memory: %M kB" build/bin/bench_window_results_table "$words" "$repeats"
