/*
 * Checks the clipboard helpers against fixed tables of cases: how a character count is worded,
 * which characters in the examined start of a text count as text, and when clipboard text is
 * accepted or refused with a message. Each test runs every case through one call, with
 * SCOPED_TRACE naming the case that fails.
 */
#include "input/clipboard_source.h"

#include "qstring_printer.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

// The count is a double, so 1234567.6 rounds to 1,234,568. A negative count gives an empty string,
// and a count of one reads "1 bytes" like any other. Capitalise only changes the unit's first
// letter.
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

// n is how many leading characters are examined, with 0 meaning all of them: an ESC as the 3000th
// character is caught with n 3000, but one as the 3001st is not. Tab, LF, FF and CR pass with
// lineBreaks set, and a tab fails without it. DEL and U+0085 pass either way.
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

TEST(ClipboardText, SizeCaptionAndLimit)
{
    // The caption reuses the byte wording, so a single byte also reads "1 bytes".
    EXPECT_EQ(ClipboardSizeCaption(100000), "100,000 bytes on the clipboard.");
    EXPECT_EQ(ClipboardSizeCaption(1), "1 bytes on the clipboard.");

    struct Case {
        const char* name;
        QString text;
        qint32 limit;
        bool accepted;
        QString prompt;
        QString title;
    };
    // A text exactly at the limit is accepted silently, and one character more is refused. Each
    // refusal, whether empty or too long, shows one message with no icon and only an Ok button.
    // Its counts are grouped by thousands and its lines joined by CR LF.
    const Case cases[] = {
        {"empty", QString(), 100000, false, "Clipboard is empty.", "Clipboard empty"},
        {"at the limit", QString(100000, 'a'), 100000, true, QString(), QString()},
        {"past the limit", QString(100001, 'a'), 100000, false,
         "There are 100,001 characters in the text on the clipboard.\r\n"
         "The maximum permitted is 100,000.  If possible,\r\n"
         "count word frequencies for this text using an input file.",
         "Too much clipboard text"},
        {"another limit", QStringLiteral("four"), 3, false,
         "There are 4 characters in the text on the clipboard.\r\n"
         "The maximum permitted is 3.  If possible,\r\n"
         "count word frequencies for this text using an input file.",
         "Too much clipboard text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        EXPECT_EQ(AcceptClipboardText(prompter, c.text, c.limit), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompter.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(prompter.messages[0].title, c.title);
        EXPECT_EQ(prompter.messages[0].icon, Icon::None);
        EXPECT_EQ(prompter.messages[0].buttons, Buttons::Ok);
    }
}

} // namespace
