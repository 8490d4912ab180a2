/*
 * Tests counting clipboard text with countClipboard, and taking that text from the host's
 * clipboard with GetClipboardContent. Both run against a TestRun whose scripted prompter records
 * each message. countClipboard refuses text that holds a control character and leaves the word
 * table as it was. Otherwise it replaces the table with the counts of the whole text.
 * GetClipboardContent returns the text only when it is not empty and has at most 100,000
 * characters, updates the host's clipboard size line in each case, and pastes into the output only
 * when asked.
 */
#include "run/clipboard_counting.h"

#include "engine/comment_markers.h"
#include "engine/word_table.h"
#include "support/program_text.h"
#include "test_run.h"

#include <gtest/gtest.h>

namespace {

class ClipboardCounting : public ::testing::Test {
protected:
    // The suite fails before any test runs unless the program text table in the data folder loads
    // with a result above zero.
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }

    // Lists the table's words in its word order, which is the order the expectations below are
    // written in.
    QStringList words()
    {
        QStringList w;
        for (const QString& s : t.run.count.table.wordsInWordOrder())
            w << s;
        return w;
    }
    // Finds the word by a linear scan over the 1-based indices and returns its frequency, or 0
    // when the table lacks it.
    qint32 freq(const QString& w)
    {
        for (qint32 i = 1; i <= t.run.count.table.wordCount(); ++i)
            if (t.run.count.table.word(i).toString() == w)
                return t.run.count.table.frequency(i);
        return 0;
    }
    TestRun t;
};

TEST_F(ClipboardCounting, ControlCharactersRefuseTheText)
{
    t.addWord("kept");
    // Character 27 is a control character in the middle of the text, so countClipboard returns
    // false after showing one exclamation message.
    EXPECT_FALSE(countClipboard(t.run, QStringLiteral("some words") + QChar(27) + "more"));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              "The text on the clipboard does not consist\r\nsolely of natural language words.");
    EXPECT_EQ(t.prompter.messages[0].title, "Invalid input");
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(words(), QStringList{"kept"}); // the table is as it was
}

TEST_F(ClipboardCounting, CountsTheWholeTextAsOneLine)
{
    // The box starts clear, so the test can show that counting the clipboard leaves it as it found
    // it.
    t.host.setSuppressWords(false);
    // The comment pairs of a text counted before do not apply to the clipboard.
    t.run.startText(regionsOfKind(u"C"));
    // Line breaks, tabs and form feeds all separate words. With case folded, "The", "the" and
    // "the" make 3, and "DOG" counts as "dog".
    EXPECT_TRUE(countClipboard(t.run, "The cat\r\nthe DOG\tand\fthe cat /* not a comment */"));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(freq("the"), 3);
    EXPECT_EQ(freq("cat"), 2);
    EXPECT_EQ(freq("dog"), 1);
    EXPECT_EQ(freq("comment"), 1);
    // countClipboard leaves the host in the reading state rather than returning it to idle.
    EXPECT_EQ(t.host.runState, RunState::Reading);
    EXPECT_FALSE(t.host.suppressWords());
}

TEST_F(ClipboardCounting, CaseSignificantKeepsTheText)
{
    // With case significant, the two spellings stay separate entries in word order.
    t.settings.CaseSignificant = 1;
    EXPECT_TRUE(countClipboard(t.run, "Cat cat"));
    EXPECT_EQ(words(), QStringList({"Cat", "cat"}));
}

TEST_F(ClipboardCounting, EmptyTextGivesAnEmptyTable)
{
    // The word put in beforehand is gone after the empty text is accepted: the table is replaced,
    // not added to.
    t.addWord("earlier");
    EXPECT_TRUE(countClipboard(t.run, QString()));
    EXPECT_EQ(t.run.count.table.wordCount(), 0);
}

TEST_F(ClipboardCounting, StopEndsReadingWithTheWordsFoundSoFar)
{
    // Each of the 200 steps adds one of worda to wordz and a run of one to eight x's, so the text
    // repeats few distinct words. The upper bound of 20 then shows that reading ended soon after
    // Stop.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("word%1 ").arg(QChar(u'a' + i % 26)) + QString(i / 26 + 1, u'x') +
                QLatin1Char(' ');
    // The stop point handler requests Stop once the table holds five words. countClipboard still
    // returns true and keeps what it found.
    t.host.onStopPoint = [&] {
        if (t.run.count.table.wordCount() >= 5)
            t.run.stopRequested = true;
    };
    EXPECT_TRUE(countClipboard(t.run, text));
    EXPECT_TRUE(t.run.stopRequested);
    EXPECT_GE(t.run.count.table.wordCount(), 5);
    EXPECT_LT(t.run.count.table.wordCount(), 20);
}

TEST_F(ClipboardCounting, SuppressWordsBoxIsPutBack)
{
    // Enough new words to fill the live display, which then ticks the box.
    QString text;
    // Replacing each digit with its own letter turns 0 to 14999 into 15,000 distinct words made
    // only of letters, so every token is a new entry.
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
    EXPECT_TRUE(countClipboard(t.run, text));
    // The notice shows that the live display filled up, and the clear box afterwards shows that
    // the run put the box back.
    EXPECT_TRUE(t.run.liveWords.noticeGiven());
    EXPECT_FALSE(t.host.suppressWords());
}

// --- taking the text from the clipboard ---

class ClipboardSource : public ::testing::Test {
protected:
    // Same suite setup as above; each test gets a fresh TestRun.
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }
    TestRun t;
};

TEST_F(ClipboardSource, EmptyClipboardIsRefused)
{
    // The size line is given stale text, so the test can see that an empty clipboard clears it
    // along with the output.
    t.host.inputSizes[int(InputSizeKind::Clipboard)] = "5 bytes on the clipboard.";
    t.host.setOutputText("old");
    // The clipboard is left empty. The false argument asks for the text without pasting it into
    // the output.
    EXPECT_FALSE(GetClipboardContent(t.host, t.prompter, false));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    const Message& m = t.prompter.messages[0];
    EXPECT_EQ(m.prompt, "Clipboard is empty.");
    EXPECT_EQ(m.title, "Clipboard empty");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_EQ(t.host.inputSizes[int(InputSizeKind::Clipboard)], "");
    EXPECT_EQ(t.host.outputText(), "");
}

TEST_F(ClipboardSource, TheLimitIsOneHundredThousandCharacters)
{
    // Exactly 100,000 characters is the largest size accepted, and the size line reports it with a
    // thousands separator.
    t.host.clipboard = QString(100000, 'a');
    const std::optional<QString> text = GetClipboardContent(t.host, t.prompter, false);
    ASSERT_TRUE(text);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(text->size(), 100000);
    EXPECT_EQ(t.host.inputSizes[int(InputSizeKind::Clipboard)], "100,000 bytes on the clipboard.");
    EXPECT_EQ(t.host.outputText(), ""); // not pasted

    // A second TestRun keeps the refusal's message apart from the first check's empty message
    // list.
    TestRun u;
    u.host.clipboard = QString(100001, 'a');
    EXPECT_FALSE(GetClipboardContent(u.host, u.prompter, false));
    ASSERT_EQ(u.prompter.messages.size(), 1);
    const Message& m = u.prompter.messages[0];
    EXPECT_EQ(m.prompt, "There are 100,001 characters in the text on the clipboard.\r\n"
                        "The maximum permitted is 100,000.  If possible,\r\n"
                        "count word frequencies for this text using an input file.");
    EXPECT_EQ(m.title, "Too much clipboard text");
    EXPECT_EQ(m.icon, Icon::None);
    // The size line is still set when the text is refused for its length.
    EXPECT_EQ(u.host.inputSizes[int(InputSizeKind::Clipboard)], "100,001 bytes on the clipboard.");
}

TEST_F(ClipboardSource, PastingShowsTheTextAndHidesTheCounters)
{
    t.host.clipboard = "one two\nthree";
    t.host.setVisible("wordCountLabel", true);
    // With true, the text is returned and also pasted into the output, and the word counters are
    // hidden at least once.
    EXPECT_EQ(GetClipboardContent(t.host, t.prompter, true), "one two\nthree");
    EXPECT_EQ(t.host.outputText(), "one two\nthree");
    EXPECT_GE(t.host.countersHiddenCalls, 1);
}

} // namespace
