#include "run/run_feedback.h"

#include "engine/word_table.h"
#include "table_entry.h"
#include "test_run.h"

#include <gtest/gtest.h>

// What the counting steps report during a run reaches the run's host: distinct words, the words
// as they are found (until the box would overflow), and the closing steps.

namespace {

class RunFeedbackTest : public ::testing::Test {
protected:
    void add(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            add(QString::fromUtf8(w));
    }
    void add(const QString& w)
    {
        RunFeedback feedback(t.run);
        table().add(w, feedback);
    }

    WordTable& table() { return t.run.count.table; }
    TableEntry entry(qint32 i) { return entryOf(table(), i); }
    QStringList wordsInTable()
    {
        QStringList words;
        for (qint32 i = 1; i <= table().wordCount(); ++i)
            words << entry(i).word;
        return words;
    }

    static QString numbered(int i) { return QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')); }

    TestRun t;
};

TEST_F(RunFeedbackTest, DistinctWordsReportedEveryTenWords)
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

TEST_F(RunFeedbackTest, LiveDisplayStopsBeforeTheBoxOverflows)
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
    EXPECT_TRUE(t.run.liveWords.noticeGiven());
    EXPECT_TRUE(t.host.suppressWords());

    // The notice is given once per run, however often the box is unchecked again.
    t.host.setSuppressWords(false);
    add({"fourth"});
    EXPECT_EQ(t.host.outputText(), atLimit + "second " + notice);
    EXPECT_TRUE(t.host.suppressWords());
    EXPECT_EQ(table().wordCount(), 4);
}

TEST_F(RunFeedbackTest, CountsOccurrencesAndShowsNewWordsOnce)
{
    t.host.setOutputText("left over from before");
    add({"beta", "alpha", "beta", "gamma"});
    table().finishReading();
    EXPECT_EQ(table().wordCount(), 3);
    EXPECT_EQ(wordsInTable(), QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(entry(1).frequency, 1);
    EXPECT_EQ(entry(2).frequency, 2);
    EXPECT_EQ(entry(3).frequency, 1);
    EXPECT_EQ(t.host.outputText(), "beta alpha gamma ");
}

TEST_F(RunFeedbackTest, ProgressDotsInTheOutputBox)
{
    for (int i = 0; i < 2500; ++i)
        add(numbered(i));
    t.host.setOutputText("list:");
    RunFeedback feedback(t.run);
    CloseWordTable(table(), InclusionRulesOf(t.settings, 2), feedback);
    EXPECT_EQ(t.host.outputText(), "list: . .");
}

} // namespace
