#include "input/docx_extraction.h"

#include "engine/context.h"
#include "input/zip_library.h"
#include "settings/program_text.h"
#include "support/ansi.h"
#include "support/files.h"
#include "support/run_error.h"
#include "support/utf8_repair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <new>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct ZipCloser {
    const ZipLibrary* zip;
    void operator()(zip_t* z) const { zip->discard(z); }
};
struct ZipFileCloser {
    const ZipLibrary* zip;
    void operator()(zip_file_t* f) const { zip->fclose(f); }
};

// Finds a pattern at or after positions that only ever grow, so that a whole document is
// searched once per pattern however often it is asked.
class ForwardFinder {
public:
    ForwardFinder(QByteArrayView text, const char* pattern) : m_text(text), m_pattern(pattern) {}

    qsizetype find(qsizetype from)
    {
        if (m_pos == -1 || (m_pos >= from && m_known))
            return m_pos;
        m_pos = m_text.indexOf(m_pattern, from);
        m_known = true;
        return m_pos;
    }

private:
    QByteArrayView m_text;
    QByteArrayView m_pattern;
    qsizetype m_pos = 0;
    bool m_known = false;
};

// "<w:t>" and "<w:t ..." open a text run; "<w:tab/>", "<w:tbl>", "<w:tc>" and the like do not.
bool isTextRunOpener(QByteArrayView xml, qsizetype at)
{
    const qsizetype next = at + 4;
    return next < xml.size() && (xml[next] == ' ' || xml[next] == '>');
}

qsizetype nextTextRun(QByteArrayView xml, ForwardFinder& openers, qsizetype from)
{
    qsizetype at = openers.find(from);
    while (at >= 0 && !isTextRunOpener(xml, at))
        at = openers.find(at + 4);
    return at;
}

bool isSpaceOnly(QStringView s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// The character of a numeric reference's digits, or 0 when they name none.
char32_t numericReference(QStringView digits)
{
    bool ok = false;
    uint value = 0;
    if (digits.startsWith(u'x') || digits.startsWith(u'X'))
        value = digits.mid(1).toUInt(&ok, 16);
    else
        value = digits.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

} // namespace

bool IsDocxFile(const QString& path)
{
    return GetFileExtension(path) == QLatin1String("docx") && CheckZipSignature(path) == 1;
}

int CheckZipSignature(const QString& path)
{
    if (!FileExists(path))
        return -1;
    if (!QFileInfo(path).isFile())
        return -2;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -2;
    const QByteArray head = f.read(16);
    if (head.size() < 16)
        return -2;
    return head.startsWith(QByteArrayView("PK\x03\x04", 4)) ? 1 : 0;
}

UnzipResult UnzipDocumentXml(const QString& zipPath, const QString& outputFolder, qint64 sizeLimit)
{
    const ZipLibrary* zip = LoadZipLibrary();
    if (!zip)
        return UnzipResult::Failed;
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip->open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err), ZipCloser{zip});
    if (!archive)
        return UnzipResult::Failed;
    const zip_int64_t index = zip->nameLocate(archive.get(), "word/document.xml", ZIP_FL_NOCASE);
    if (index < 0)
        return UnzipResult::Failed;
    zip_stat_t st;
    zip->statInit(&st);
    if (zip->statIndex(archive.get(), index, 0, &st) != 0)
        return UnzipResult::Failed;
    // Refused from the directory, before anything is inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(sizeLimit))
        return UnzipResult::TooBig;

    std::unique_ptr<zip_file_t, ZipFileCloser> member(zip->fopenIndex(archive.get(), index, 0),
                                                      ZipFileCloser{zip});
    if (!member)
        return UnzipResult::Failed;
    const QString wordFolder = outputFolder + QStringLiteral("word");
    if (!QDir().mkdir(wordFolder,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
        !QFileInfo(wordFolder).isDir())
        return UnzipResult::Failed;
    QFile out(wordFolder + QDir::separator() + QStringLiteral("document.xml"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return UnzipResult::Failed;

    std::unique_ptr<char[]> buffer(new char[1 << 16]);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip->read(member.get(), buffer.get(), 1 << 16);
        if (n < 0)
            return UnzipResult::Failed;
        if (n == 0)
            break;
        total += n;
        // The directory may understate the size: the limit holds for what is inflated.
        if (total > sizeLimit)
            return UnzipResult::TooBig;
        if (out.write(buffer.get(), n) != n)
            return UnzipResult::Failed;
    }
    if (!out.flush())
        return UnzipResult::Failed;
    return UnzipResult::Ok;
}

qint64 ExtractDocumentXml(const Context& ctx, const QString& docxPath, const QString& baseName,
                          bool askIfBig)
{
    CountingState& st = ctx.state;
    st.DocxTempFolder = CreateNumberedFolder(baseName, true);
    if (st.DocxTempFolder.isEmpty()) {
        ctx.prompter.tell(QStringLiteral("Cannot create temporary folder."), Icon::Critical,
                          QStringLiteral("Error"));
        return DocxError::NoTempFolder;
    }
    st.DocumentXmlPath = st.DocxTempFolder + QStringLiteral("word") + QDir::separator() +
                         QStringLiteral("document.xml");
    const UnzipResult r = UnzipDocumentXml(docxPath, st.DocxTempFolder);
    if (r != UnzipResult::Ok) {
        DeleteTempFolder(ctx);
        return r == UnzipResult::TooBig ? DocxError::TooBig : DocxError::BadMember;
    }
    const qint64 L = QFileInfo(st.DocumentXmlPath).size();
    if (L > kMaxDocumentXmlSize) {
        DeleteTempFolder(ctx);
        return DocxError::TooBig;
    }
    if (L > kBigDocumentXmlSize && askIfBig) {
        const QString title = QStringLiteral("Big file");
        const Answer a = ctx.prompter.ask(Message{
            docxPath + kCrLf + QStringLiteral("is rather large.  It may take awhile to scan.") +
                kCrLf + QStringLiteral("Do you wish to continue?"),
            Buttons::YesNo, Icon::None, title, Answer::No});
        if (a != Answer::Yes) {
            ctx.prompter.tell(QStringLiteral("You could try saving it as a text file") + kCrLf +
                                  QStringLiteral("and applying this program to that text file."),
                              Icon::None, title);
            DeleteTempFolder(ctx);
            return DocxError::Declined;
        }
    }
    return L;
}

QString ReadDocumentXmlText(const Context& ctx, bool showErrors, QString& text, bool keepTempFolder,
                            bool returnListOnly)
{
    CountingState& st = ctx.state;
    try {
        QFile f(st.DocumentXmlPath);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        const QByteArray xml = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return f.errorString();
        f.close();
        DeleteExtractedXml(ctx, showErrors, keepTempFolder);
        ExtractWordText(ctx, xml, 1, st.DocxTextLines);
        if (st.blnStop) {
            st.DocxTextLines = QStringList{QString()};
            return {};
        }
        if (returnListOnly) {
            text.clear();
            return {};
        }
        text = st.DocxTextLines.join(QString());
        st.DocxTextLines.clear();
        return {};
    } catch (const RunError& e) {
        return e.description;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    }
}

QString DecodeXmlEscapes(QStringView s)
{
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0)
        return s.toString();
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    while (amp >= 0) {
        out += s.mid(from, amp - from);
        const qsizetype semi = s.indexOf(u';', amp + 1);
        const QStringView name = semi < 0 ? QStringView() : s.mid(amp + 1, semi - amp - 1);
        QString replacement;
        if (name == u"amp")
            replacement = QStringLiteral("&");
        else if (name == u"lt")
            replacement = QStringLiteral("<");
        else if (name == u"gt")
            replacement = QStringLiteral(">");
        else if (name == u"quot")
            replacement = QStringLiteral("\"");
        else if (name == u"apos")
            replacement = QStringLiteral("'");
        else if (name.size() > 1 && name.size() <= 10 && name.front() == u'#') {
            if (const char32_t c = numericReference(name.mid(1)))
                replacement = QString::fromUcs4(&c, 1);
        }
        if (replacement.isEmpty()) {
            // No escape: the "&" stands for itself and the text after it is read on.
            out += u'&';
            from = amp + 1;
        } else {
            out += replacement;
            from = semi + 1;
        }
        amp = s.indexOf(u'&', from);
    }
    out += s.mid(from);
    return out;
}

qint32 ExtractWordText(const Context& ctx, QByteArrayView xml, qsizetype start, QStringList& lines)
{
    CountingState& st = ctx.state;
    lines = QStringList{QString()};
    qint32 count = 0;
    const qsizetype length = xml.size();
    const bool showProgress = length > 1000000;

    ForwardFinder openers(xml, "<w:t");
    ForwardFinder closers(xml, "</w:t>");
    // What ends a stretch of text: a paragraph, a break, a tab, a carriage return.
    ForwardFinder separators[] = {
        {xml, "</w:p>"}, {xml, "<w:br/>"}, {xml, "<w:br "}, {xml, "<w:tab/>"}, {xml, "<w:cr/>"}};

    QString run;
    qsizetype p = start - 1; // 0-based from here on
    while (p < length) {
        if (st.blnStop) {
            if (ctx.host.secondsElapsed() < 10)
                return 0;
            const Answer a = ctx.prompter.ask(
                Message{GetProgramText(362) + kCrLf + GetProgramText(363), Buttons::YesNo,
                        Icon::None, GetProgramText(25), Answer::No});
            if (a == Answer::Yes)
                return 0;
            st.blnStop = false;
            ctx.host.setElapsedTimeRunning(true);
        }
        const qsizetype a = nextTextRun(xml, openers, p);
        const qsizetype b = closers.find(p);
        if (a < 0 || b < 0 || b < a)
            break;
        const qsizetype tagEnd = xml.indexOf('>', a + 4);
        if (tagEnd < 0 || tagEnd > b) {
            p = b + 6;
            continue;
        }
        if (xml[tagEnd - 1] == '/') {
            // An empty run written as one element (<w:t ... />).
            p = tagEnd + 1;
            continue;
        }
        DecodeUtf8LenientInto(xml.sliced(tagEnd + 1, b - tagEnd - 1), run);

        const qsizetype after = b + 6;
        const qsizetype nextRun = nextTextRun(xml, openers, after);
        if (nextRun >= 0) {
            for (ForwardFinder& sep : separators) {
                const qsizetype at = sep.find(after);
                if (at >= 0 && at < nextRun) {
                    run += u' ';
                    break;
                }
            }
        }

        QString r;
        if (isSpaceOnly(run)) {
            r = QStringLiteral(" ");
        } else {
            r = DecodeXmlEscapes(run);
            Utf8ToLatinInPlace(r);
            Utf8PunctuationInPlace(r);
        }
        if (count == 0)
            lines[0] = std::move(r);
        else
            lines.append(std::move(r));
        ++count;

        if (showProgress)
            st.lngBytesRead = after;
        p = after;
        ctx.host.processEvents();
    }
    return count;
}

QString WriteLinesToFile(const QString& path, const QStringList& lines, qsizetype first,
                         qsizetype last, bool breakAfterPeriod)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    QByteArray chunk;
    constexpr qsizetype kChunk = 1 << 16;
    for (qsizetype i = first; i <= last && i < lines.size(); ++i) {
        const QString& element = lines.at(i);
        chunk += element.toUtf8();
        bool lineBreak = true;
        if (breakAfterPeriod) {
            qsizetype end = element.size();
            while (end > 0 && element.at(end - 1) == u' ')
                --end;
            lineBreak = end > 0 && element.at(end - 1) == u'.';
        }
        if (lineBreak)
            chunk += "\r\n";
        if (chunk.size() >= kChunk) {
            if (f.write(chunk) != chunk.size())
                return f.errorString();
            chunk.clear();
        }
    }
    if (f.write(chunk) != chunk.size() || !f.flush())
        return f.errorString();
    f.close();
    return {};
}

void DeleteExtractedXml(const Context& ctx, bool showErrors, bool keepTempFolder)
{
    const CountingState& st = ctx.state;
    const QString title = QStringLiteral("Error");
    if (!DeleteFileForce(st.DocumentXmlPath, true, true, true)) {
        if (showErrors)
            ctx.prompter.tell(QStringLiteral("Error when attempting to delete ") +
                                  st.DocumentXmlPath,
                              Icon::Exclamation, title);
        return;
    }
    QString errDescription;
    const QString wordFolder = st.DocxTempFolder + QStringLiteral("word");
    if (!DeleteFolderTree(wordFolder, true, errDescription)) {
        if (showErrors)
            ctx.prompter.tell(errDescription +
                                  QStringLiteral(" when attempting to delete folder ") + wordFolder,
                              Icon::Exclamation, title);
        return;
    }
    if (!keepTempFolder && !DeleteFolderTree(st.DocxTempFolder, true, errDescription) && showErrors)
        ctx.prompter.tell(errDescription + QStringLiteral(" when attempting to delete folder ") +
                              st.DocxTempFolder,
                          Icon::Exclamation, title);
}

void DeleteTempFolder(const Context& ctx)
{
    CountingState& st = ctx.state;
    if (FolderExists(st.DocxTempFolder)) {
        QString ignored;
        DeleteFolderTree(st.DocxTempFolder, true, ignored);
    }
    // A later run must never remove a folder that has been made anew under the same name.
    st.DocxTempFolder.clear();
    st.DocumentXmlPath.clear();
}
