#include "run/clipboard_counting.h"

#include "engine/comment_markers.h"
#include "engine/word_table.h"
#include "support/program_text.h"
#include "test_context.h"

#include <gtest/gtest.h>

namespace {

class ClipboardCounting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }
    void SetUp() override { t.state.startUpCompleted = true; }

    QStringList words()
    {
        QStringList w;
        for (const QString& s : WordsInWordOrder(t.state.table))
            w << s;
        return w;
    }
    qint32 freq(const QString& w)
    {
        for (qint32 i = 1; i <= t.state.table.wordCount(); ++i)
            if (t.state.table.entry(size_t(i)).word == w)
                return t.state.table.entry(size_t(i)).frequency;
        return 0;
    }
    TestContext t;
};

TEST_F(ClipboardCounting, ControlCharactersRefuseTheText)
{
    t.state.clipboardText = QStringLiteral("some words") + QChar(27) + "more";
    AddWordToList(t.ctx, "kept");
    EXPECT_FALSE(countClipboard(t.ctx));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              "The text on the clipboard does not consist\r\nsolely of natural language words.");
    EXPECT_EQ(t.prompter.messages[0].title, "Invalid input");
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(words(), QStringList{"kept"}); // the table is as it was
}

TEST_F(ClipboardCounting, CountsTheWholeTextAsOneLine)
{
    t.state.clipboardText = "The cat\r\nthe DOG\tand\fthe cat /* not a comment */";
    t.host.setSuppressWords(false);
    // The comment pairs of a text counted before do not apply to the clipboard.
    t.state.countingScanner.startText(regionsOfKind(u"C"));
    EXPECT_TRUE(countClipboard(t.ctx));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(freq("the"), 3);
    EXPECT_EQ(freq("cat"), 2);
    EXPECT_EQ(freq("dog"), 1);
    EXPECT_EQ(freq("comment"), 1);
    // Case does not matter: the kept text itself is lower-cased.
    EXPECT_EQ(t.state.clipboardText, "the cat\r\nthe dog\tand\fthe cat /* not a comment */");
    EXPECT_EQ(t.host.runState, RunState::Reading);
    EXPECT_FALSE(t.host.suppressWords());
}

TEST_F(ClipboardCounting, CaseSignificantKeepsTheText)
{
    t.settings.CaseSignificant = 1;
    t.state.clipboardText = "Cat cat";
    EXPECT_TRUE(countClipboard(t.ctx));
    EXPECT_EQ(t.state.clipboardText, "Cat cat");
    EXPECT_EQ(words(), QStringList({"Cat", "cat"}));
}

TEST_F(ClipboardCounting, EmptyTextGivesAnEmptyTable)
{
    AddWordToList(t.ctx, "earlier");
    t.state.clipboardText.clear();
    EXPECT_TRUE(countClipboard(t.ctx));
    EXPECT_EQ(t.state.table.wordCount(), 0);
}

TEST_F(ClipboardCounting, StopEndsReadingWithTheWordsFoundSoFar)
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("word%1 ").arg(QChar(u'a' + i % 26)) + QString(i / 26 + 1, u'x') +
                QLatin1Char(' ');
    t.state.clipboardText = text;
    t.host.onStopPoint = [&] {
        if (t.state.table.wordCount() >= 5)
            t.state.stopRequested = true;
    };
    EXPECT_TRUE(countClipboard(t.ctx));
    EXPECT_TRUE(t.state.stopRequested);
    EXPECT_GE(t.state.table.wordCount(), 5);
    EXPECT_LT(t.state.table.wordCount(), 20);
}

TEST_F(ClipboardCounting, SuppressWordsBoxIsPutBack)
{
    // Enough new words to fill the live display, which then ticks the box.
    QString text;
    for (int i = 0; i < 15000; ++i)
        text += QStringLiteral("w") +
                QString::number(i)
                    .replace('0', 'o')
                    .replace('1', 'i')
                    .replace('2', 'z')
                    .replace('3', 'e')
                    .replace('4', 'h')
                    .replace('5', 's')
                    .replace('6', 'g')
                    .replace('7', 't')
                    .replace('8', 'b')
                    .replace('9', 'q') +
                QLatin1Char(' ');
    t.state.clipboardText = text;
    EXPECT_TRUE(countClipboard(t.ctx));
    EXPECT_TRUE(t.state.hiddenWordsNoticeShown);
    EXPECT_FALSE(t.host.suppressWords());
}

// --- taking the text from the clipboard ---

class ClipboardSource : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }
    void SetUp() override { t.state.clipboardText = "earlier text"; }
    TestContext t;
};

TEST_F(ClipboardSource, EmptyClipboardIsRefused)
{
    t.host.inputSizes[int(InputSizeKind::Clipboard)] = "5 bytes on the clipboard.";
    t.host.setOutputText("old");
    EXPECT_FALSE(GetClipboardContent(t.ctx, false));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    const Message& m = t.prompter.messages[0];
    EXPECT_EQ(m.prompt, "Clipboard is empty.");
    EXPECT_EQ(m.title, "Clipboard empty");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_EQ(t.host.inputSizes[int(InputSizeKind::Clipboard)], "");
    EXPECT_EQ(t.host.outputText(), "");
    EXPECT_EQ(t.state.clipboardText, "earlier text");
}

TEST_F(ClipboardSource, TheLimitIsOneHundredThousandCharacters)
{
    t.host.clipboard = QString(100000, 'a');
    EXPECT_TRUE(GetClipboardContent(t.ctx, false));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(t.state.clipboardText.size(), 100000);
    EXPECT_EQ(t.host.inputSizes[int(InputSizeKind::Clipboard)], "100,000 bytes on the clipboard.");
    EXPECT_EQ(t.host.outputText(), ""); // not pasted

    TestContext u;
    u.state.clipboardText = "earlier text";
    u.host.clipboard = QString(100001, 'a');
    EXPECT_FALSE(GetClipboardContent(u.ctx, false));
    ASSERT_EQ(u.prompter.messages.size(), 1);
    const Message& m = u.prompter.messages[0];
    EXPECT_EQ(m.prompt, "There are 100,001 characters in the text on the clipboard.\r\n"
                        "The maximum permitted is 100,000.  If possible,\r\n"
                        "count word frequencies for this text using an input file.");
    EXPECT_EQ(m.title, "Too much clipboard text");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(u.state.clipboardText, "earlier text");
    EXPECT_EQ(u.host.inputSizes[int(InputSizeKind::Clipboard)], "100,001 bytes on the clipboard.");
}

TEST_F(ClipboardSource, PastingShowsTheTextAndForgetsTheResults)
{
    t.host.clipboard = "one two\nthree";
    t.state.wordsCounted = true;
    t.state.resultsShown = true;
    t.host.setVisible("wordCountLabel", true);
    EXPECT_TRUE(GetClipboardContent(t.ctx, true));
    EXPECT_EQ(t.host.outputText(), "one two\nthree");
    EXPECT_EQ(t.state.clipboardText, "one two\nthree");
    EXPECT_FALSE(t.state.wordsCounted);
    EXPECT_FALSE(t.state.resultsShown);
    EXPECT_GE(t.host.countersHiddenCalls, 1);
}

} // namespace
