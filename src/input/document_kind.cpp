#include "input/document_kind.h"

#include "input/zip_archive.h"
#include "support/files.h"

#include <QFile>

#include <filesystem>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A PDF may have a few bytes before its header; readers look this far for it.
constexpr qint64 kPdfHeaderWindow = 1024;
constexpr qint64 kMimetypeLimit = 256;

DocumentKind kindByExtension(const QString& extension)
{
    if (extension == QLatin1String("docx"))
        return DocumentKind::Docx;
    if (extension == QLatin1String("odt"))
        return DocumentKind::Odt;
    if (extension == QLatin1String("epub"))
        return DocumentKind::Epub;
    if (extension == QLatin1String("pdf"))
        return DocumentKind::Pdf;
    return DocumentKind::Text;
}

DocumentKind zipKind(const QString& path, const QString& extension)
{
    const ZipArchive archive(path);
    const ZipArchive::Member mimetype = archive.read(QStringLiteral("mimetype"), kMimetypeLimit);
    const QByteArray type = mimetype.data.trimmed();
    if (type == "application/vnd.oasis.opendocument.text")
        return DocumentKind::Odt;
    if (type == "application/epub+zip")
        return DocumentKind::Epub;
    if (archive.contains(QStringLiteral("word/document.xml"), ZipArchive::Names::AnyCase))
        return DocumentKind::Docx;
    // A zip named as a document is read as one, and its reader says what is wrong with it;
    // any other zip is a file like any other.
    const DocumentKind named = kindByExtension(extension);
    return named == DocumentKind::Pdf ? DocumentKind::Misnamed : named;
}

} // namespace

DocumentKind documentKindOf(const QString& path)
{
    const QString extension = GetFileExtension(path);
    // Only a regular file is looked into: opening a FIFO would wait for a writer.
    std::error_code error;
    QFile file(path);
    if (!std::filesystem::is_regular_file(QFile::encodeName(path).toStdString(), error) ||
        !file.open(QIODevice::ReadOnly))
        return DocumentKind::Text; // the checks of a text file say why it cannot be read
    const QByteArray head = file.read(kPdfHeaderWindow);
    file.close();
    if (head.startsWith(QByteArrayView("PK\x03\x04", 4)))
        return zipKind(path, extension);
    if (head.contains("%PDF-"))
        return DocumentKind::Pdf;
    return kindByExtension(extension) == DocumentKind::Text ? DocumentKind::Text
                                                            : DocumentKind::Misnamed;
}

QString misnamedDocumentPrompt(const QString& path)
{
    const QString extension = GetFileExtension(path);
    QString what;
    switch (kindByExtension(extension)) {
    case DocumentKind::Docx:
        what = QStringLiteral("a 'docx' extension but does not appear to be an MS Word 'docx' "
                              "file.");
        break;
    case DocumentKind::Odt:
        what = QStringLiteral("an 'odt' extension but does not appear to be an OpenDocument "
                              "text.");
        break;
    case DocumentKind::Epub:
        what = QStringLiteral("an 'epub' extension but does not appear to be an EPUB book.");
        break;
    default:
        what = QStringLiteral("a 'pdf' extension but does not appear to be a PDF file.");
        break;
    }
    return QStringLiteral("The file ") + path + kCrLf + QStringLiteral("has ") + what;
}

QString scanExtensionOf(DocumentKind kind, const QString& fileExtension)
{
    switch (kind) {
    case DocumentKind::Docx:
        return QStringLiteral("docx");
    case DocumentKind::Odt:
        return QStringLiteral("odt");
    case DocumentKind::Epub:
        return QStringLiteral("html");
    case DocumentKind::Pdf:
        return QStringLiteral("pdf");
    default:
        return fileExtension;
    }
}
