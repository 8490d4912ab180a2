/*
 * Turns documents into a stream of lines for counting. ListedLines hands out lines prepared in
 * advance, one at a time. DocxLines pulls runs from a DocxDocument through a reader and lets a
 * builder cut them into lines. openDocument sends ODT, EPUB and PDF to their own openers. The
 * Message helpers build the refusals shown when a document is too large, unreadable or misnamed.
 */
#include "input/document_lines.h"

#include "input/epub_extraction.h"
#include "input/odt_extraction.h"
#include "input/pdf_extraction.h"
#include "support/program_text.h"
#include "support/utf8_repair.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

ListedLines::ListedLines(QStringList lines) : m_lines(std::move(lines)) {}

bool ListedLines::next(QString& line)
{
    if (m_next >= m_lines.size())
        return false;
    // The line is copied out before its slot is emptied, and the index advances, so each line is
    // returned exactly once.
    line = m_lines[m_next];
    // A line is handed over once: its memory goes as it is counted.
    m_lines[m_next++] = QString();
    return true;
}

DocxLines::DocxLines(std::unique_ptr<DocxDocument> document, qsizetype pieceLimit,
                     const CutChars& cutChars)
    : m_document(std::move(document)),
      m_reader([document = m_document.get()](char* data, qint64 size) {
          return document->read(data, size);
      }),
      m_builder(pieceLimit, cutChars)
{
}

bool DocxLines::next(QString& line)
{
    // take yields a line once the builder holds one; until then runs are fed in. After the last
    // run, finish flushes what remains, and the loop keeps draining it before returning false.
    while (!m_builder.take(line, m_goesOn)) {
        if (m_runsEnded)
            return false;
        if (m_reader.next(m_run)) {
            m_builder.add(m_run);
        } else {
            m_runsEnded = true;
            m_builder.finish();
        }
        // A member that proves too big or damaged is not counted further.
        if (m_document->failure() != DocxFailure::None)
            return false;
    }
    return true;
}

qint64 DocxLines::position() const
{
    // A directory that understates the size leaves the bar full until the end.
    const qint64 read = m_reader.position();
    // The position is capped only when size() is positive, so a read position of 1200 over a
    // stated size of 1000 reports 1000.
    return size() > 0 ? std::min(read, size()) : read;
}

OpenedDocument openDocument(DocumentKind kind, const QString& path)
{
    switch (kind) {
    case DocumentKind::Odt:
        return openOdt(path);
    case DocumentKind::Epub:
        return openEpub(path);
    case DocumentKind::Pdf:
        return openPdf(path);
    // Every other kind, Docx and Text included, yields no document and the misnamed prompt.
    default:
        return OpenedDocument{nullptr,
                              Message{misnamedDocumentPrompt(path), Buttons::Ok, Icon::Exclamation,
                                      GetProgramText(TextId::Error), std::nullopt}};
    }
}

Message documentTooLarge(const QString& path)
{
    return Message{path + kCrLf + QStringLiteral("is too large to be scanned directly.") + kCrLf +
                       kCrLf + QStringLiteral("Recommend saving it as a text file and") + kCrLf +
                       QStringLiteral("applying this program to that file."),
                   Buttons::Ok, Icon::Information, QStringLiteral("File too big"), std::nullopt};
}

Message documentUnreadable(const QString& path, const QString& reason)
{
    QString prompt = QStringLiteral("Cannot extract the text from the document") + kCrLf + path;
    // With an empty reason the prompt holds only the heading and the path.
    if (!reason.isEmpty())
        prompt += kCrLf + kCrLf + reason;
    return Message{prompt, Buttons::Ok, Icon::Critical, QStringLiteral("Bad file"), std::nullopt};
}

void repairDocumentLine(QString& line)
{
    // Both repairs work on the same string in place, the second seeing what the first left.
    Utf8ToLatinInPlace(line);
    Utf8PunctuationInPlace(line);
}
