#include "input/epub_extraction.h"

#include "input/document_lines.h"
#include "input/zip_archive.h"
#include "support/ansi.h"
#include "support/run_error.h"

#include <QDir>
#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The small members that lead to the chapters.
constexpr qint64 kMaxPackageSize = 4194304;

// A book's text, read line by line from one chapter to the next; a chapter is inflated a block
// at a time as its lines are read.
class EpubLines : public DocumentLines {
public:
    EpubLines(const QString& path, QStringList chapters, qint64 size)
        : m_archive(path), m_chapters(std::move(chapters)), m_size(size)
    {
    }
    bool next(QString& line) override
    {
        while (!m_lines.next(line)) {
            if (m_chapter >= m_chapters.size())
                return false;
            readChapter(m_chapters[m_chapter++]);
        }
        return true;
    }
    qint64 position() const override { return m_position; }
    qint64 size() const override { return m_size; }

private:
    void readChapter(const QString& name)
    {
        const qint64 limit = std::min(kMaxChapterSize, kMaxBookSize - m_position);
        m_chapterName = name;
        m_chapterStart = m_position;
        m_chapterStream = m_archive.open(name, limit);
        checkChapter();
        m_lines = ChapterLines([this](char* data, qint64 size) {
            const qint64 n = m_chapterStream.read(data, size);
            checkChapter();
            m_position = m_chapterStart + m_chapterStream.bytesRead();
            return n;
        });
    }
    // A chapter found too big or damaged ends the reading with an error; what was read of it
    // stays counted.
    void checkChapter() const
    {
        if (m_chapterStream.failure() == ZipArchive::Failure::TooBig)
            throw RunError{ErrorNumber::PathFileAccessError,
                           QStringLiteral("The chapter %1 is too large").arg(m_chapterName)};
        if (m_chapterStream.failure() != ZipArchive::Failure::None)
            throw RunError{ErrorNumber::PathFileAccessError,
                           QStringLiteral("The chapter %1 cannot be read").arg(m_chapterName)};
    }

    ZipArchive m_archive;
    QStringList m_chapters;
    qsizetype m_chapter = 0;
    QString m_chapterName;
    ZipArchive::Stream m_chapterStream;
    qint64 m_chapterStart = 0; // the position where the chapter begins
    ChapterLines m_lines{QByteArray()};
    qint64 m_position = 0;
    qint64 m_size = 0;
};

// A member name from an href relative to folder; empty when it leads out of the book.
QString memberName(const QString& folder, QStringView href)
{
    QString target = QUrl::fromPercentEncoding(href.toUtf8());
    const qsizetype hash = target.indexOf(u'#');
    if (hash >= 0)
        target.truncate(hash);
    if (target.isEmpty() || target.startsWith(u'/') || target.contains(u':'))
        return QString();
    const QString name = QDir::cleanPath(folder.isEmpty() ? target : folder + u'/' + target);
    if (name.startsWith(QLatin1String("../")) || name == QLatin1String(".."))
        return QString();
    return name;
}

bool isChapterType(QStringView mediaType)
{
    return mediaType == u"application/xhtml+xml" || mediaType == u"text/html";
}

} // namespace

QString epubPackagePath(const QByteArray& containerXml)
{
    QXmlStreamReader xml(containerXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rootfile")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView type = a.value(QStringLiteral("media-type"));
        if (type.isEmpty() || type == u"application/oebps-package+xml")
            return a.value(QStringLiteral("full-path")).toString();
    }
    return QString();
}

QStringList epubChapters(const QByteArray& packageXml, const QString& packagePath, QString& error)
{
    const qsizetype slash = packagePath.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : packagePath.left(slash);
    struct Item {
        QString href;
        QString mediaType;
    };
    QMap<QString, Item> manifest;
    QStringList spine;
    QXmlStreamReader xml(packageXml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"item")
            manifest.insert(a.value(QStringLiteral("id")).toString(),
                            {a.value(QStringLiteral("href")).toString(),
                             a.value(QStringLiteral("media-type")).toString()});
        else if (xml.name() == u"itemref")
            spine.append(a.value(QStringLiteral("idref")).toString());
    }
    if (xml.hasError()) {
        error = QStringLiteral("Its package document %1 cannot be read: %2 (line %3).")
                    .arg(packagePath, xml.errorString())
                    .arg(xml.lineNumber());
        return {};
    }
    QStringList chapters;
    for (const QString& id : spine) {
        const auto item = manifest.constFind(id);
        if (item == manifest.cend()) {
            error = QStringLiteral("Its spine names a chapter that its manifest does not list: "
                                   "%1.")
                        .arg(id);
            return {};
        }
        if (!isChapterType(item->mediaType))
            continue;
        const QString name = memberName(folder, item->href);
        if (name.isEmpty()) {
            error = QStringLiteral("A chapter lies outside the book: %1.").arg(item->href);
            return {};
        }
        chapters.append(name);
    }
    if (chapters.isEmpty())
        error = QStringLiteral("Its spine lists no chapter.");
    return chapters;
}

ChapterLines::ChapterLines(Source source) : m_source(std::move(source)) {}

ChapterLines::ChapterLines(QByteArray xhtml) : m_buffer(std::move(xhtml)), m_sourceEnded(true) {}

bool ChapterLines::fill(qsizetype end)
{
    constexpr qsizetype kBlock = 1 << 16;
    while (m_base + m_buffer.size() < end && !m_sourceEnded) {
        // What was handed out goes once it is at least half of what is held.
        const qsizetype done = qsizetype(std::min<qint64>(m_next - m_base, m_buffer.size()));
        if (done > 0 && done >= m_buffer.size() / 2) {
            m_buffer.remove(0, done);
            m_base += done;
        }
        const qsizetype held = m_buffer.size();
        m_buffer.resize(held + kBlock);
        const qint64 n = m_source ? m_source(m_buffer.data() + held, kBlock) : -1;
        m_buffer.resize(held + std::max<qint64>(n, 0));
        if (n <= 0)
            m_sourceEnded = true;
    }
    return m_base + m_buffer.size() >= end;
}

void ChapterLines::skipHead()
{
    // The head holds the title and the links, not the text.
    m_headSkipped = true;
    constexpr qsizetype kHeadSearch = 1 << 16;
    fill(kHeadSearch);
    const QByteArray head = m_buffer.first(std::min(m_buffer.size(), kHeadSearch)).toLower();
    const qsizetype headEnd = head.indexOf("</head>");
    if (headEnd >= 0)
        m_next = headEnd + 7;
}

bool ChapterLines::next(QString& line)
{
    if (!m_headSkipped)
        skipHead();
    // Chapters are often written as one long line. Past this length a line also ends after a
    // tag's ">": a tag, a comment or an entity is a region of its own, ended by ">" or ";", so
    // no word and no region marker is cut, and memory holds a part of the chapter, not a copy.
    constexpr qsizetype kLongLine = 1 << 16;
    // A chapter that ends with a line end ends with an empty line; an empty chapter has none.
    if (!fill(m_next) || (m_next == 0 && !fill(1)))
        return false;
    qint64 end = m_next;
    bool afterTag = false;
    for (;; ++end) {
        if (end >= m_base + m_buffer.size() && !fill(end + 1))
            break;
        const char c = m_buffer[end - m_base];
        if (c == '\n' || c == '\r')
            break;
        if (c == '>' && end - m_next >= kLongLine) {
            afterTag = true;
            ++end;
            break;
        }
    }
    const char* data = m_buffer.constData() - m_base;
    DecodeUtf8LenientInto(QByteArrayView(data + m_next, end - m_next), line);
    repairDocumentLine(line);
    if (afterTag) {
        m_next = end;
        return true;
    }
    // The next line begins after the line end, a CR LF taken whole.
    const bool crLf =
        fill(end + 2) && m_buffer[end - m_base] == '\r' && m_buffer[end + 1 - m_base] == '\n';
    m_next = end + (crLf ? 2 : 1);
    return true;
}

OpenedDocument openEpub(const QString& path)
{
    const ZipArchive archive(path);
    if (!archive.isOpen())
        return {nullptr, documentUnreadable(path, QStringLiteral("It is not a zip archive that "
                                                                 "can be read."))};
    const ZipArchive::Member container =
        archive.read(QStringLiteral("META-INF/container.xml"), kMaxPackageSize);
    if (container.failure != ZipArchive::Failure::None)
        return {nullptr, documentUnreadable(path, QStringLiteral("Its META-INF/container.xml "
                                                                 "is missing or damaged."))};
    const QString packagePath = epubPackagePath(container.data);
    if (packagePath.isEmpty())
        return {nullptr, documentUnreadable(path, QStringLiteral("Its META-INF/container.xml "
                                                                 "names no package document."))};
    const ZipArchive::Member package = archive.read(packagePath, kMaxPackageSize);
    if (package.failure != ZipArchive::Failure::None)
        return {nullptr,
                documentUnreadable(path, QStringLiteral("Its package document %1 is missing or "
                                                        "damaged.")
                                             .arg(packagePath))};
    QString error;
    const QStringList chapters = epubChapters(package.data, packagePath, error);
    if (!error.isEmpty())
        return {nullptr, documentUnreadable(path, error)};
    // Every chapter is there and within the limits before anything is counted.
    qint64 size = 0;
    for (const QString& chapter : chapters) {
        const qint64 chapterSize = archive.sizeOf(chapter);
        if (chapterSize < 0)
            return {nullptr,
                    documentUnreadable(path, QStringLiteral("A chapter that its spine names is "
                                                            "missing: %1.")
                                                 .arg(chapter))};
        if (chapterSize > kMaxChapterSize)
            return {nullptr, documentTooLarge(path)};
        size += chapterSize;
        if (size > kMaxBookSize)
            return {nullptr, documentTooLarge(path)};
    }
    return {std::make_unique<EpubLines>(path, chapters, size), std::nullopt};
}
