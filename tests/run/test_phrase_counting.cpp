// A run that lists phrases in place of words: the phrases of a text with known counts under the
// word rules and lists, the listing, and the cap on distinct phrases.

#include "engine/word_lists.h"
#include "engine/word_table.h"
#include "qstring_printer.h"
#include "run/counting_run.h"
#include "support/program_text.h"
#include "test_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Counts = std::map<QString, qint32>;

// Sentences end at "." "!" ";" ":" and at the empty line; a line end alone ends none.
const QString kText = QStringLiteral("The cat sat upon the mat. The cat sat!\r\n"
                                     "the Cat sat\r\n"
                                     "\r\n"
                                     "upon the mat; The dog: sat upon\r\n");

// Each test counts clipboard text as phrases through the full run, then reads back only the
// phrases the table marks as included.
class PhraseCountingTest : public ::testing::Test {
protected:
    // The text table is loaded once for the whole suite. A load that yields no entries stops the
    // suite before any count runs.
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }

    // The function is static so that it can drive both the fixture's own run and the fresh run
    // each case builds. The phrase settings and the clipboard source are set before runCount, so
    // the run takes its text from host.clipboard and not from a file.
    static void count(TestRun& run, int length, const QString& text = kText)
    {
        run.settings.CountPhrases = true;
        run.settings.PhraseLength = length;
        run.settings.source = Source::Clipboard;
        run.host.clipboard = text;
        runCount(run.run);
    }
    void count(int length) { count(t, length); }
    // The listed phrases and their counts.
    static Counts listed(const TestRun& run)
    {
        Counts counts;
        const WordTable& table = run.run.count.table;
        // Entries run from 1 to wordCount. A phrase the table holds but does not include (one
        // under the frequency threshold, for example) stays out. The std::map orders the phrases,
        // so comparisons do not depend on the table's order.
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            if (table.included(i))
                counts[table.word(i).toString()] = table.frequency(i);
        return counts;
    }
    Counts listed() const { return listed(t); }
    TestRun t;
};

TEST_F(PhraseCountingTest, PhrasesUnderTheWordRulesAndLists)
{
    // The expected map is the whole listing, so a phrase that is missing or extra fails the case.
    struct Case {
        const char* name;
        int length;
        std::function<void(Settings&)> set;
        Counts expected;
        const char* text = nullptr; // kText unless given
    } cases[] = {
        {"two words",
         2,
         [](Settings&) {},
         {{"the cat", 3},
          {"cat sat", 3},
          {"sat upon", 2},
          {"upon the", 2},
          {"the mat", 2},
          {"the dog", 1}}},
        {"five words",
         5,
         [](Settings&) {},
         {{"the cat sat upon the", 1}, {"cat sat upon the mat", 1}}},
        {"case significant",
         2,
         [](Settings& s) { s.CaseSignificant = true; },
         {{"The cat", 2},
          {"the Cat", 1},
          {"cat sat", 2},
          {"Cat sat", 1},
          {"sat upon", 2},
          {"upon the", 2},
          {"the mat", 2},
          {"The dog", 1}}},
        {"a word to ignore ends a phrase",
         2,
         [](Settings& s) { s.WordsToIgnore = QStringLiteral("upon"); },
         {{"the cat", 3}, {"cat sat", 3}, {"the mat", 2}, {"the dog", 1}}},
        {"a short word ends a phrase",
         2,
         [](Settings& s) {
             // The expected listing shows "The" and "old" breaking the sentence while "upon" (four
             // letters) stays. So only words shorter than 4 count as short here, and only "house
             // stood upon" gives pairs.
             s.IgnoreShortWords = true;
             s.ShortWordSize = 4;
         },
         {{"house stood", 1}, {"stood upon", 1}},
         "The old house stood upon the hill."},
        {"a word the rules drop ends a phrase (no vowel)",
         2,
         [](Settings&) {},
         {{"house stood", 1}, {"hill upon", 1}},
         "house stood hmm hill upon"},
        {"infrequent phrases are left out",
         2,
         [](Settings& s) {
             // "the dog", met once, drops out. Pairs met exactly twice stay, so a frequency equal
             // to the threshold is kept.
             s.IgnoreInfrequentWords = true;
             s.ThresholdFrequency = 2;
         },
         {{"the cat", 3}, {"cat sat", 3}, {"sat upon", 2}, {"upon the", 2}, {"the mat", 2}}},
    };
    // Each case gets its own TestRun, so settings and lists never carry over from one case to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run;
        c.set(run.settings);
        // The WordsToIgnore text is normalized and built into run.lists here. Cases that leave it
        // empty keep an empty list.
        if (!run.settings.WordsToIgnore.isEmpty())
            run.lists.wordsToIgnore =
                wordsToIgnoreList(normalizeWordsToIgnore(run.settings.WordsToIgnore));
        count(run, c.length, c.text ? QString::fromUtf8(c.text) : kText);
        EXPECT_EQ(listed(run), c.expected);
        // None of these cases raises a question or a notice.
        EXPECT_TRUE(run.prompter.messages.isEmpty());
    }
}

TEST_F(PhraseCountingTest, TheBoxListsThePhrases)
{
    t.settings.WordOrder = WordOrder::ByFrequency;
    count(2);
    const QStringList lines = t.host.outputText().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    // Equal frequencies stand in alphabetical order, as words do.
    EXPECT_EQ(lines.at(1).simplified(), QStringLiteral("1 3 cat sat"));
    EXPECT_EQ(lines.at(2).simplified(), QStringLiteral("2 3 the cat"));
    EXPECT_EQ(t.host.summary.wordsListed, 6);
    // 3+3+2+2+2+1 from the six pairs of the "two words" case gives 13.
    EXPECT_EQ(t.host.summary.occurrences, 13);
}

TEST_F(PhraseCountingTest, PastTheCapNewPhrasesAreLeftOutAndTheUserIsTold)
{
    // With a cap of 2, only the first two distinct phrases get entries. Later occurrences of those
    // phrases still add to their counts.
    t.run.maxPhrases = 2;
    count(2);
    // "the cat" and "cat sat" came first; "the cat" is met again later and still counts.
    EXPECT_EQ(listed(), (Counts{{"the cat", 3}, {"cat sat", 3}}));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    const Message& note = t.prompter.messages.first();
    EXPECT_TRUE(note.notice);
    // 7 is the 13 occurrences minus the 3+3 kept for the two capped phrases.
    EXPECT_EQ(note.prompt, QStringLiteral("Only the first 2 distinct phrases were kept: 7 "
                                          "occurrences of phrases met after that were not "
                                          "counted."));
}

} // namespace
