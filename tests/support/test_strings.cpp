/*
 * Tests string helpers: number wording, counting non-overlapping pieces and characters of a set,
 * and the escaping that keeps any text on one line of a file.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberToWords, WordsUpToNinetyNineThenGroupedDigits)
{
    struct Case {
        qint32 n;
        QString expected;
    };
    // Numbers below 100 become words with only the first capitalised, and 0 becomes "No"; from 100
    // on they are digits grouped in threes by commas, up to the largest qint32.
    const Case cases[] = {
        {0, "No"},           {1, "One"},         {7, "Seven"},
        {13, "Thirteen"},    {20, "Twenty"},     {21, "Twenty one"},
        {40, "Forty"},       {45, "Forty five"}, {90, "Ninety"},
        {99, "Ninety nine"}, {100, "100"},       {999, "999"},
        {1234, "1,234"},     {12345, "12,345"},  {2147483647, "2,147,483,647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(NumberToWords(c.n), c.expected);
    }
}

TEST(CountOccurrences, WithoutOverlap)
{
    struct Case {
        const char* name;
        QString text, piece;
        bool caseSensitive;
        qint32 expected;
    };
    // Counting moves past each match, so "aaaaa" holds "aa" only twice; an empty piece counts
    // zero, and without case sensitivity accented capitals match their lower case too.
    const Case cases[] = {
        {"spaces of a words-to-ignore list", " a b c ", " ", true, 4},
        {"no overlap", "aaaa", "aa", true, 2},
        {"odd run", "aaaaa", "aa", true, 2},
        {"case folded", "Apple apple", "APPLE", false, 2},
        {"case kept", "Apple apple", "APPLE", true, 0},
        {"accented capitals folded", "ÉTÉ été", "été", false, 2},
        {"empty text", "", "a", true, 0},
        {"empty piece", "abc", "", false, 0},
        {"longer piece", "ab", "abc", true, 0},
        {"line ends", "a\r\nb\r\nc", "\r\n", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountOccurrences(c.text, c.piece, c.caseSensitive), c.expected);
    }
}

TEST(CountCharsInSet, EveryOccurrenceCounted)
{
    // Each character of the text counts once per occurrence: one ö and two ß make 3. Set
    // characters match with case, so in "ÖÖö" only the last counts.
    EXPECT_EQ(CountCharsInSet(u"Größe straße", u"äöüß"), 3);
    EXPECT_EQ(CountCharsInSet(u"Größe", u""), 0);
    EXPECT_EQ(CountCharsInSet(u"", u"abc"), 0);
    EXPECT_EQ(CountCharsInSet(u"ÖÖö", u"ö"), 1);
}

} // namespace

// Text of any characters on one line of a file and back; a backslash that starts no escape (or
// ends the text) makes the line unreadable rather than read as something else.
TEST(OneLineEscapes, RoundTripAndRefusals)
{
    // Texts with tabs, line ends, backslashes, a trailing backslash and non-ASCII letters must all
    // come back exactly.
    const QString texts[] = {"",
                             "plain",
                             "tab\there",
                             "line\nfeed\rreturn\r\n",
                             "C:\\back\\slash\\n.txt",
                             "ends with\\",
                             "ünïcode файл"};
    for (const QString& text : texts) {
        const QString line = EscapedOneLine(text);
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r') || line.contains(u'\t'));
        QString back;
        EXPECT_TRUE(UnescapeOneLine(line, back)) << line.toStdString();
        EXPECT_EQ(back, text);
    }
    // A backslash is doubled and a tab becomes a backslash and t.
    EXPECT_EQ(EscapedOneLine(u"a\\b\tc"), QStringLiteral("a\\\\b\\tc"));
    QString out;
    // A lone backslash, an unknown escape and a trailing backslash are each refused.
    for (const char* bad : {"\\", "a\\x", "tail\\"})
        EXPECT_FALSE(UnescapeOneLine(QString::fromUtf8(bad), out)) << bad;
}
