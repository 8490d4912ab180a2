#include "input/clipboard_source.h"

#include "settings/program_text.h"
#include "test_context.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatCharacterCount, GroupsDigitsAndNamesTheUnit)
{
    struct Case {
        double count;
        bool capitalise;
        const char* text;
    } cases[] = {
        {-1, false, ""},
        {0, false, "0 bytes"},
        {0, true, "0 Bytes"},
        {1, false, "1 bytes"},
        {12345, false, "12,345 bytes"},
        {120000, true, "120,000 Bytes"},
        {1234567.6, false, "1,234,568 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatCharacterCount(c.count, c.capitalise), QString::fromUtf8(c.text));
    }
}

TEST(HasOnlyTextCharacters, ControlCharactersWithinTheExaminedPart)
{
    const QString nul(QChar(0));
    const QString esc(QChar(27));
    struct Case {
        const char* name;
        QString text;
        qint32 n;
        bool lineBreaks;
        bool result;
    } cases[] = {
        {"empty", QString(), 3000, true, true},
        {"NUL first", nul + "abc", 3000, true, false},
        {"ESC at 3000", QString(2999, 'a') + esc, 3000, true, false},
        {"ESC at 3001 is not seen", QString(3000, 'a') + esc, 3000, true, true},
        {"n 0 examines everything", QString(5000, 'a') + esc, 0, true, false},
        {"tab, line feed, form feed, return", "a\tb\nc\fd\re", 3000, true, true},
        {"tab without line breaks", "a\tb", 3000, false, false},
        {"typographic quotes and dashes", QString::fromUtf8("\u201cso\u201d \u2014 it\u2019s"),
         3000, false, true},
        {"DEL and C1 characters are no control characters here", QString::fromUtf8("a\x7f\u0085"),
         3000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasOnlyTextCharacters(c.text, c.n, c.lineBreaks), c.result);
    }
}

class ClipboardSource : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }
    void SetUp() override { t.state.strClipboardContent = "earlier text"; }
    TestContext t;
};

TEST_F(ClipboardSource, EmptyClipboardIsRefused)
{
    t.host.setCaption("lblSizeOfClipboardContents", "5 bytes on the clipboard.");
    t.host.setOutputText("old");
    EXPECT_FALSE(GetClipboardContent(t.ctx, false));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    const Message& m = t.prompter.messages[0];
    EXPECT_EQ(m.prompt, "Clipboard is empty.");
    EXPECT_EQ(m.title, "Clipboard empty");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(m.buttons, Buttons::Ok);
    EXPECT_EQ(t.host.caption("lblSizeOfClipboardContents"), "");
    EXPECT_EQ(t.host.outputText(), "");
    EXPECT_EQ(t.state.strClipboardContent, "earlier text");
}

TEST_F(ClipboardSource, TheLimitIsOneHundredThousandCharacters)
{
    t.host.clipboard = QString(100000, 'a');
    EXPECT_TRUE(GetClipboardContent(t.ctx, false));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(t.state.strClipboardContent.size(), 100000);
    EXPECT_EQ(t.host.caption("lblSizeOfClipboardContents"), "100,000 bytes on the clipboard.");
    EXPECT_EQ(t.host.outputText(), ""); // not pasted

    TestContext u;
    u.state.strClipboardContent = "earlier text";
    u.host.clipboard = QString(100001, 'a');
    EXPECT_FALSE(GetClipboardContent(u.ctx, false));
    ASSERT_EQ(u.prompter.messages.size(), 1);
    const Message& m = u.prompter.messages[0];
    EXPECT_EQ(m.prompt, "There are 100,001 characters in the text on the clipboard.\r\n"
                        "The maximum permitted is 100,000.  If possible,\r\n"
                        "count word frequencies for this text using an input file.");
    EXPECT_EQ(m.title, "Too much clipboard text");
    EXPECT_EQ(m.icon, Icon::None);
    EXPECT_EQ(u.state.strClipboardContent, "earlier text");
    EXPECT_EQ(u.host.caption("lblSizeOfClipboardContents"), "100,001 bytes on the clipboard.");
}

TEST_F(ClipboardSource, PastingShowsTheTextAndForgetsTheResults)
{
    t.host.clipboard = "one two\nthree";
    t.state.blnWordsGot = true;
    t.state.blnResultsDisplayed = true;
    t.host.setVisible("lblNumberOfWords", true);
    EXPECT_TRUE(GetClipboardContent(t.ctx, true));
    EXPECT_EQ(t.host.outputText(), "one two\nthree");
    EXPECT_EQ(t.state.strClipboardContent, "one two\nthree");
    EXPECT_FALSE(t.state.blnWordsGot);
    EXPECT_FALSE(t.state.blnResultsDisplayed);
    EXPECT_FALSE(t.host.isVisible("lblNumberOfWords"));
}

} // namespace
