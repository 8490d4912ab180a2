#pragma once

#include "settings/settings.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;
class WordTable;

// The machine-readable lists: one record per listed word with its rank, word, frequency, percent
// and per million, for programs rather than people. UTF-8 without a byte-order mark.
//
// - TSV: a header line, then one line per word, fields separated by a tab.
// - CSV: the same fields separated by commas.
//   Both end their lines with LF, as everything the command line prints does. In both, a field that
//   holds the separator, a double quote, CR or LF is put in double quotes and its double quotes are
//   doubled (RFC 4180). A counted word never holds a tab, CR or LF (they separate words), so in TSV
//   only a double quote makes a word quoted.
// - JSON: an array of objects, one per word, one to a line, with the keys of the header; the
//   numbers are JSON numbers.
//
// Percent and per million are shares of the occurrences of all listed words (not only of the
// first `top`), rounded half up on the exact quotient to two decimals, written with a point and
// without grouping whatever the locale ("12.50", "125000.00").
enum class ExportFormat { Tsv, Csv, Json };

struct ExportOptions {
    ExportFormat format = ExportFormat::Tsv;
    WordOrder order = WordOrder::ByFrequency;
    // Only the first `top` words in that order (ties are not extended); 0 lists every word.
    qint32 top = 0;
    // The number of input files that hold the word of table entry i. When set (a count of
    // several inputs) it adds the column "files" after "per_million".
    std::function<qint32(qint32 entry)> filesHoldingWord;
    // When set, exactly these table entries in this order (the rows a table shows), in place of
    // order and top.
    const std::vector<qint32>* entries = nullptr;
};

// part / whole × scale in hundredths, rounded half up on the exact quotient (0 when whole is 0):
// the percent (scale 100) and the per million (scale 1,000,000) of a word's occurrences.
qint64 ShareInHundredths(qint64 part, qint64 whole, qint64 scale);
// hundredths as a number with two decimals, a point and no grouping ("12.50").
QString FixedTwoDecimals(qint64 hundredths);

// Parses the name of a format as --format takes it ("tsv", "csv", "json").
std::optional<ExportFormat> ExportFormatNamed(QStringView name);

// Writes the list of the listed words of the closed table, handed to write in pieces as it is
// made (the list is never held whole).
void WriteExportedList(const WordTable& table, const ExportOptions& options,
                       const std::function<void(const QString&)>& write);

// Writes the list as UTF-8 to device; a failed write raises RunError as the output file's
// writer does.
void WriteExportedListToDevice(const WordTable& table, const ExportOptions& options,
                               QIODevice& device);
