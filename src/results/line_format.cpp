/*
 * Lays out the lines of a word listing, a header and one line per table entry, in one of ten
 * display formats and hands them to a ListingSink. StartListing must come first: it sizes the
 * rank, frequency and word columns from the table, resets this thread's percentage locale and
 * sends the header as index 0. appendListingLine then assembles each entry from per-column helpers
 * that pad to those widths. Each line is built in a thread-local buffer, and counts are written
 * through a stack buffer, not a string per number. Other threads that lay out lines of the same
 * listing take the locale through UseListingLocale.
 */
#include "results/line_format.h"

#include "engine/word_table.h"
#include "results/listing_sink.h"
#include "settings/settings.h"

#include <QLocale>

namespace {

int NumberOfDigits(qint64 n)
{
    int digits = 1;
    // The count works on the magnitude: 0 gives 1, 12345 gives 5, -42 gives 2.
    for (n = n < 0 ? -n : n; n >= 10; n /= 10)
        ++digits;
    return digits;
}

QStringView WithoutTrailingSpaces(QStringView s)
{
    qsizetype n = s.size();
    // Only spaces are stripped; tabs and other blanks stay.
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QStringView WithoutSurroundingSpaces(QStringView s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

void AppendSpaces(QString& out, qsizetype n)
{
    // A text longer than its column makes n negative, and then nothing is added.
    if (n > 0)
        out.resize(out.size() + n, u' ');
}

// A column text right-aligned (spaces in front) or left-aligned (spaces after) in width
// characters; a longer text is kept whole.
void AppendRight(QString& out, QStringView t, int width)
{
    // With width 6, "42" becomes four spaces followed by "42".
    AppendSpaces(out, width - t.size());
    out += t;
}

void AppendLeft(QString& out, QStringView t, int width)
{
    out += t;
    AppendSpaces(out, width - t.size());
}

// A count in decimal digits, written without a string of its own (one per column and line of
// a listing of millions of words).
QStringView DecimalDigits(qint64 n, char16_t (&buffer)[24])
{
    char16_t* end = buffer + 24;
    char16_t* p = end;
    const bool negative = n < 0;
    // Subtracting in unsigned arithmetic gives the magnitude without signed overflow, even for the
    // most negative value.
    quint64 u = negative ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        *--p = u'-';
    // The view points into the caller's buffer, which has room for 20 digits and a sign, so it
    // must be used before that buffer goes out of scope.
    return QStringView(p, end - p);
}

// The locale of the percentages, taken afresh for every listing (on the listing's thread).
QLocale& PercentLocale()
{
    // thread_local gives each thread its own locale; StartListing overwrites it at the start of
    // every listing.
    static thread_local QLocale locale = QLocale::system();
    return locale;
}

void AppendRankColumn(QString& out, const Settings& settings, const WordTable& table,
                      const ColumnWidths& widths, qint32 index)
{
    // Index 0 is the header, which shows the column's title instead of a rank.
    if (index == 0)
        AppendRight(out, u"Rank", widths.rank);
    else {
        char16_t digits[24];
        AppendRight(out, DecimalDigits(table.frequencyRank(index), digits), widths.rank);
    }
}

void AppendFrequencyColumn(QString& out, const Settings& settings, const WordTable& table,
                           const ColumnWidths& widths, qint32 index)
{
    const int width = widths.frequency;
    if (index == 0) {
        // The header is longer when percentages are shown, matching the wider column StartListing
        // sizes for them.
        AppendRight(out, settings.ShowPerCent == 0 ? u"Freq" : u"Frequency", width);
        return;
    }
    const qint32 freq = table.frequency(index);
    if (settings.ShowPerCent == 0) {
        char16_t digits[24];
        AppendRight(out, DecimalDigits(freq, digits), width);
        return;
    }
    // For example, 3 occurrences out of 200 listed ones give "3 1.50%" in the locale's number
    // format.
    AppendRight(out,
                QString::number(freq) + u' ' +
                    PercentText(freq, table.listedOccurrences(), PercentLocale()) + u'%',
                width);
}

// The word of entry index ("Word" for the header) without surrounding spaces.
QStringView BareWord(const WordTable& table, qint32 index)
{
    if (index == 0)
        return u"Word";
    return WithoutSurroundingSpaces(table.word(index));
}

// The word column: with ", " in a comma file in the formats where the word is not last,
// else padded to its width.
void AppendWordColumn(QString& out, const Settings& settings, const WordTable& table,
                      const ColumnWidths& widths, qint32 index, bool commaFile)
{
    const int format = settings.DisplayFormat;
    // Formats 1, 6 and 7 ("rank word frequency", "word rank", "word frequency") put the word
    // before another column, so a comma file ends the word with ", " instead of padding it.
    if (commaFile && (format == 1 || format == 6 || format == 7)) {
        out += BareWord(table, index);
        out += u", ";
    } else {
        AppendLeft(out, BareWord(table, index), widths.word);
    }
}

} // namespace

QStringList WordOrderItems()
{
    return {QStringLiteral("by frequency"), QStringLiteral("alphabetical")};
}

QStringList DisplayFormatItems()
{
    return {QStringLiteral("rank frequency word"),
            QStringLiteral("rank word frequency"),
            QStringLiteral("rank frequency"),
            QStringLiteral("rank word"),
            QStringLiteral("frequency rank"),
            QStringLiteral("frequency word"),
            QStringLiteral("word rank"),
            QStringLiteral("word frequency"),
            QStringLiteral("word"),
            QStringLiteral("word (+ commas)")};
}

QString PercentText(qint32 freq, qint32 total, const QLocale& locale)
{
    // Hundredths of a per cent, rounded half up in integers so that no binary fraction decides.
    qint64 hundredths = 0;
    if (total > 0) {
        const qint64 num = qint64(freq) * 10000;
        // Adding half the divisor before dividing rounds to the nearest hundredth: freq 1 of 800
        // gives (20000 + 800) / 1600 = 13, shown as 0.13. A total of 0 gives 0.00.
        hundredths = (2 * num + total) / (2 * qint64(total));
    }
    return locale.toString(double(hundredths) / 100.0, 'f', 2);
}

QChar TwirlerChar(qint32 i)
{
    static const char16_t arrows[4] = {u'\u2190', u'\u2191', u'\u2192', u'\u2193'};
    // The arrows repeat every four lines: 0, 4 and 8 all give the left arrow.
    return QChar(arrows[i % 4]);
}

ColumnWidths StartListing(const Settings& settings, const WordTable& table, ListingSink& sink)
{
    const WordTable& t = table;
    ColumnWidths widths;
    // The rank column is as wide as the number of included entries needs, but at least
    // kMinColumnWidth.
    widths.rank = std::max(NumberOfDigits(t.includedCount()), kMinColumnWidth);
    int freq = NumberOfDigits(t.maxFrequency());
    if (settings.ShowPerCent)
        freq += 8; // " 100.00%"
    widths.frequency = std::max(freq, kMinColumnWidth);
    widths.word = std::max(t.longestWordLength(), kMinColumnWidth);
    // The locale is refreshed here so that a change to the system settings shows in the next
    // listing.
    PercentLocale() = QLocale::system();
    // The header goes out through the same path as every entry, with index 0.
    appendListingLine(settings, table, widths, 0, sink);
    return widths;
}

const QLocale& ListingLocale()
{
    return PercentLocale();
}

void UseListingLocale(const QLocale& locale)
{
    PercentLocale() = locale;
}

QString FrequencyColumnText(const Settings& settings, const WordTable& table,
                            const ColumnWidths& widths, qint32 index)
{
    QString out;
    AppendFrequencyColumn(out, settings, table, widths, index);
    return out;
}

void appendListingLine(const Settings& settings, const WordTable& table, const ColumnWidths& widths,
                       qint32 index, ListingSink& sink)
{
    const int format = settings.DisplayFormat;
    // Comma separators are used only when the sink writes a file and the setting asks for them.
    const bool commas = sink.isFile() && settings.OutputWithCommas;
    const QStringView lead = commas ? u"  " : u" ";
    const QStringView sep = commas ? u",  " : u"  ";
    const auto rank = [&](QString& out) { AppendRankColumn(out, settings, table, widths, index); };
    const auto freq = [&](QString& out) {
        AppendFrequencyColumn(out, settings, table, widths, index);
    };
    const auto word = [&](QString& out) {
        AppendWordColumn(out, settings, table, widths, index, commas);
    };
    // W without trailing spaces: the bare word, as the column only pads with spaces.
    const auto lastWord = [&](QString& out) { out += BareWord(table, index); };

    // One line buffer for the whole listing: the lines are copied out of it.
    static thread_local QString line;
    // clear keeps the buffer's allocation, so lines after the first usually need no new memory.
    line.clear();
    switch (format) {
    case 0:
        // The comma operator chains the appends in order. With widths of 6, entry "the" at rank 1
        // with 17 occurrences gives " " + "     1" + "  " + "    17" + "  " + "the".
        line += lead, rank(line), line += sep, freq(line), line += sep, lastWord(line);
        break;
    case 1:
        line += lead, rank(line), line += sep, word(line);
        // In comma mode the word column already ends with ", ", so the separator is left out.
        if (!commas)
            line += sep;
        freq(line);
        break;
    case 2:
        line += lead, rank(line), line += sep, freq(line);
        break;
    case 3:
        line += lead, rank(line), line += sep, lastWord(line);
        break;
    case 4:
        line += lead, freq(line), line += sep, rank(line);
        break;
    case 5:
        line += u"  ", freq(line), line += sep, lastWord(line);
        break;
    case 6:
        line += u"  ", word(line);
        if (!commas)
            line += u' ';
        rank(line);
        break;
    case 7:
        line += u"  ", word(line);
        if (!commas)
            line += u' ';
        freq(line);
        break;
    // Formats 8 and 9 show only the bare word.
    default:
        line += BareWord(table, index);
        break;
    }

    if (index == 0) {
        // In the formats where the word is last, trailing padding is cut so that the note on the
        // longest word follows the header's last title directly.
        if (format == 0 || format == 3 || format == 5 || format == 8 || format == 9) {
            line.truncate(WithoutTrailingSpaces(line).size());
            line += u" (longest has ";
            line += QString::number(table.longestWordLength());
            line += u" characters)";
        }
        // Format 9 sends no header at all.
        if (format == 9)
            return; // the comma-separated run has no header
    }

    // Formats 8 and 9 are sent without surrounding spaces, and only format 9 sets the sink's third
    // argument.
    if (format == 9)
        sink.add(index, WithoutSurroundingSpaces(line), true);
    else
        sink.add(index, format == 8 ? WithoutSurroundingSpaces(line) : QStringView(line), false);
}
