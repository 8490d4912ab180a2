#include "input/odt_extraction.h"

#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "input/zip_archive.h"

#include <QXmlStreamReader>

namespace {

const QString kTextNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOfficeNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kSvgNamespace =
    QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// Elements whose content is not part of the text as it reads.
bool isLeftOut(const QXmlStreamReader& xml)
{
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

QStringList odtContentLines(const QByteArray& contentXml, QString& error)
{
    QXmlStreamReader xml(contentXml);
    QStringList lines;
    QStringList open; // the paragraphs open, innermost last
    int leftOutDepth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (leftOutDepth > 0 || isLeftOut(xml)) {
                ++leftOutDepth;
                break;
            }
            if (xml.namespaceUri() != kTextNamespace)
                break;
            const QStringView name = xml.name();
            if (name == u"p" || name == u"h")
                open.append(QString());
            else if (!open.isEmpty() && (name == u"s" || name == u"tab" || name == u"line-break"))
                open.last() += u' ';
            break;
        }
        case QXmlStreamReader::EndElement:
            if (leftOutDepth > 0) {
                --leftOutDepth;
                break;
            }
            if (xml.namespaceUri() == kTextNamespace &&
                (xml.name() == u"p" || xml.name() == u"h") && !open.isEmpty()) {
                QString line = open.takeLast();
                repairDocumentLine(line);
                lines.append(line);
            }
            break;
        case QXmlStreamReader::Characters:
            if (leftOutDepth == 0 && !open.isEmpty()) {
                QString& line = open.last();
                const qsizetype from = line.size();
                line += xml.text();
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
    if (xml.hasError()) {
        error = xml.errorString() + QStringLiteral(" (line %1)").arg(xml.lineNumber());
        return {};
    }
    return lines;
}

OpenedDocument openOdt(const QString& path)
{
    const ZipArchive archive(path);
    if (!archive.isOpen())
        return {nullptr, documentUnreadable(path, QStringLiteral("It is not a zip archive that "
                                                                 "can be read."))};
    const ZipArchive::Member content =
        archive.read(QStringLiteral("content.xml"), kMaxDocumentXmlSize);
    switch (content.failure) {
    case ZipArchive::Failure::None:
        break;
    case ZipArchive::Failure::TooBig:
        return {nullptr, documentTooLarge(path)};
    case ZipArchive::Failure::Missing:
        return {nullptr, documentUnreadable(path, QStringLiteral("It holds no content.xml."))};
    default:
        return {nullptr, documentUnreadable(path, QStringLiteral("Its content.xml is damaged."))};
    }
    QString error;
    QStringList lines = odtContentLines(content.data, error);
    if (!error.isEmpty())
        return {nullptr, documentUnreadable(path, QStringLiteral("Its content.xml cannot be "
                                                                 "read: ") +
                                                      error + u'.')};
    return {std::make_unique<ListedLines>(std::move(lines)), std::nullopt};
}
