#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QLocale;
struct Settings;
class WordTable;
class ListingSink;

// The items of the main window's "Word order:" and "Format:" lists, in list order (the list
// position is Settings::WordOrder / Settings::DisplayFormat).
QStringList WordOrderItems();
QStringList DisplayFormatItems();

// The widths of a listing's columns: wide enough for their longest text, at least six.
struct ColumnWidths {
    int rank = 6;
    int frequency = 6;
    int word = 6;
};
constexpr int kMinColumnWidth = 6;

// Works out the column widths of a listing of table and sends its header line to sink.
ColumnWidths StartListing(const Settings& settings, const WordTable& table, ListingSink& sink);

// The frequency column of entry index of the word table; index = 0 gives the header's text.
QString FrequencyColumnText(const Settings& settings, const WordTable& table,
                            const ColumnWidths& widths, qint32 index);

// The number format of the percentages of the listing StartListing began on this thread; a
// thread that lays out lines of the same listing takes it with UseListingLocale.
const QLocale& ListingLocale();
void UseListingLocale(const QLocale& locale);

// Builds the line of entry index (0: the header) in the chosen format, laid out for sink, and
// sends it there.
void appendListingLine(const Settings& settings, const WordTable& table, const ColumnWidths& widths,
                       qint32 index, ListingSink& sink);

// freq as a share of total in per cent with two decimals in the locale's number format, rounded
// half away from zero on the exact quotient (1 of 800 gives 0.13).
QString PercentText(qint32 freq, qint32 total, const QLocale& locale);

// The progress sign shown for the i-th listed line; the four arrows turn clockwise.
QChar TwirlerChar(qint32 i);
