#include "engine/counting_feedback.h"
#include "engine/word_table.h"
#include "word_table_snapshot.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

// A text as inputs of words; a split cuts it into parts counted apart: each part ends at a
// position of the whole word sequence, and whether the input ends there.
using Inputs = std::vector<QStringList>;

using Snapshot = WordTableSnapshot;

// One table read as a single count reads it: an input ended after each input.
Snapshot countedWhole(const Inputs& inputs)
{
    CountingFeedback feedback;
    WordTable table;
    for (const QStringList& input : inputs) {
        for (const QString& w : input)
            table.add(w, feedback);
        table.endInput();
    }
    return snapshotOf(table);
}

// Each input cut every `every` words into parts; the parts of consecutive inputs are counted
// into tables of their own, groupOf parts to a table (an input ended in the table where it ends),
// and the tables merged in order, each input's pending words ended in the merged table when its
// last part is merged.
Snapshot countedInParts(const Inputs& inputs, int every, int groupOf)
{
    CountingFeedback feedback;
    WordTable merged;
    WordTable part;
    int partsInTable = 0;
    for (const QStringList& input : inputs) {
        bool spread = false; // over several tables: it can only end in merged
        for (qsizetype i = 0; i < input.size(); ++i) {
            part.add(input[i], feedback);
            if ((i + 1) % every == 0 && i + 1 < input.size() && ++partsInTable == groupOf) {
                merged.merge(part, feedback);
                part.clear();
                partsInTable = 0;
                spread = true;
            }
        }
        // An input held whole by the part table is ended there, or in merged once part is added
        // (both are tried, alternately).
        if (!spread && input.size() % 2 == 0) {
            part.endInput();
        } else {
            merged.merge(part, feedback);
            part.clear();
            partsInTable = 0;
            merged.endInput();
        }
    }
    merged.merge(part, feedback);
    return snapshotOf(merged);
}

TEST(WordTableMerge, PartsMergedInOrderGiveTheTableOfOneCount)
{
    const QStringList a = {"the", "cat", "sat", "on", "the", "mat", "The", "cat"};
    const QStringList b = {"a", "dog", "and", "the", "cat", "ran"};
    const QStringList c = {"zebra", "apple", "the", "zebra", "apple"};
    const std::vector<Inputs> texts = {
        {a}, {a, b}, {a, b, c}, {b, QStringList(), c}, {QStringList{"one"}, QStringList{"one"}}};
    for (const Inputs& text : texts) {
        const Snapshot whole = countedWhole(text);
        for (int every : {1, 2, 3, 100}) {
            for (int groupOf : {1, 2, 5}) {
                SCOPED_TRACE(testing::Message() << "inputs " << text.size() << " every " << every
                                                << " group " << groupOf);
                EXPECT_EQ(countedInParts(text, every, groupOf), whole);
            }
        }
    }
}

TEST(WordTableMerge, NewWordsReportedAndLongWordsKept)
{
    struct Recording : CountingFeedback {
        QStringList words;
        bool wantsNewWords() const override { return true; }
        void newWord(QStringView w) override { words << w.toString(); }
    } feedback;
    WordTable part;
    part.setMaxWordLength(40);
    const QString longWord(35, u'x');
    part.add(u"known", feedback);
    part.add(longWord, feedback);
    WordTable merged;
    merged.add(u"known", feedback, 2);
    feedback.words.clear();
    merged.merge(part, feedback);
    EXPECT_EQ(feedback.words, QStringList{longWord});
    ASSERT_EQ(merged.wordCount(), 2);
    EXPECT_EQ(merged.frequency(1), 3);
    EXPECT_EQ(merged.word(2), longWord);
}

TEST(WordTableMerge, OverflowIsAnError)
{
    CountingFeedback feedback;
    WordTable part;
    part.add(u"many", feedback, INT32_MAX);
    WordTable merged;
    merged.add(u"many", feedback);
    EXPECT_THROW(merged.merge(part, feedback), RunError);
}

} // namespace
