#!/usr/bin/env bash
# Start-up and small files: runs `kvtcount-cli -q -o OUT one-word.txt` of this build, of another
# build (default /work/base-bin/kvtcount-cli when it exists), `wc -w` and a program that only
# loads QtCore and makes a QCoreApplication (the floor of any Qt program), taking turns, many
# times; prints the median, the fastest and the 90th percentile of each, their ratios to the
# first, the median CPU time (user and system: less swayed by other work on the machine than the
# wall time) and the peak memory. OUT is written once on the disk of the working folder and once on
# /dev/shm, since replacing the output file ends with a flush to the disk (QSaveFile).
#
# Usage: bench/startup.sh [runs] [other-kvtcount-cli]   (default 300 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-300}
other=${2:-/work/base-bin/kvtcount-cli}
scripts/build build >/dev/null
cli=$PWD/build/bin/kvtcount-cli
work=$(mktemp -d "$PWD/build/startup.XXXXXX")
shm=$(mktemp -d /dev/shm/kvtcount-startup.XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT

# The timer (arguments: RUNS, then "-- LABEL COMMAND..." for each command): spawns each command in turn with its output thrown away, as wc and the counter are
# timed alike; the wall time of each run from spawn to exit, and the peak resident size.
cat >"$work/timer.c" <<'EOF'
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
extern char** environ;
static int cmp(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}
int main(int argc, char** argv)
{
    int runs = atoi(argv[1]);
    char** cmds[16];
    const char* names[16];
    int n = 0;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            names[n] = argv[i + 1];
            cmds[n++] = &argv[i + 2];
        }
    }
    double* t = calloc((size_t)(n * runs), sizeof(double));
    double* cpu = calloc((size_t)(n * runs), sizeof(double));
    long peak[16] = {0};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    for (int r = 0; r < runs; ++r) {
        for (int c = 0; c < n; ++c) {
            struct timespec a, b;
            struct rusage use;
            int status;
            pid_t pid;
            clock_gettime(CLOCK_MONOTONIC, &a);
            if (posix_spawnp(&pid, cmds[c][0], &fa, NULL, cmds[c], environ) != 0)
                return 2;
            wait4(pid, &status, 0, &use);
            clock_gettime(CLOCK_MONOTONIC, &b);
            t[c * runs + r] = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
            cpu[c * runs + r] = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                                (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
            if (use.ru_maxrss > peak[c])
                peak[c] = use.ru_maxrss;
        }
    }
    double first = 0;
    for (int c = 0; c < n; ++c) {
        double* s = &t[c * runs];
        double* u = &cpu[c * runs];
        qsort(s, (size_t)runs, sizeof(double), cmp);
        qsort(u, (size_t)runs, sizeof(double), cmp);
        double median = s[runs / 2];
        if (c == 0)
            first = median;
        printf("| %s | %.2f ms | %.2f ms | %.2f ms | %.2f | %.2f ms | %.1f MB |\n", names[c],
               median, s[0], s[runs * 9 / 10], median / first, u[runs / 2], peak[c] / 1024.0);
    }
    return 0;
}
EOF
cc -O2 -o "$work/timer" "$work/timer.c"

# The floor: QtCore loaded and a QCoreApplication made, nothing else.
cat >"$work/qt_floor.cpp" <<'EOF'
#include <QCoreApplication>
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return QCoreApplication::arguments().isEmpty();
}
EOF
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$work/qt_floor" "$work/qt_floor.cpp" $(pkg-config --cflags --libs Qt6Core)

printf 'hello\n' >"$work/one.txt"
header() {
    echo "| command | median | fastest | 90th percentile | ratio of medians | CPU time median | peak memory |"
    echo "|---|---|---|---|---|---|---|"
}
for place in "$work" "$shm"; do
    where=disk
    [ "$place" = "$shm" ] && where=/dev/shm
    echo "OUT on $where, $runs runs each, taking turns:"
    header
    cmds=(-- "kvtcount-cli -q -o OUT (this build)" "$cli" -q -o "$place/out.txt" "$work/one.txt")
    [ -x "$other" ] && cmds+=(-- "kvtcount-cli -q -o OUT (other build)"
        "$other" -q -o "$place/out-other.txt" "$work/one.txt")
    cmds+=(-- "wc -w" wc -w "$work/one.txt" -- "QtCore + QCoreApplication only" "$work/qt_floor")
    "$work/timer" "$runs" "${cmds[@]}"
    echo
done
