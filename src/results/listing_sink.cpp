#include "results/listing_sink.h"

#include "results/output_file.h"
#include "support/run_host.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

void FileListing::add(qint32 index, QStringView line, bool runWord)
{
    (void)index;
    if (runWord)
        m_writer.writeRunWord(line);
    else
        m_writer.writeLine(line);
}

void FileListing::finish()
{
    m_writer.flush();
}

void BoxListing::add(qint32 index, QStringView line, bool runWord)
{
    if (runWord) {
        m_batch += line;
        m_batch += u", ";
    } else if (index == 0) {
        m_host.textAppended(line.toString() + kCrLf);
    } else {
        m_batch += line;
        m_batch += kCrLf;
    }
    m_host.listingLine(index);
}

QString BoxListing::takeBatch()
{
    return std::exchange(m_batch, QString());
}
