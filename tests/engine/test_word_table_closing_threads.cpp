// The sorts and closing passes of a large table shared out between threads: the same table,
// entry by entry, as one thread makes.
#include "engine/word_table.h"

#include "big_vocabulary.h"
#include "recording_feedback.h"
#include "table_entry.h"

#include <gtest/gtest.h>

namespace {

void ExpectSameTables(const WordTable& one, const WordTable& several)
{
    ASSERT_EQ(one.wordCount(), several.wordCount());
    for (qint32 i = 1; i <= one.wordCount(); ++i) {
        const TableEntry a = entryOf(one, i);
        const TableEntry b = entryOf(several, i);
        ASSERT_EQ(a.word, b.word) << "entry " << i;
        ASSERT_EQ(a.frequency, b.frequency) << a.word.toStdString();
        ASSERT_EQ(a.included, b.included) << a.word.toStdString();
        ASSERT_EQ(a.frequencyRank, b.frequencyRank) << a.word.toStdString();
        ASSERT_EQ(a.nextByFrequency, b.nextByFrequency) << a.word.toStdString();
        ASSERT_EQ(a.files, b.files) << a.word.toStdString();
    }
    const WordTable::Totals& x = one.totals();
    const WordTable::Totals& y = several.totals();
    EXPECT_EQ(x.included, y.included);
    EXPECT_EQ(x.excluded, y.excluded);
    EXPECT_EQ(x.occurrences, y.occurrences);
    EXPECT_EQ(x.maxFrequency, y.maxFrequency);
    EXPECT_EQ(x.longestWord, y.longestWord);
    EXPECT_EQ(x.firstByFrequency, y.firstByFrequency);
}

struct ClosingCase {
    const char* name;
    int words;
    // Words that share their sort key with others: the quicksort decides their order.
    bool sharedKeys;
    // The table put in word order before the closing sort, as a table read in word order is.
    bool wordOrderFirst;
    InclusionRules rules;
};

const ClosingCase kClosingCases[] = {
    {"distinct keys", 70000, false, false, {}},
    {"shared keys", 70000, true, false, {}},
    {"shared keys from word order", 70000, true, true, {}},
    {"threshold and short words", 70000, true, false, {true, 3, true, 5}},
    {"every word below the threshold", 70000, false, false, {true, 200000, false, 3}},
    {"small table", 500, true, false, {true, 2, false, 3}},
};

} // namespace

TEST(WordTableClosingThreads, TheSameTableAsOneThread)
{
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        const std::vector<VocabularyWord> words = BigVocabulary(c.words, c.sharedKeys, 7);
        WordTable one;
        WordTable several;
        CountVocabulary(one, words);
        CountVocabulary(several, words);
        several.setClosingThreads(4);
        if (c.wordOrderFirst) {
            one.finishReading();
            several.finishReading();
            ExpectSameTables(one, several);
        }
        RecordingFeedback oneFeedback;
        RecordingFeedback severalFeedback;
        CloseWordTable(one, c.rules, oneFeedback);
        CloseWordTable(several, c.rules, severalFeedback);
        ExpectSameTables(one, several);
        // The progress of the ranking, step for step.
        EXPECT_EQ(oneFeedback.closingSteps, severalFeedback.closingSteps);
    }
}

TEST(WordTableClosingThreads, FrequenciesBeyondTheCountingSortRankedAlike)
{
    // A top frequency far above four per word ranks through a sort of keys, not a counting one.
    const std::vector<VocabularyWord> words = BigVocabulary(70000, true, 11);
    WordTable one;
    WordTable several;
    RecordingFeedback feedback;
    for (WordTable* t : {&one, &several}) {
        CountVocabulary(*t, words);
        t->add(QStringLiteral("frequent"), feedback, 2000000000);
    }
    several.setClosingThreads(8);
    CloseWordTable(one, {}, feedback);
    CloseWordTable(several, {}, feedback);
    ExpectSameTables(one, several);
}

TEST(WordTableClosingThreads, OccurrencesBeyondTheCountsRangeFailAsWithOneThread)
{
    WordTable one;
    WordTable several;
    RecordingFeedback feedback;
    const std::vector<VocabularyWord> words = BigVocabulary(70000, false, 3);
    for (WordTable* t : {&one, &several}) {
        CountVocabulary(*t, words);
        t->add(QStringLiteral("frequentone"), feedback, 2000000000);
        t->add(QStringLiteral("frequenttwo"), feedback, 2000000000);
    }
    several.setClosingThreads(4);
    for (WordTable* t : {&one, &several}) {
        t->sortBySortKey(1, t->wordCount(), 1);
        t->markIncludedWords({});
        EXPECT_THROW(t->tallyIncludedWords(), RunError);
    }
}
