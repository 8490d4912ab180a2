// The concordance pane and the statistics panel of the main window: one line for each occurrence
// the count gave the word (hyphens, apostrophes, capitals, plurals, HTML, docx, the clipboard),
// the orders, copy and export, Stop; the statistics of a known text.

#include "main_window_fixture.h"

#include "engine/word_table.h"
#include "file_helpers.h"
#include "ui/concordance_pane.h"
#include "ui/statistics_panel.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>

namespace {

// Scans the table's 1-based indices from 1 to wordCount and returns the frequency of the first
// exact match, or 0 when the word is absent. The comparison is case-sensitive, so callers pass the
// form that the count stored.
qint32 frequencyOf(const WordTable& table, const QString& word)
{
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        if (table.word(i) == word)
            return table.frequency(i);
    return 0;
}

// Lets the events run until object's reading has finished; whether it read everything, or
// nullopt when it did not finish.
template <typename Pane> std::optional<bool> waitForReading(Pane* pane)
{
    // Captured by reference in the slot. Disconnecting before returning keeps the slot from
    // writing to this local after it is gone. Events run in slices of up to 5 ms, for at most 60
    // s.
    std::optional<bool> complete;
    const QMetaObject::Connection c = QObject::connect(
        pane, &Pane::readingFinished, pane, [&complete](bool whole) { complete = whole; });
    QElapsedTimer clock;
    clock.start();
    while (!complete && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return complete;
}

class ConcordancePaneTest : public MainWindowTest {
protected:
    // Opens the concordance of word from the window and waits for its lines.
    ConcordancePane* concordance(TestWindow& t, const QString& word)
    {
        // Takes the first ConcordancePane child of the window. Null or an unfinished read only
        // marks the test failed, so callers ASSERT on the result.
        t.w().showConcordance(word);
        auto* pane = t.w().findChild<ConcordancePane*>();
        EXPECT_NE(pane, nullptr);
        if (pane)
            EXPECT_EQ(waitForReading(pane), std::optional<bool>(true));
        return pane;
    }
};

TEST_F(ConcordancePaneTest, OneLineForEachOccurrenceTheCountGaveTheWord)
{
    const QString html =
        writeFile("page.html", "<p>The <b>well-known</b> Cats' CATS &amp; cat's don't</p>\n"
                               "<!-- cats cats --><p>Don't <i>Well-Known</i> cats</p>\n");
    // typed is what the user asks for; word is the entry expected in the count's table once
    // hyphens, apostrophes, case and plurals have been applied. For example, "cats" with plurals
    // folded looks up "cat".
    struct Case {
        const char* name;
        QString input;
        bool caseSignificant;
        bool hyphens;
        bool apostrophes;
        bool plurals;
        const char* typed;
        const char* word;
    };
    const Case cases[] = {
        {"hyphens", html, false, true, false, false, "Well-Known", "well-known"},
        {"apostrophes", html, false, false, true, false, "Cat's", "cat's"},
        {"capitals, case not significant", html, false, false, false, false, "cats", "cats"},
        {"capitals, case significant", html, true, false, false, false, "CATS", "CATS"},
        {"plurals folded", html, false, false, false, true, "cats", "cat"},
        {"a docx", DocumentFixturePath("features.docx"), false, false, false, false, "the", "the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so that one case's settings never carry into the next.
        TestWindow t;
        Settings& s = t.ctx().settings;
        s.CaseSignificant = c.caseSignificant;
        s.AllowWordsWithHyphens = c.hyphens;
        s.AllowWordsWithApostrophes = c.apostrophes;
        s.DropFinalS = c.plurals;
        typePath(t, 0, c.input);
        count(t);
        const qint32 frequency =
            frequencyOf(t.ctx().session.counted.table, QString::fromUtf8(c.word));
        // A positive frequency makes sure each case tests something; the pane must then give
        // exactly that many lines.
        EXPECT_GT(frequency, 0);
        ConcordancePane* pane = concordance(t, QString::fromUtf8(c.typed));
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->lineCount(), frequency);
        for (qsizetype i = 0; i < pane->lineCount(); ++i)
            EXPECT_EQ(pane->line(i).input, c.input);
    }
}

TEST_F(ConcordancePaneTest, TheClipboardOrdersCopyAndExport)
{
    TestWindow t;
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Zebra fish swim.\r\nA red fish, the blue Fish\nand one fish."));
    t.c<QRadioButton>("clipboardSourceRadio")->click();
    count(t);
    // The clipboard changes after the count: the text counted is read again.
    QGuiApplication::clipboard()->setText(QStringLiteral("fish fish fish fish fish"));
    ConcordancePane* pane = concordance(t, QStringLiteral("fish"));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->lineCount(), 4);
    EXPECT_EQ(pane->line(0).left, u"Zebra ");
    EXPECT_EQ(pane->line(0).line, 1);
    EXPECT_EQ(pane->line(2).word, u"Fish");
    EXPECT_EQ(pane->line(3).line, 3);

    // By the words before it, the nearest first: "blue the fish, red a" comes first.
    pane->sortBy(ConcordanceOrder::Left);
    EXPECT_EQ(pane->line(0).left, u"A red fish, the blue ");
    EXPECT_EQ(pane->line(1).left, u"and one ");
    pane->sortBy(ConcordanceOrder::Right);
    EXPECT_EQ(pane->line(0).right, u"");
    EXPECT_EQ(pane->line(1).right, u", the blue Fish");
    // Text order returns the lines to reading order.
    pane->sortBy(ConcordanceOrder::Text);
    EXPECT_EQ(pane->line(0).left, u"Zebra ");

    t.c<QPushButton>("concordanceCopy")->click();
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    // Tab-separated, with a header row. The clipboard source is named "clipboard", and the right
    // context keeps its leading space. The header and four lines end with a newline, so split
    // gives 6 pieces.
    EXPECT_EQ(copied.value(0), u"file\tline\tleft\tword\tright");
    EXPECT_EQ(copied.value(1), u"clipboard\t1\tZebra \tfish\t swim.");
    EXPECT_EQ(copied.size(), 6);

    const QString exported = dir.filePath("c.tsv");
    QString error;
    ASSERT_TRUE(pane->exportTo(exported, error));
    EXPECT_EQ(QString::fromUtf8(ReadBytes(exported)), QGuiApplication::clipboard()->text());
    // Exporting into a folder that does not exist fails and fills error.
    EXPECT_FALSE(pane->exportTo(dir.filePath("missing/c.tsv"), error));
    EXPECT_FALSE(error.isEmpty());
    for (const char* name :
         {"concordanceOrder", "concordanceContext", "concordanceView", "concordanceProgress"})
        EXPECT_FALSE(t.c<QWidget>(name)->accessibleName().isEmpty()) << name;
}

TEST_F(ConcordancePaneTest, AskedForAWordAndStopped)
{
    TestWindow t;
    typePath(t, 0, bigFile(400));
    count(t);
    // Queued as the answer to the word that the concordance action asks for.
    t.prompter.inputs.push_back(QStringLiteral("worbc"));
    t.w().findChild<QAction*>(QStringLiteral("concordanceAction"))->trigger();
    auto* pane = t.w().findChild<ConcordancePane*>();
    ASSERT_NE(pane, nullptr);
    // Stopping at once ends the read early, so it reports false with fewer than the 400 lines.
    // Asking again reads every line.
    t.c<QPushButton>("concordanceStop")->click();
    EXPECT_EQ(waitForReading(pane), std::optional<bool>(false));
    EXPECT_LT(pane->lineCount(), 400);
    // Read again to its end.
    pane->showConcordance(QStringLiteral("worbc"));
    EXPECT_EQ(waitForReading(pane), std::optional<bool>(true));
    EXPECT_EQ(pane->lineCount(), 400);
}

TEST_F(ConcordancePaneTest, StatisticsOfTheLastCount)
{
    TestWindow t;
    t.w().openStatistics();
    // Before any count, opening the statistics creates no panel.
    EXPECT_EQ(t.w().findChild<StatisticsPanel*>(), nullptr); // nothing counted yet
    typePath(t, 0, writeFile("s.txt", "alpha beta beta gamma\n"));
    count(t);
    t.w().openStatistics();
    auto* panel = t.w().findChild<StatisticsPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(waitForReading(panel), std::optional<bool>(true));
    // For "alpha beta beta gamma": 4 tokens and 3 types, so the ratio is 3/4 = 0.75. With fewer
    // than 1000 words there are no segments, and the standardised ratio equals the plain one.
    // alpha and gamma occur once, so 2 of 3 types is 66.67%. The mean word length is (5+4+4+5)/4 =
    // 4.50.
    EXPECT_EQ(panel->text(), u"Tokens: 4\nTypes: 3\nType/token ratio: 0.7500\n"
                             u"Standardised type/token ratio: 0.7500 (0 segments of 1000 "
                             u"words)\nHapax legomena: 2 (66.67% of types)\n"
                             u"Mean word length: 4.50\nLongest words: alpha, gamma, beta\n");
}

} // namespace
