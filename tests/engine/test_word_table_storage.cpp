// A table emptied while keeping its memory, and words appended without a lookup, must leave the
// table as a fresh one filled word by word would be.
#include "engine/counting_feedback.h"
#include "engine/word_table.h"
#include "word_table_snapshot.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

using Snapshot = WordTableSnapshot;

// Enough distinct words that the index grows several times, some of them repeated.
QStringList manyWords(const QString& stem, int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i) {
        words << stem + QString::number(i * 7919 % count);
        if (i % 3 == 0)
            words << stem + QString::number(i / 3);
    }
    return words;
}

Snapshot filledFresh(const QStringList& words)
{
    CountingFeedback feedback;
    WordTable table;
    for (const QString& w : words)
        table.add(w, feedback);
    return snapshotOf(table);
}

TEST(WordTableStorage, RefilledAfterClearKeepingStorageAsIfNew)
{
    CountingFeedback feedback;
    WordTable table;
    for (const QString& w : manyWords(QStringLiteral("first"), 5000))
        table.add(w, feedback);
    table.endInput(); // the arrays of ended inputs exist
    table.indexAll();
    const quint32 epoch = table.indexEpoch();

    table.clearKeepingStorage();
    EXPECT_EQ(table.wordCount(), 0);
    EXPECT_NE(table.indexEpoch(), epoch); // entry numbers remembered elsewhere are void
    for (const QStringList& refill :
         {manyWords(QStringLiteral("second"), 300), manyWords(QStringLiteral("first"), 6000)}) {
        table.clearKeepingStorage();
        for (const QString& w : refill)
            table.add(w, feedback);
        EXPECT_EQ(snapshotOf(table), filledFresh(refill));
        table.indexAll();
        EXPECT_EQ(table.findIndexed(refill.first()), 1);
    }
    // A word of an earlier filling is gone from the index too.
    table.clearKeepingStorage();
    table.add(u"only", feedback);
    table.indexAll();
    EXPECT_EQ(table.findIndexed(u"first1"), 0);
    EXPECT_EQ(table.findIndexed(u"only"), 1);
    EXPECT_EQ(table.wordsInWordOrder(), QStringList{"only"});
}

TEST(WordTableStorage, AppendedWordsAsAddedOnes)
{
    const std::vector<QStringList> cases = {
        {"apple", "banana", "cherry"}, // in word order
        {"pear", "apple", "zebra", "apple2"},
        {"x"},
    };
    for (const QStringList& words : cases) {
        SCOPED_TRACE(words.join(' ').toStdString());
        CountingFeedback feedback;
        WordTable added;
        WordTable appended;
        for (const QString& w : words) {
            added.add(w, feedback, 2);
            appended.appendUnindexed(w, 2);
        }
        EXPECT_EQ(snapshotOf(appended), snapshotOf(added));
        EXPECT_EQ(appended.capacity(), added.capacity());
        // The index is built when words are added again: a word held is counted, not doubled.
        appended.add(words.first(), feedback);
        added.add(words.first(), feedback);
        appended.add(u"new", feedback);
        added.add(u"new", feedback);
        EXPECT_EQ(snapshotOf(appended), snapshotOf(added));
        EXPECT_EQ(appended.wordsInWordOrder(), added.wordsInWordOrder());
    }
}

} // namespace
