/*
 * Checks how a word listing is laid out: the header and one word's line for each display format,
 * in the output box and in a file with spaces or commas, as well as percentage rounding and column
 * widths. A ListingFixture supplies the settings, a counted word table and a host. StartListing
 * writes the header to a sink and returns the column widths that appendListingLine then uses for
 * one word's line. The expected texts write spaces as middle dots and turn them back before
 * comparing.
 */
#include "listing_fixture.h"
#include "results/line_format.h"
#include "results/listing_sink.h"
#include "results/output_file.h"

#include <QBuffer>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The cases below write a space as a middle dot, so that every space can be counted.
QString Dots(const char* s)
{
    // The argument is UTF-8, so each middle dot is two bytes in the literal and one QChar after
    // decoding.
    return QString::fromUtf8(s).replace(QChar(0x00B7), u' ');
}

// 3 listed words, most frequent 7 times, longest "apple" with rank 2 and 3 occurrences.
std::vector<HandWord> ExampleWords()
{
    return {{"the", 7}, {"apple", 3}, {"cat", 2}};
}

// Linear search over indexes 1 to wordCount; returns 0 when the word is absent.
qint32 IndexOf(const WordTable& t, const QString& word)
{
    for (qint32 i = 1; i <= t.wordCount(); ++i)
        if (t.word(i).toString() == word)
            return i;
    return 0;
}

// What one listing produced: the header text, the word's line and the widths that were used.
struct Lines {
    QString header;
    QString word;
    ColumnWidths widths;
};

// The header and the line of `word` as the output box receives them.
Lines BoxLines(ListingFixture& f, const QString& word)
{
    BoxListing box(f.host);
    const ColumnWidths widths = StartListing(f.settings, f.count.table, box);
    appendListingLine(f.settings, f.count.table, widths, IndexOf(f.count.table, word), box);
    // The header is read from the host's output text, while the word's line is still in the box's
    // batch; a braced list is evaluated left to right, so the output text is read before
    // takeBatch.
    return {f.host.outputText(), box.takeBatch(), widths};
}

// The header and the line of `word` as the output file receives them, in its raw bytes.
QByteArray FileBytes(ListingFixture& f, const QString& word)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    OutputFileWriter writer(buffer, false);
    FileListing file(writer);
    const ColumnWidths widths = StartListing(f.settings, f.count.table, file);
    appendListingLine(f.settings, f.count.table, widths, IndexOf(f.count.table, word), file);
    file.finish();
    // A file listing must show nothing in the box, and the buffer is read only after finish.
    EXPECT_TRUE(f.host.outputText().isEmpty());
    return buffer.data();
}

} // namespace

// OutputWithCommas is set for the box but must be ignored there, so box lines match the space
// layout; format 9 writes no header in either place.
TEST(LineFormat, AllFormatsInBothLayouts)
{
    struct Case {
        int format;
        const char* spaceWord;
        const char* spaceHeader;
        const char* commaWord;
        const char* commaHeader;
    };
    // For apple, with rank 2 and 3 occurrences, in format 0 with spaces: the rank takes 7
    // characters, the frequency 8, and the word follows two spaces; with commas the rank takes 8
    // characters and each number is followed by a comma.
    const Case cases[] = {
        {0, "······2·······3··apple", "···Rank····Freq··Word·(longest·has·5·characters)",
         "·······2,·······3,··apple", "····Rank,····Freq,··Word·(longest·has·5·characters)"},
        {1, "······2··apple········3", "···Rank··Word······Freq", "·······2,··apple,······3",
         "····Rank,··Word,···Freq"},
        {2, "······2·······3", "···Rank····Freq", "·······2,·······3", "····Rank,····Freq"},
        {3, "······2··apple", "···Rank··Word·(longest·has·5·characters)", "·······2,··apple",
         "····Rank,··Word·(longest·has·5·characters)"},
        {4, "······3·······2", "···Freq····Rank", "·······3,·······2", "····Freq,····Rank"},
        {5, "·······3··apple", "····Freq··Word·(longest·has·5·characters)", "·······3,··apple",
         "····Freq,··Word·(longest·has·5·characters)"},
        {6, "··apple·······2", "··Word·····Rank", "··apple,······2", "··Word,···Rank"},
        {7, "··apple·······3", "··Word·····Freq", "··apple,······3", "··Word,···Freq"},
        {8, "apple", "Word·(longest·has·5·characters)", "apple", "Word·(longest·has·5·characters)"},
        {9, "apple", "", "apple", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const QString crlf = QStringLiteral("\r\n");
        const QString header = Dots(c.spaceHeader);
        {
            SCOPED_TRACE("output box");
            ListingFixture f(ExampleWords());
            f.settings.DisplayFormat = c.format;
            f.settings.OutputWithCommas = 1; // commas are for files only
            const Lines lines = BoxLines(f, "apple");
            EXPECT_EQ(lines.header, header.isEmpty() ? QString() : header + crlf);
            // A word line in the box ends in CR LF, except in format 9, where words run on
            // separated by a comma and a space.
            EXPECT_EQ(lines.word, Dots(c.spaceWord) + (c.format == 9 ? ", " : crlf));
            // The host must be told to show the line at apple's index in the table.
            EXPECT_EQ(f.host.lineShown, IndexOf(f.count.table, "apple"));
        }
        for (int commas : {0, 1}) {
            SCOPED_TRACE(commas ? "comma file" : "space file");
            ListingFixture f(ExampleWords());
            f.settings.DisplayFormat = c.format;
            f.settings.OutputWithCommas = commas;
            const QString fileHeader = Dots(commas ? c.commaHeader : c.spaceHeader);
            const QString fileWord = Dots(commas ? c.commaWord : c.spaceWord);
            // A file gets the header and the word line, each ending in CR LF, except in format 9,
            // which has neither a header nor a line end.
            const QString expected = c.format == 9 ? fileWord : fileHeader + crlf + fileWord + crlf;
            // fromLatin1 is enough here because every expected byte is ASCII.
            EXPECT_EQ(QString::fromLatin1(FileBytes(f, "apple")), expected);
        }
    }
}

TEST(LineFormat, PercentagesRoundHalfAwayFromZeroOnTheExactQuotient)
{
    struct Case {
        qint32 freq, total;
        const char* locale;
        const char* text;
    };
    // The largest qint32 value appears as both count and total, and as a total of 1; de_DE and
    // fr_FR must use a decimal comma.
    const Case cases[] = {
        {1, 800, "en_US", "0.13"},
        {1, 160, "en_US", "0.63"},
        {1, 32, "en_US", "3.13"},
        {1, 1600, "en_US", "0.06"},
        {3, 13, "en_US", "23.08"},
        {2, 3, "en_US", "66.67"},
        {13, 13, "en_US", "100.00"},
        {0, 13, "en_US", "0.00"},
        {2147483647, 2147483647, "en_US", "100.00"},
        {1, 2147483647, "en_US", "0.00"},
        {3, 13, "de_DE", "23,08"},
        {1, 800, "fr_FR", "0,13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 of %2 in %3").arg(c.freq).arg(c.total).arg(c.locale).toStdString());
        EXPECT_EQ(PercentText(c.freq, c.total, QLocale(QString::fromLatin1(c.locale))),
                  QString::fromLatin1(c.text));
    }
}

TEST(LineFormat, FrequencyColumnWithPercentFillsItsWidth)
{
    // 13 listed occurrences: apple's 3 are 23.08 per cent.
    ListingFixture f({{"the", 7}, {"apple", 3}, {"cat", 3}});
    f.settings.ShowPerCent = 1;
    f.settings.DisplayFormat = 5;
    const Lines lines = BoxLines(f, "apple");
    // Width 9 fits both the header "Frequency" and the value "3 23.08%" with its leading space,
    // each 9 characters long.
    EXPECT_EQ(lines.widths.frequency, 9);
    // Index 0 asks for the column's header text.
    EXPECT_EQ(FrequencyColumnText(f.settings, f.count.table, lines.widths, 0), "Frequency");
    EXPECT_EQ(FrequencyColumnText(f.settings, f.count.table, lines.widths,
                                  IndexOf(f.count.table, "apple")),
              Dots("·3·23.08%"));
    EXPECT_EQ(lines.header, Dots("··Frequency··Word·(longest·has·5·characters)\r\n"));
    // Both the 9-wide frequency column and the word column are preceded by two spaces.
    EXPECT_EQ(lines.word, Dots("···3·23.08%··apple\r\n"));
}

TEST(LineFormat, ColumnsGrowWithTheirLongestText)
{
    // A 12-character word, 1234567 occurrences and the minimum width of 6 elsewhere.
    ListingFixture f({{"alphabetical", 1234567}, {"cat", 2}});
    f.settings.DisplayFormat = 6;
    Lines lines = BoxLines(f, "cat");
    // The word column is 12 wide for "alphabetical", so "cat" is padded with nine spaces.
    EXPECT_EQ(lines.header, Dots("··Word···········Rank\r\n"));
    EXPECT_EQ(lines.word, Dots("··cat···············2\r\n"));

    ListingFixture g({{"alphabetical", 1234567}, {"cat", 2}});
    g.settings.DisplayFormat = 0;
    lines = BoxLines(g, "alphabetical");
    // The frequency column widens to the 7 digits of 1234567, and the header reports the longest
    // word's 12 characters.
    EXPECT_EQ(lines.header, Dots("···Rank·····Freq··Word·(longest·has·12·characters)\r\n"));
    EXPECT_EQ(lines.word, Dots("······1··1234567··alphabetical\r\n"));
}
