// Times making the words-to-ignore list from a typed text of distinct words (lower case,
// repeats dropped, sorted by character code, the character check, the lookup set the count
// uses), at 1x, 4x and 16x the number of words: the time should grow as the words do.
//
// Usage: bench_words_to_ignore [words at 1x, default 800000]

#include "engine/word_acceptance.h"
#include "engine/word_lists.h"
#include "engine/word_rules.h"
#include "settings/settings.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// n words of 4 to 10 letters, one in eight typed with a capital and one in sixteen twice.
QString typedWords(qsizetype n)
{
    std::mt19937 random(7);
    QString text;
    text.reserve(n * 9);
    for (qsizetype i = 0; i < n; ++i) {
        QString word;
        const int length = 4 + int(random() % 7);
        for (int k = 0; k < length; ++k)
            word += QChar(u'a' + char16_t(random() % 26));
        if (i % 8 == 0)
            word[0] = word[0].toUpper();
        text += word;
        text += i % 5 == 4 ? QStringLiteral(", ") : QStringLiteral(" ");
        if (i % 16 == 0)
            text += word + u' ';
    }
    return text;
}

struct Times {
    double normalize = 0, check = 0, lookup = 0;
};

Times timeOnce(const QString& typed)
{
    Times t;
    QElapsedTimer timer;
    timer.start();
    const QString normalized = normalizeWordsToIgnore(typed);
    const QString list = wordsToIgnoreList(normalized);
    t.normalize = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const Settings settings;
    if (wordsToIgnoreCharacterProblem(normalized, settings))
        std::printf("unexpected: a character no word can hold\n");
    t.check = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const WordRules rules = WordRules::forCounting(settings, list, {}, true);
    WordsToIgnoreLookup lookup;
    if (!PassesWordLists(rules, lookup, QStringView(u"notalistedword")))
        std::printf("unexpected: a word not listed is ignored\n");
    t.lookup = timer.nsecsElapsed() / 1e9;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const qsizetype base = argc > 1 ? std::atoll(argv[1]) : 800000;
    double first = 0;
    for (int factor : {1, 4, 16}) {
        const QString typed = typedWords(base * factor);
        Times best{1e9, 1e9, 1e9};
        for (int pass = 0; pass < 3; ++pass) {
            const Times t = timeOnce(typed);
            best.normalize = std::min(best.normalize, t.normalize);
            best.check = std::min(best.check, t.check);
            best.lookup = std::min(best.lookup, t.lookup);
        }
        const double total = best.normalize + best.check + best.lookup;
        if (factor == 1)
            first = total;
        std::printf("%2dx %9lld words: normalize and sort %.3f s, character check %.3f s, "
                    "lookup set %.3f s; total %.3f s (%.1fx the 1x time)\n",
                    factor, static_cast<long long>(base * factor), best.normalize, best.check,
                    best.lookup, total, total / first);
    }
    return 0;
}
