// Times what a run does after counting, step by step, with one thread and with several: the
// closing sort by sort key, marking, tallying and ranking the listed words, then the listing
// into an output file and the command line's standard output (into nothing). The table holds
// the distinct words of a text file (split at spaces and line ends, in the order they first
// occur, as a merged table holds them), so that the high-vocabulary text of bench/texts.sh
// gives a table like a real run's. The threads take turns run by run; medians are printed.
//
//   bench_closing TEXT [runs] [threads...]   (default 5 runs, threads 1 and 8)
#include "bench_prompter.h"
#include "engine/counting_feedback.h"
#include "engine/word_count.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "settings/settings.h"
#include "support/text_host.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

class QuietFeedback : public CountingFeedback {
public:
    bool stopRequested() const override { return false; }
    const std::atomic<bool>* stopFlag() const override { return nullptr; }
    bool wantsNewWords() const override { return false; }
    void newWord(QStringView) override {}
    void distinctWords(qint32) override {}
    void closingStep() override {}
};

const char* const kSteps[] = {"sort by sort key", "mark",        "tally",
                              "rank and chain",   "output file", "standard output"};
constexpr int kStepCount = 6;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_closing TEXT [runs] [threads...]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<int> threads;
    for (int k = 3; k < argc; ++k)
        threads.push_back(std::atoi(argv[k]));
    if (threads.empty())
        threads = {1, 8};

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QuietFeedback feedback;
    WordCount counted;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i] == u' ' || text[i] == u'\n';
        if (!space && start < 0)
            start = i;
        else if (space && start >= 0) {
            counted.table.add(QStringView(text).sliced(start, i - start), feedback);
            start = -1;
        }
    }
    std::printf("%d distinct words; %d runs, medians in ms\n", counted.table.wordCount(), runs);

    QTemporaryDir dir;
    Settings settings;
    settings.WordOrder = WordOrder::ByFrequency;
    BenchPrompter prompter;
    std::map<int, std::vector<std::vector<double>>> times;
    for (int t : threads)
        times[t].assign(kStepCount, {});
    for (int r = 0; r < runs; ++r) {
        for (int t : threads) {
            WordCount count = counted;
            WordTable& table = count.table;
            table.setClosingThreads(t);
            std::vector<double>* step = times[t].data();
            QElapsedTimer timer;
            const auto lap = [&](int s) {
                step[s].push_back(double(timer.nsecsElapsed()) / 1e6);
                timer.restart();
            };
            timer.start();
            table.sortBySortKey(1, table.wordCount(), 1);
            lap(0);
            table.markIncludedWords({});
            lap(1);
            table.tallyIncludedWords();
            lap(2);
            table.linkByFrequency(feedback);
            lap(3);
            TextHost host;
            StopFlag stop;
            ListingJob job{settings, count, host, prompter, stop};
            job.threads = t;
            QFile out(dir.filePath(QStringLiteral("out.txt")));
            if (!out.open(QIODevice::WriteOnly) || !WriteListingToDevice(job, out))
                return 1;
            out.close();
            lap(4);
            qint64 characters = 0;
            StreamListingText(
                settings, count, prompter, u"\n",
                [&characters](const QString& piece) { characters += piece.size(); }, 0, t);
            lap(5);
        }
    }
    std::printf("%-18s", "step");
    for (int t : threads)
        std::printf("  %4d thr", t);
    if (threads.size() > 1)
        std::printf("  ratio");
    std::printf("\n");
    for (int s = 0; s < kStepCount; ++s) {
        std::printf("%-18s", kSteps[s]);
        for (size_t k = 0; k < threads.size(); ++k)
            std::printf("  %8.1f", median(times[threads[k]][size_t(s)]));
        if (threads.size() > 1)
            std::printf("  %5.2f", median(times[threads.back()][size_t(s)]) /
                                       median(times[threads.front()][size_t(s)]));
        std::printf("\n");
    }
    // The whole: each run's steps added up, the median of those.
    std::printf("%-18s", "all");
    std::vector<double> medians;
    for (int t : threads) {
        std::vector<double> sums(size_t(runs), 0);
        for (int s = 0; s < kStepCount; ++s)
            for (int r = 0; r < runs; ++r)
                sums[size_t(r)] += times[t][size_t(s)][size_t(r)];
        medians.push_back(median(sums));
        std::printf("  %8.1f", medians.back());
    }
    if (threads.size() > 1)
        std::printf("  %5.2f", medians.back() / medians.front());
    std::printf("\n");
    return 0;
}
