// Times the word table: counting occurrences (through the acceptance gate and straight into the
// table) and closing a table of a million distinct words. Prints the figures; no assertions.
//
//   bench_word_table [occurrences] [distinct words] [distinct words to close]

#include "bench_prompter.h"
#include "engine/context.h"
#include "engine/word_acceptance.h"
#include "engine/word_table.h"
#include "support/memory_host.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

std::vector<QString> distinctWords(size_t count, std::mt19937_64& rng)
{
    std::uniform_int_distribution<int> length(2, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::set<QString> seen;
    std::vector<QString> words;
    words.reserve(count);
    while (words.size() < count) {
        QString w(length(rng), Qt::Uninitialized);
        for (QChar& c : w)
            c = QChar(u'a' + letter(rng));
        if (seen.insert(w).second)
            words.push_back(w);
    }
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

// Word numbers drawn with a Zipf-like law (rank r with weight 1/r), as in natural text.
std::vector<qint32> zipfSequence(size_t occurrences, size_t distinct, std::mt19937_64& rng)
{
    std::vector<double> cdf(distinct);
    double sum = 0;
    for (size_t r = 0; r < distinct; ++r)
        cdf[r] = (sum += 1.0 / double(r + 1));
    std::uniform_real_distribution<double> u(0, sum);
    std::vector<qint32> seq(occurrences);
    for (qint32& s : seq)
        s = qint32(std::lower_bound(cdf.begin(), cdf.end(), u(rng)) - cdf.begin());
    return seq;
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

struct Run {
    Settings settings;
    CountingState state;
    MemoryHost host;
    BenchPrompter prompter;
    Context ctx{settings, state, host, prompter};
};

} // namespace

int main(int argc, char** argv)
{
    const size_t occurrences = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000;
    const size_t distinct = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200000;
    const size_t toClose = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1000000;
    std::mt19937_64 rng(12345);

    std::printf("preparing %zu occurrences over %zu distinct words…\n", occurrences, distinct);
    const std::vector<QString> words = distinctWords(distinct, rng);
    const std::vector<qint32> seq = zipfSequence(occurrences, distinct, rng);

    {
        // What reading the words alone costs (the loop below pays it too).
        QElapsedTimer timer;
        timer.start();
        size_t chars = 0;
        for (qint32 i : seq)
            chars += size_t(words[size_t(i)].size()) + words[size_t(i)].front().unicode();
        const double s = seconds(timer);
        std::printf("baseline, touching each word: %.3f s (%.1f ns/occurrence) [%zu]\n", s,
                    s * 1e9 / double(occurrences), chars);
    }

    {
        Run run;
        RecreateWordTable(run.state.table);
        QElapsedTimer timer;
        timer.start();
        for (qint32 i : seq)
            AddWordToList(run.ctx, words[size_t(i)]);
        const double s = seconds(timer);
        std::printf("AddWordToList: %zu occurrences, %d distinct: %.3f s (%.1f ns/occurrence)\n",
                    occurrences, run.state.table.wordCount(), s, s * 1e9 / double(occurrences));
        timer.start();
        CloseWordTable(run.ctx);
        std::printf("  closing that table: %.3f s\n", seconds(timer));
    }

    {
        Run run;
        RecreateWordTable(run.state.table);
        run.settings.IgnoreCommonWords = 1;
        // A common-words list and a words-to-ignore list of typical size.
        QStringList common;
        for (size_t i = 0; i < std::min<size_t>(500, distinct); ++i)
            common << words[i];
        std::sort(common.begin(), common.end());
        run.state.strCommonWords = common;
        QString ignore = " ";
        for (size_t i = std::min<size_t>(500, distinct); i < std::min<size_t>(700, distinct); ++i)
            ignore += words[i] + ' ';
        run.state.strWordsToIgnore = ignore;
        QElapsedTimer timer;
        timer.start();
        for (qint32 i : seq)
            GetWords2(run.ctx, words[size_t(i)]);
        const double s = seconds(timer);
        std::printf("GetWords2 (500 common words, 200 to ignore): %.3f s (%.1f ns/occurrence), "
                    "%d distinct accepted\n",
                    s, s * 1e9 / double(occurrences), run.state.table.wordCount());
    }

    {
        std::printf("preparing %zu distinct words to close…\n", toClose);
        const std::vector<QString> many = distinctWords(toClose, rng);
        Run run;
        RecreateWordTable(run.state.table);
        run.host.setSuppressWords(true);
        run.state.blnStartUpCompleted = true;
        QElapsedTimer timer;
        timer.start();
        for (const QString& w : many)
            AddWordToList(run.ctx, w);
        std::printf("AddWordToList: %zu new words: %.3f s\n", toClose, seconds(timer));
        // Frequencies with a long tail.
        std::geometric_distribution<int> extra(0.3);
        for (qint32 i = 1; i <= run.state.table.wordCount(); ++i)
            run.state.table.entry(size_t(i)).frequency = 1 + extra(rng);
        run.state.table.entry(1).frequency = 5000000;

        WordTable& table = run.state.table;
        timer.start();
        FinishReading(table);
        const double finish = seconds(timer);
        timer.start();
        QuickSortWordTable(table, 1, table.wordCount(), 1);
        const double quick = seconds(timer);
        timer.start();
        MarkIncludedWords(run.ctx);
        TallyIncludedWords(run.ctx);
        const double tally = seconds(timer);
        timer.start();
        LinkByFrequency(run.ctx);
        const double link = seconds(timer);
        std::printf("closing %d distinct words: word order %.3f s, sort key order %.3f s, "
                    "mark+tally %.3f s, link by frequency %.3f s, total %.3f s\n",
                    table.wordCount(), finish, quick, tally, link, finish + quick + tally + link);
        std::printf("  (%lld event-pump calls, max frequency %d)\n",
                    static_cast<long long>(run.host.processEventsCalls), table.maxFrequency());
    }
    return 0;
}
