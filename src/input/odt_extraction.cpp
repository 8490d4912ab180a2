/*
 * Turns the content.xml of an OpenDocument text into lines, one per text:p or text:h element,
 * using a QXmlStreamReader that is fed a block at a time. OdtLines reads 64 KiB blocks from the
 * zip stream into OdtParagraphReader whenever it has no line ready, and calls finish() once the
 * stream yields no more bytes. readToken advances a single token per call and fills m_ready as
 * paragraphs close. Paragraphs nested inside others sit on the m_open stack, so an inner one is
 * emitted when it closes, before the paragraph around it. openOdt refuses at once on failures
 * found when the member is opened, and failures met while reading surface later through refusal().
 */
#include "input/odt_extraction.h"

#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "input/zip_archive.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace {

// Elements are matched by namespace URI rather than by prefix, so any prefix the file declares
// works.
const QString kTextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kSvgNamespace =
    QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// Elements whose content is not part of the text as it reads.
bool isLeftOut(const QXmlStreamReader& xml)
{
    // In the text namespace, any name ending in "-source" is dropped. Every element in the
    // SVG-compatible namespace is dropped, whatever its name.
    const QStringView ns = xml.namespaceUri();
    const QStringView name = xml.name();
    if (ns == kTextNamespace)
        return name == u"note-citation" || name == u"tracked-changes" || name == u"number" ||
               name.endsWith(u"-source");
    if (ns == kOfficeNamespace)
        return name == u"annotation";
    // The title and description of a picture or a frame.
    return ns == kSvgNamespace;
}

} // namespace

void OdtParagraphReader::addData(const QByteArray& block)
{
    m_xml.addData(block);
    m_dataAdded = true;
}

// A block that ends mid-token makes readNext stop with PrematureEndOfDocumentError. If no data
// came after that, next returns false so the caller can add data. After addData, m_dataAdded lets
// the loop call readNext again, and parsing resumes. Any other error also ends the loop, because
// atEnd() is then true.
bool OdtParagraphReader::next(QString& line)
{
    while (m_taken >= m_ready.size()) {
        m_ready.clear();
        m_taken = 0;
        // The end of a block is no end of the document: the reader goes on with the next.
        const bool waitsForData =
            m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_dataAdded;
        if (m_xml.atEnd() &&
            (waitsForData || m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError))
            return false;
        m_dataAdded = false;
        readToken();
    }
    // Moving the lines out leaves empty strings in m_ready, which is cleared only once every line
    // has been taken.
    line = std::move(m_ready[m_taken++]);
    return true;
}

QString OdtParagraphReader::error() const
{
    // Before finish(), a premature end only means more data is awaited, so it counts as no error.
    if (!m_xml.hasError() ||
        (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_finished))
        return QString();
    return m_xml.errorString() + QStringLiteral(" (line %1)").arg(m_xml.lineNumber());
}

void OdtParagraphReader::readToken()
{
    switch (m_xml.readNext()) {
    case QXmlStreamReader::StartElement: {
        // Inside a left-out element every start tag raises the depth, text elements included, so
        // each end tag lowers it and the count returns to zero exactly at the left-out element's
        // end.
        if (m_leftOutDepth > 0 || isLeftOut(m_xml)) {
            ++m_leftOutDepth;
            break;
        }
        // Elements outside the text namespace are passed over, but their character data still
        // joins the innermost open paragraph.
        if (m_xml.namespaceUri() != kTextNamespace)
            break;
        const QStringView name = m_xml.name();
        if (name == u"p" || name == u"h")
            m_open.append(QString());
        else if (!m_open.isEmpty() && (name == u"s" || name == u"tab" || name == u"line-break"))
            m_open.last() += u' ';
        break;
    }
    case QXmlStreamReader::EndElement:
        if (m_leftOutDepth > 0) {
            --m_leftOutDepth;
            break;
        }
        // Only a closing p or h emits a line: the innermost open one, repaired before it is
        // queued.
        if (m_xml.namespaceUri() == kTextNamespace &&
            (m_xml.name() == u"p" || m_xml.name() == u"h") && !m_open.isEmpty()) {
            QString line = m_open.takeLast();
            repairDocumentLine(line);
            m_ready.append(line);
        }
        break;
    case QXmlStreamReader::Characters:
        // Character data outside any open paragraph is dropped. Only the newly appended part is
        // rewritten, so "a\nb" becomes "a b".
        if (m_leftOutDepth == 0 && !m_open.isEmpty()) {
            QString& line = m_open.last();
            const qsizetype from = line.size();
            line += m_xml.text();
            // Line ends and tabs in the XML are white space, as in the document.
            for (qsizetype i = from; i < line.size(); ++i)
                if (line[i] == u'\n' || line[i] == u'\r' || line[i] == u'\t')
                    line[i] = u' ';
        }
        break;
    default:
        break;
    }
}

QStringList odtContentLines(const QByteArray& contentXml, QString& error)
{
    // The whole XML is given at once, so finish() can be called before reading. Any error discards
    // every line.
    OdtParagraphReader reader;
    reader.addData(contentXml);
    reader.finish();
    QStringList lines;
    for (QString line; reader.next(line);)
        lines.append(line);
    error = reader.error();
    if (!error.isEmpty())
        return {};
    return lines;
}

namespace {

// The paragraphs of content.xml as it is inflated.
class OdtLines : public DocumentLines {
public:
    OdtLines(const QString& path, std::unique_ptr<ZipArchive> archive, ZipArchive::Stream content)
        : m_path(path), m_archive(std::move(archive)), m_content(std::move(content))
    {
    }
    bool next(QString& line) override
    {
        // Blocks are read until the reader yields a line. A stream failure stops at once, and
        // refusal() then reports it.
        while (!m_reader.next(line)) {
            if (m_ended || m_content.failure() != ZipArchive::Failure::None)
                return false;
            m_block.resize(kBlock);
            const qint64 n = m_content.read(m_block.data(), kBlock);
            // At the end of the stream, finish() is called and the loop runs again so the reader
            // can give the lines it still holds. On the next pass, m_ended returns false.
            if (n <= 0) {
                m_ended = true;
                m_reader.finish();
                // What the reader holds after the last block is read; the rest is an error.
                continue;
            }
            m_block.resize(n);
            m_reader.addData(m_block);
        }
        return true;
    }
    // The position is clamped to the declared size, and a negative declared size counts as 0.
    qint64 position() const override { return std::min(m_content.bytesRead(), size()); }
    qint64 size() const override { return std::max<qint64>(m_content.declaredSize(), 0); }
    std::optional<Message> refusal() const override
    {
        // A stream failure outweighs an XML error.
        switch (m_content.failure()) {
        case ZipArchive::Failure::None:
            break;
        case ZipArchive::Failure::TooBig:
            return documentTooLarge(m_path);
        default:
            return documentUnreadable(m_path, QStringLiteral("Its content.xml is damaged."));
        }
        // The XML error is reported only after the stream ended, since a premature end before that
        // is not a fault.
        const QString error = m_ended ? m_reader.error() : QString();
        if (error.isEmpty())
            return std::nullopt;
        return documentUnreadable(m_path, QStringLiteral("Its content.xml cannot be read: ") +
                                              error + u'.');
    }

private:
    static constexpr qint64 kBlock = 1 << 16;
    QString m_path;
    std::unique_ptr<ZipArchive> m_archive;
    ZipArchive::Stream m_content;
    OdtParagraphReader m_reader;
    QByteArray m_block;
    bool m_ended = false;
};

} // namespace

OpenedDocument openOdt(const QString& path)
{
    auto archive = std::make_unique<ZipArchive>(path);
    if (!archive->isOpen())
        return {nullptr, documentUnreadable(path, QStringLiteral("It is not a zip archive that "
                                                                 "can be read."))};
    // The member is opened with the size limit, so a directory entry above it is refused before
    // any reading.
    ZipArchive::Stream content = archive->open(QStringLiteral("content.xml"), kMaxDocumentXmlSize);
    switch (content.failure()) {
    case ZipArchive::Failure::None:
        break;
    case ZipArchive::Failure::TooBig:
        return {nullptr, documentTooLarge(path)};
    case ZipArchive::Failure::Missing:
        return {nullptr, documentUnreadable(path, QStringLiteral("It holds no content.xml."))};
    default:
        return {nullptr, documentUnreadable(path, QStringLiteral("Its content.xml is damaged."))};
    }
    return {std::make_unique<OdtLines>(path, std::move(archive), std::move(content)), std::nullopt};
}
