// Times the writing of a list of 1,000,000 distinct words to the output file, in both orders,
// and the command line's text of the same list; then the command line's standard output for
// 250,000, 1,000,000 and 4,000,000 words, streamed as it prints it and, side by side, built whole
// and its line ends replaced in one string as it was printed before.
#include "bench_prompter.h"
#include "engine/word_count.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "support/text_host.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// A closed table of n distinct words: alphabetical, ranked and chained by frequency.
void FillTable(WordTable& t, qint32 n)
{
    std::vector<WordEntry> entries(std::size_t(n) + 1);
    WordTable::Totals totals;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    std::uint32_t seed = 12345;
    for (qint32 i = 1; i <= n; ++i) {
        // Alphabetical order by construction: a fixed-width base-26 prefix of i.
        QString w;
        for (qint32 v = i, k = 0; k < 5; ++k, v /= 26)
            w.prepend(letters.at(v % 26));
        seed = seed * 1103515245u + 12345u;
        w += letters.left(int(seed >> 16) % 8);
        WordEntry& e = entries[std::size_t(i)];
        e.word = w;
        e.frequency = 1 + qint32((seed >> 8) % 5000);
        e.included = true;
        totals.occurrences += e.frequency;
        totals.maxFrequency = std::max(totals.maxFrequency, e.frequency);
        totals.longestWord = std::max(totals.longestWord, int(w.size()));
    }
    std::vector<qint32> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&entries](qint32 a, qint32 b) {
        return entries[std::size_t(a)].frequency > entries[std::size_t(b)].frequency;
    });
    for (std::size_t r = 0; r < order.size(); ++r) {
        entries[std::size_t(order[r])].frequencyRank = qint32(r + 1);
        entries[std::size_t(order[r])].nextByFrequency = r + 1 < order.size() ? order[r + 1] : 0;
    }
    totals.included = n;
    totals.firstByFrequency = order.front();
    t = WordTable::fromEntries(std::move(entries), totals);
}

} // namespace

int main()
{
    constexpr qint32 kWords = 1000000;
    Settings settings;
    WordCount count;
    TextHost host;
    BenchPrompter prompter;
    StopFlag stop;
    ListingJob job{settings, count, host, prompter, stop};
    FillTable(count.table, kWords);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");

    struct Run {
        const char* name;
        int order, format, percent, commas;
    };
    const Run runs[] = {
        {"by frequency, rank frequency word", 0, 0, 0, 0},
        {"alphabetical, rank frequency word", 1, 0, 0, 0},
        {"by frequency, with per cent, commas", 0, 0, 1, 1},
        {"alphabetical, word (+ commas)", 1, 9, 0, 0},
    };
    for (const Run& r : runs) {
        settings.WordOrder = WordOrder(r.order);
        settings.DisplayFormat = r.format;
        settings.ShowPerCent = r.percent;
        settings.OutputWithCommas = r.commas;
        QElapsedTimer timer;
        timer.start();
        const bool ok = WriteOutputFile(job, path);
        const qint64 ms = timer.elapsed();
        std::printf("file, %-40s %6lld ms  %lld bytes%s\n", r.name, static_cast<long long>(ms),
                    static_cast<long long>(QFile(path).size()), ok ? "" : "  (failed)");
    }
    for (int order : {0, 1}) {
        settings.WordOrder = WordOrder(order);
        settings.DisplayFormat = 0;
        settings.ShowPerCent = 0;
        QElapsedTimer timer;
        timer.start();
        const QString text = ListingText(settings, count, prompter);
        std::printf("text, %-40s %6lld ms  %lld characters\n",
                    order ? "alphabetical" : "by frequency",
                    static_cast<long long>(timer.elapsed()), static_cast<long long>(text.size()));
    }

    // Standard output: what the command line converts and prints, in pieces or whole.
    settings.WordOrder = WordOrder::Alphabetical;
    for (const qint32 n : {250000, 1000000, 4000000}) {
        FillTable(count.table, n);
        QElapsedTimer timer;
        timer.start();
        qint64 streamedBytes = 0;
        StreamListingText(settings, count, prompter, u"\n",
                          [&](const QString& piece) { streamedBytes += piece.toUtf8().size(); });
        const qint64 streamedMs = timer.elapsed();
        timer.restart();
        QString whole = ListingText(settings, count, prompter);
        whole.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const qint64 wholeBytes = whole.toUtf8().size();
        const qint64 wholeMs = timer.elapsed();
        std::printf("stdout, %8d words: streamed %6lld ms, whole %6lld ms  (%lld / %lld bytes)\n",
                    n, static_cast<long long>(streamedMs), static_cast<long long>(wholeMs),
                    static_cast<long long>(streamedBytes), static_cast<long long>(wholeBytes));
    }
    return 0;
}
