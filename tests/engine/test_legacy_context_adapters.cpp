#include "engine/word_table.h"

#include "test_context.h"

#include <gtest/gtest.h>

// The Context entry points of the counting steps as the window uses them until the run layer
// takes over: the table's reports reach the window's controls.

namespace {

class ContextAdapters : public ::testing::Test {
protected:
    void SetUp() override { RecreateWordTable(t.state.table); }

    void add(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            AddWordToList(t.ctx, QString::fromUtf8(w));
    }
    void add(const QString& w) { AddWordToList(t.ctx, w); }

    WordTable& table() { return t.state.table; }
    const WordEntry& entry(qint32 i) { return table().entry(i); }
    QStringList wordsInTable()
    {
        QStringList words;
        for (qint32 i = 1; i <= table().wordCount(); ++i)
            words << entry(i).word;
        return words;
    }

    static QString numbered(int i) { return QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')); }

    TestContext t;
};

TEST_F(ContextAdapters, DistinctWordsReportedEveryTenWords)
{
    for (int i = 1; i <= 9; ++i)
        add(numbered(i));
    EXPECT_TRUE(t.host.distinctWordReports.isEmpty());
    add(numbered(10));
    add(numbered(1)); // a repeat does not count
    EXPECT_EQ(t.host.distinctWordReports, QList<qint32>{10});
    for (int i = 11; i <= 1005; ++i)
        add(numbered(i));
    EXPECT_EQ(t.host.distinctWordReports.size(), 100);
    EXPECT_EQ(t.host.distinctWordReports.back(), 1000);
}

TEST_F(ContextAdapters, LiveDisplayStopsBeforeTheBoxOverflows)
{
    const QString notice = "\r\n\r\n[Suppressing display of words to avoid buffer overflow.]";
    add({"first"});
    const QString atLimit(65000 - 100, 'x');
    t.host.setOutputText(atLimit);
    add({"second"}); // the box is at the limit, not over it
    EXPECT_EQ(t.host.outputText(), atLimit + "second ");
    EXPECT_FALSE(t.host.suppressWords());

    add({"third"});
    EXPECT_EQ(t.host.outputText(), atLimit + "second " + notice);
    EXPECT_TRUE(t.state.hiddenWordsNoticeShown);
    EXPECT_TRUE(t.host.suppressWords());

    // The notice is given once per run, however often the box is unchecked again.
    t.host.setSuppressWords(false);
    add({"fourth"});
    EXPECT_EQ(t.host.outputText(), atLimit + "second " + notice);
    EXPECT_TRUE(t.host.suppressWords());
    EXPECT_EQ(table().wordCount(), 4);
}

TEST_F(ContextAdapters, CountsOccurrencesAndShowsNewWordsOnce)
{
    t.host.setOutputText("left over from before");
    add({"beta", "alpha", "beta", "gamma"});
    FinishReading(table());
    EXPECT_EQ(table().wordCount(), 3);
    EXPECT_EQ(wordsInTable(), QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(entry(1).frequency, 1);
    EXPECT_EQ(entry(2).frequency, 2);
    EXPECT_EQ(entry(3).frequency, 1);
    EXPECT_EQ(t.host.outputText(), "beta alpha gamma ");
}

TEST_F(ContextAdapters, ProgressDotsInTheOutputBox)
{
    for (int i = 0; i < 2500; ++i)
        add(numbered(i));
    t.host.setOutputText("list:");
    CloseWordTable(t.ctx);
    EXPECT_EQ(t.host.outputText(), "list: . .");
}

} // namespace
