// Times the word table: counting occurrences (through the acceptance gate and straight into the
// table) and closing a table of a million distinct words. Prints the figures; no assertions.
//
//   bench_word_table [occurrences] [distinct words] [distinct words to close]

#include "engine/counting_feedback.h"
#include "engine/word_acceptance.h"
#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "settings/settings.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

// Draws random lower-case words of 2 to 12 letters until count different ones are kept, then
// shuffles them; every call advances the shared rng, so later draws depend on earlier ones.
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
        // insert reports false for a word already drawn, so a repeat is dropped and the loop draws
        // again instead of counting it.
        if (seen.insert(w).second)
            words.push_back(w);
    }
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

// Word numbers drawn with a Zipf-like law (rank r with weight 1/r), as in natural text.
std::vector<qint32> zipfSequence(size_t occurrences, size_t distinct, std::mt19937_64& rng)
{
    // cdf[r] is the running sum of 1/1 … 1/(r+1); with distinct 3 it is 1, 1.5, 1.833, and that
    // last value is the upper bound of the uniform draw.
    std::vector<double> cdf(distinct);
    double sum = 0;
    for (size_t r = 0; r < distinct; ++r)
        cdf[r] = (sum += 1.0 / double(r + 1));
    std::uniform_real_distribution<double> u(0, sum);
    std::vector<qint32> seq(occurrences);
    // lower_bound finds the first cumulative weight not below the draw, so with three words index
    // 0 comes back about 55% of the time (1/1.833) and index 2 about 18% (0.333/1.833); low
    // indices dominate, as frequent words do in text.
    for (qint32& s : seq)
        s = qint32(std::lower_bound(cdf.begin(), cdf.end(), u(rng)) - cdf.begin());
    return seq;
}

// Nanoseconds since the timer was last started, as seconds; each phase restarts the timer before
// it is read.
double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Counts the closing steps; no words are shown.
struct Feedback final : CountingFeedback {
    // Only closing steps are counted; the total is printed with the last block.
    void closingStep() override { ++steps; }
    qint64 steps = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Arguments are read as decimal numbers; when one is missing, the defaults are 20 million
    // occurrences, 200,000 distinct words and a million words to close.
    const size_t occurrences = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 20000000;
    const size_t distinct = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200000;
    const size_t toClose = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1000000;
    // A fixed seed gives every run the same words and the same sequence, so timings from different
    // runs compare like for like.
    std::mt19937_64 rng(12345);

    std::printf("preparing %zu occurrences over %zu distinct words…\n", occurrences, distinct);
    const std::vector<QString> words = distinctWords(distinct, rng);
    const std::vector<qint32> seq = zipfSequence(occurrences, distinct, rng);

    {
        // What reading the words alone costs (the loop below pays it too).
        QElapsedTimer timer;
        timer.start();
        size_t chars = 0;
        // Summing the length and first character code gives the loop a result, and printing it
        // means that result is actually used.
        for (qint32 i : seq)
            chars += size_t(words[size_t(i)].size()) + words[size_t(i)].front().unicode();
        const double s = seconds(timer);
        std::printf("baseline, touching each word: %.3f s (%.1f ns/occurrence) [%zu]\n", s,
                    s * 1e9 / double(occurrences), chars);
    }

    {
        WordTable table;
        Feedback feedback;
        QElapsedTimer timer;
        timer.start();
        // Each occurrence goes straight into the table with no list checks, so the difference from
        // the baseline is the table's own cost.
        for (qint32 i : seq)
            table.add(words[size_t(i)], feedback);
        const double s = seconds(timer);
        std::printf("WordTable::add: %zu occurrences, %d distinct: %.3f s (%.1f ns/occurrence)\n",
                    occurrences, table.wordCount(), s, s * 1e9 / double(occurrences));
        // Restarting the timer keeps the add loop out of the closing time.
        timer.start();
        CloseWordTable(table, InclusionRules{}, feedback);
        std::printf("  closing that table: %.3f s\n", seconds(timer));
    }

    {
        WordTable table;
        Feedback feedback;
        Settings settings;
        settings.IgnoreCommonWords = 1;
        // A common-words list and a words-to-ignore list of typical size.
        QStringList common;
        // The common words are the 500 lowest word numbers, the ones the Zipf draw picks most
        // often, so a large share of occurrences is refused here.
        for (size_t i = 0; i < std::min<size_t>(500, distinct); ++i)
            common << words[i];
        std::sort(common.begin(), common.end());
        // The words to ignore are numbers 500 to 699, each with a space on both sides, as in " w1
        // w2 ".
        QString ignore = " ";
        for (size_t i = std::min<size_t>(500, distinct); i < std::min<size_t>(700, distinct); ++i)
            ignore += words[i] + ' ';
        const WordRules rules = WordRules::forCounting(settings, ignore, common, true);
        WordsToIgnoreLookup lookup;
        QElapsedTimer timer;
        timer.start();
        // Only occurrences that pass both lists reach the table, so the time covers every check
        // plus the adds of accepted words.
        for (qint32 i : seq)
            if (PassesWordLists(rules, lookup, words[size_t(i)]))
                table.add(words[size_t(i)], feedback);
        const double s = seconds(timer);
        std::printf("word lists, then the table (500 common words, 200 to ignore): %.3f s "
                    "(%.1f ns/occurrence), %d distinct accepted\n",
                    s, s * 1e9 / double(occurrences), table.wordCount());
    }

    {
        std::printf("preparing %zu distinct words to close…\n", toClose);
        const std::vector<QString> many = distinctWords(toClose, rng);
        WordTable table;
        Feedback feedback;
        QElapsedTimer timer;
        timer.start();
        for (const QString& w : many)
            table.add(w, feedback);
        std::printf("WordTable::add: %zu new words: %.3f s\n", toClose, seconds(timer));
        // Frequencies with a long tail.
        std::geometric_distribution<int> extra(0.3);
        // Each frequency is 1 plus a geometric draw with p = 0.3: 1 in 30% of cases, with a mean
        // of about 3.3. Word 1 then gets 5,000,000, far above all the others.
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            table.setFrequency(i, 1 + extra(rng));
        table.setFrequency(1, 5000000);

        // The closing stages are called one at a time, each after its own timer restart, so the
        // printed total is the sum of the four measured parts.
        timer.start();
        table.finishReading();
        const double finish = seconds(timer);
        timer.start();
        table.sortBySortKey(1, table.wordCount(), 1);
        const double quick = seconds(timer);
        timer.start();
        table.markIncludedWords(InclusionRules{});
        table.tallyIncludedWords();
        const double tally = seconds(timer);
        timer.start();
        table.linkByFrequency(feedback);
        const double link = seconds(timer);
        std::printf("closing %d distinct words: word order %.3f s, sort key order %.3f s, "
                    "mark+tally %.3f s, link by frequency %.3f s, total %.3f s\n",
                    table.wordCount(), finish, quick, tally, link, finish + quick + tally + link);
        // steps counts every closingStep call received by this block's feedback object.
        std::printf("  (%lld closing steps, max frequency %d)\n",
                    static_cast<long long>(feedback.steps), table.maxFrequency());
    }
    return 0;
}
