// The fast scanner against the plain one on random text and settings: the words counted, their
// counts, the words met and the region left open must agree after every line.

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/word_lists.h"
#include "engine/word_table.h"
#include "fuzzed_input.h"
#include "settings/settings.h"
#include "simple_scanner.h"
#include "support/word_normalization.h"

#include <QStringList>
#include <algorithm>

namespace {

// Counting feedback that hands the scanner a stop flag or null, depending on the input's flag, so
// that both of the scanner's paths (with a flag and without) are run; m_stop is private and only
// starts false, so no scan is ever asked to stop.
class Feedback : public CountingFeedback {
public:
    explicit Feedback(bool flag) : m_flag(flag) {}
    const std::atomic<bool>* stopFlag() const override { return m_flag ? &m_stop : nullptr; }

private:
    bool m_flag;
    std::atomic<bool> m_stop = false;
};

// Takes one of five region sets from the input; case 1 also writes comment markers and
// AllowCommentMarkers into settings, and the caller builds the rules from those settings only
// after this call.
WordScanner::Regions regionsFrom(FuzzInput& in, Settings& settings)
{
    // 0 gives no regions, 1 the user's comment pairs, 2 XML, 3 HTML, 4 PHP; a byte of 7 gives 7 %
    // 5 = 2, the XML regions.
    switch (in.pick(5)) {
    case 0:
        return WordScanner::Regions();
    case 1: {
        // Comment pairs of the user's own, from the alphabet.
        for (int i = 0; i < 2; ++i) {
            // Markers of up to three alphabet characters, possibly empty; the text is later split
            // at '\n', so no line holds one, and a marker with a newline could never be met.
            settings.StartComment[i] = alphabetText(in.bytes(3)).remove(u'\n');
            settings.EndComment[i] = alphabetText(in.bytes(3)).remove(u'\n');
        }
        settings.AllowCommentMarkers = in.flag();
        return plainTextRegions(settings);
    }
    case 2:
        return regionsForExtension(settings, QStringLiteral("xml"));
    case 3:
        return regionsForExtension(settings, QStringLiteral("html"));
    default:
        return regionsForExtension(settings, QStringLiteral("php"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    Settings settings;
    settings.CaseSignificant = in.flag();
    settings.AllowWordsWithHyphens = in.flag();
    settings.AllowWordsWithApostrophes = in.flag();
    settings.AllowWordsWithNumerals = in.flag();
    settings.DropFinalS = in.flag();
    settings.Only7bitASCII = in.flag();
    settings.IgnoreNoVowel = in.flag();
    const bool english = in.flag();
    const WordScanner::Regions regions = regionsFrom(in, settings);
    const bool alphabet = in.flag();
    const bool utf8 = in.flag();
    const bool stopFlag = in.flag();
    // From 3 to 42; it replaces the rules' limit below, and 3 is the shortest word the simple
    // scanner keeps.
    const qint32 maxLength = 3 + in.pick(40);

    // Words to ignore and common words, from the alphabet so that they are met.
    const QString ignored =
        wordsToIgnoreList(normalizeWordsToIgnore(alphabetText(in.bytes(24)).replace(u'\n', u' ')));
    QStringList common;
    settings.IgnoreCommonWords = in.flag();
    if (settings.IgnoreCommonWords) {
        // Lower-cased, sorted and without duplicates, because the simple scanner looks up the
        // lower-cased word with std::binary_search.
        common = alphabetText(in.bytes(24)).toLower().split(u' ', Qt::SkipEmptyParts);
        common.sort();
        common.removeDuplicates();
    }

    WordRules rules = WordRules::forCounting(settings, ignored, common, english);
    rules.maxWordLength = maxLength;
    WordScanner fast;
    fast.setRules(rules);
    fast.setRegions(regions);
    fast.startText();
    WordTable table;
    Feedback feedback(stopFlag);
    SimpleScanner simple(rules, regions);

    const bool markup = in.flag();
    const QString text = markup     ? QString::fromLatin1(markupText(in.rest()))
                         : alphabet ? alphabetText(in.rest())
                                    : textOf(in.rest(), utf8);
    // Both scanners keep their open region from one line to the next, so the lines are fed in
    // order.
    for (const QString& original : text.split(u'\n')) {
        QString line = original;
        if (!settings.CaseSignificant)
            LowerCaseExtInPlace(line);
        line.reserve(line.size() + 16);
        // Each line ends in a space: the simple scanner stops before the last character, so
        // without it a word at the end of the line would be lost.
        line += u' ';
        simple.scanLine(line);
        // A line of ASCII text may be counted from its bytes, as a file's lines are.
        const bool ascii = std::all_of(original.begin(), original.end(),
                                       [](QChar c) { return c.unicode() < 0x80; });
        // A line that is all ASCII is offered first to the fast byte path, with its unlowered
        // bytes and the lowering flag; only when that path declines or the line is not ASCII does
        // the lowered, space-ended text go through scanLine.
        if (!ascii ||
            !fast.scanAsciiLine(original.toLatin1(), !settings.CaseSignificant, table, feedback))
            fast.scanLine(line, table, feedback);
        // Checked after every line, so that a disagreement aborts on the line where it begins.
        FUZZ_CHECK(fast.openRegion() == simple.openRegion());
        FUZZ_CHECK(fast.wordsMet() == simple.wordsMet());
    }
    // The table's words, from index 1 to wordCount, as a map ordered by word, so that it compares
    // with the simple scanner's map whatever order the table holds them in.
    std::map<QString, qint32> counted;
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        counted[table.word(i).toString()] = table.frequency(i);
    FUZZ_CHECK(counted == simple.words());
    return 0;
}
