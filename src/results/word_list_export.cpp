/*
 * Writes the listed words of a table as TSV, CSV or JSON without holding the whole list.
 * WriteExportedList picks the entries (an explicit list, an alphabetical scan or the frequency
 * chain) and builds one Record per entry, with shares of all listed occurrences. It passes each
 * Record to ListWriter, which appends it to a buffer. The writer hands the buffer to the write
 * callback whenever it reaches kPiece characters, and hands the rest over at end(). Calls must run
 * begin(), then add() per record, then end(); begin and end write the JSON brackets around the
 * objects.
 */
#include "results/word_list_export.h"

#include "engine/word_table.h"
#include "results/output_file.h"
#include "support/run_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Gathered text is handed on in pieces of about this many characters.
constexpr qsizetype kPiece = 1 << 16;

// A field quoted as RFC 4180 asks when it holds the separator, a double quote, CR or LF.
void AppendField(QString& out, QStringView field, QChar separator)
{
    // The separator check matters for CSV words holding commas; a tab separator is checked the
    // same way.
    const bool quoted = field.contains(separator) || field.contains(u'"') ||
                        field.contains(u'\r') || field.contains(u'\n');
    if (!quoted) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        // Each double quote inside is doubled, so "x" becomes """x""" once the surrounding quotes
        // are added.
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

struct Record {
    qint32 rank;
    QStringView word;
    qint32 frequency;
    qint64 percentHundredths;
    qint64 perMillionHundredths;
    std::optional<qint32> files;
};

class ListWriter {
public:
    ListWriter(const ExportOptions& options, const std::function<void(const QString&)>& write)
        : m_options(options), m_write(write)
    {
        // Leaves room past kPiece, so the record that crosses the threshold usually fits before
        // the buffer is handed on.
        m_out.reserve(kPiece + 1024);
    }

    void begin()
    {
        if (m_options.format == ExportFormat::Json) {
            m_out += u'[';
            return;
        }
        QStringList names{QStringLiteral("rank"), QStringLiteral("word"),
                          QStringLiteral("frequency"), QStringLiteral("percent"),
                          QStringLiteral("per_million")};
        // The files column appears in the header only when the callback is set, matching the
        // optional field that each record then carries.
        if (m_options.filesHoldingWord)
            names << QStringLiteral("files");
        m_out += names.join(separator()) + u'\n';
    }

    void add(const Record& r)
    {
        if (m_options.format == ExportFormat::Json)
            addJson(r);
        else
            addDelimited(r);
        // std::exchange hands the full buffer to write and leaves m_out empty for the next
        // records.
        if (m_out.size() >= kPiece)
            m_write(std::exchange(m_out, QString()));
    }

    void end()
    {
        if (m_options.format == ExportFormat::Json)
            m_out += m_first ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
        if (!m_out.isEmpty())
            m_write(m_out);
        m_out.clear();
    }

private:
    QChar separator() const
    {
        return m_options.format == ExportFormat::Csv ? QLatin1Char(',') : QLatin1Char('\t');
    }

    void addDelimited(const Record& r)
    {
        const QChar sep = separator();
        m_out += QString::number(r.rank);
        m_out += sep;
        // Only the word goes through quoting; the numeric fields are written as they are.
        AppendField(m_out, r.word, sep);
        m_out += sep;
        m_out += QString::number(r.frequency);
        m_out += sep;
        // Shares are kept in hundredths and printed exactly, so 1250 becomes "12.50" without
        // floating-point formatting.
        m_out += FixedTwoDecimals(r.percentHundredths);
        m_out += sep;
        m_out += FixedTwoDecimals(r.perMillionHundredths);
        if (r.files) {
            m_out += sep;
            m_out += QString::number(*r.files);
        }
        m_out += u'\n';
    }

    // Each object is written by QJsonDocument (its escapes, its number form); the array around
    // them is written here so that the list is never held whole.
    void addJson(const Record& r)
    {
        // In JSON the hundredths become a double, so 1250 gives 12.5.
        QJsonObject object{{QStringLiteral("rank"), r.rank},
                           {QStringLiteral("word"), r.word.toString()},
                           {QStringLiteral("frequency"), r.frequency},
                           {QStringLiteral("percent"), double(r.percentHundredths) / 100.0},
                           {QStringLiteral("per_million"), double(r.perMillionHundredths) / 100.0}};
        if (r.files)
            object.insert(QStringLiteral("files"), *r.files);
        // m_first decides whether a comma is needed before this object; each object starts a new
        // line.
        m_out += m_first ? QStringLiteral("\n") : QStringLiteral(",\n");
        m_first = false;
        m_out += QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    const ExportOptions& m_options;
    const std::function<void(const QString&)>& m_write;
    QString m_out;
    bool m_first = true;
};

// The next entry of the frequency chain, checked so that a broken chain cannot read outside
// the table.
qint32 CheckedEntry(const WordTable& t, qint32 i)
{
    // Valid entries run from 1 to wordCount; anything else raises a RunError instead of indexing
    // the table.
    if (i < 1 || i > t.wordCount())
        throw RunError{9, QStringLiteral("Subscript out of range")};
    return i;
}

} // namespace

qint64 ShareInHundredths(qint64 part, qint64 whole, qint64 scale)
{
    if (whole <= 0)
        return 0;
    // (2·num + whole) / (2·whole) is num / whole rounded half up in integers. For example, part 1,
    // whole 8, scale 100 gives num 10000 and 20008 / 16 = 1250, which is 12.50%.
    const qint64 num = part * scale * 100;
    return (2 * num + whole) / (2 * whole);
}

QString FixedTwoDecimals(qint64 hundredths)
{
    // Prints the whole part, a point, and the remainder padded to two digits, so 5 gives "0.05".
    return QString::number(hundredths / 100) + u'.' +
           QString::number(hundredths % 100).rightJustified(2, u'0');
}

std::optional<ExportFormat> ExportFormatNamed(QStringView name)
{
    if (name == u"tsv")
        return ExportFormat::Tsv;
    if (name == u"csv")
        return ExportFormat::Csv;
    if (name == u"json")
        return ExportFormat::Json;
    return std::nullopt;
}

void WriteExportedList(const WordTable& table, const ExportOptions& options,
                       const std::function<void(const QString&)>& write)
{
    ListWriter writer(options, write);
    writer.begin();
    // The denominator is all listed occurrences, so the shares do not change with top.
    const qint64 total = table.listedOccurrences();
    const qint32 listed = table.includedCount();
    // A top of 0 or less lists every word; a top above the listed count is capped to it.
    const qint32 count = options.top > 0 ? std::min(options.top, listed) : listed;
    auto add = [&](qint32 i) {
        const qint32 frequency = table.frequency(i);
        std::optional<qint32> files;
        if (options.filesHoldingWord)
            files = options.filesHoldingWord(i);
        writer.add({table.frequencyRank(i), table.word(i), frequency,
                    ShareInHundredths(frequency, total, 100),
                    ShareInHundredths(frequency, total, 1000000), files});
    };
    if (options.entries) {
        // Explicit entries ignore order and top; each one is checked against the table before use.
        for (const qint32 i : *options.entries)
            add(CheckedEntry(table, i));
    } else if (options.order == WordOrder::Alphabetical) {
        qint32 written = 0;
        // Table order of the included entries is taken as the alphabetical order; the scan stops
        // once count entries are written.
        for (qint32 i = 1; i <= table.wordCount() && written < count; ++i) {
            if (table.included(i)) {
                add(i);
                ++written;
            }
        }
    } else {
        qint32 i = table.firstByFrequency();
        // Follows the frequency chain count times, checking each link before it is read, so a link
        // outside the table raises a RunError.
        for (qint32 k = 1; k <= count; ++k) {
            add(CheckedEntry(table, i));
            i = table.nextByFrequency(i);
        }
    }
    writer.end();
}

void WriteExportedListToDevice(const WordTable& table, const ExportOptions& options,
                               QIODevice& device)
{
    OutputFileWriter writer(device, true);
    WriteExportedList(table, options, [&writer](const QString& piece) { writer.writeText(piece); });
    writer.flush();
}
