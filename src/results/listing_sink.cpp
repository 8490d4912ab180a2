/*
 * Implements the three sinks a listing writes through. FileListing passes each line or run word
 * straight to the OutputFileWriter. BoxListing sends the header to the host at once and gathers
 * word lines into a batch that takeBatch hands out. StreamListing moves each batch into a pending
 * piece, writes a piece through its writer once it reaches kPiece characters, and counts the
 * length the box's text would have.
 */
#include "results/listing_sink.h"

#include "results/output_file.h"
#include "support/run_host.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kRunSeparator = QStringLiteral(", ");
// Text is passed on in pieces of about this many characters.
constexpr qsizetype kPiece = 1 << 16;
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
    // Every run word is followed by ", ", the last one included.
    if (runWord) {
        m_batch += line;
        m_batch += u", ";
    } else if (index == 0) {
        // The header goes to the host at once instead of waiting in the batch.
        m_host.textAppended(line.toString() + kCrLf);
    } else {
        m_batch += line;
        m_batch += kCrLf;
    }
    // The host hears of every index added: the header (0), word lines and run words.
    m_host.listingLine(index);
}

QString BoxListing::takeBatch()
{
    return std::exchange(m_batch, QString());
}

void StreamListing::add(qint32 index, QStringView line, bool runWord)
{
    // Routed as BoxListing routes it: the header joins the pending piece at once, and the rest
    // waits in the batch until takeBatch.
    QString& to = index == 0 && !runWord ? m_out : m_batch;
    to += line;
    // The box lengths add 2 for each line, since CR LF and ", " are both two characters: a
    // 5-character line adds 7.
    to += runWord ? QStringView(kRunSeparator) : m_lineEnd;
    (index == 0 && !runWord ? m_boxLength : m_batchBoxLength) += line.size() + 2;
}

QString StreamListing::takeBatch()
{
    m_out += m_batch;
    m_batch.resize(0);
    m_boxLength += std::exchange(m_batchBoxLength, 0);
    // Pieces smaller than 65536 characters keep gathering, so the writer is called rarely.
    if (m_out.size() >= kPiece)
        writeOut(false);
    return {};
}

void StreamListing::writeOut(bool all)
{
    // The last ", " waits: the end of a comma-separated run takes it back.
    const bool keepSeparator = !all && m_out.endsWith(kRunSeparator);
    if (keepSeparator)
        m_out.chop(kRunSeparator.size());
    if (!m_out.isEmpty())
        m_write(m_out);
    m_out.resize(0); // keeping its memory for the next piece
    if (keepSeparator)
        m_out += kRunSeparator;
}

void StreamListing::end(bool commaRun)
{
    // Batch lines never taken are dropped and do not count toward m_boxLength.
    m_batch.clear();
    m_batchBoxLength = 0;
    if (commaRun && m_boxLength >= 3) {
        if (m_out.endsWith(kRunSeparator))
            m_out.chop(kRunSeparator.size());
        m_out += m_lineEnd;
    }
    writeOut(true);
}
