#include "input/docx_extraction.h"

#include "input/document_kind.h"
#include "input/zip_archive.h"
#include "support/ansi.h"
#include "support/files.h"
#include "support/prompter.h"
#include "support/utf8_repair.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// "<w:t>" and "<w:t ..." open a text run; "<w:tab/>", "<w:tbl>", "<w:tc>" and the like do not.
bool isTextRunOpener(QByteArrayView xml, qsizetype at)
{
    const qsizetype next = at + 4;
    return next < xml.size() && (xml[next] == ' ' || xml[next] == '>');
}

bool isSpaceOnly(QStringView s)
{
    for (QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// A run that ends with "." (trailing spaces aside) ends its line.
bool endsSentence(QStringView run)
{
    qsizetype end = run.size();
    while (end > 0 && run[end - 1] == u' ')
        --end;
    return end > 0 && run[end - 1] == u'.';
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
    return documentKindOf(path) == DocumentKind::Docx;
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

DocxMember InflateDocumentXml(const QString& docxPath, qint64 sizeLimit)
{
    const ZipArchive archive(docxPath);
    ZipArchive::Member member =
        archive.read(QStringLiteral("word/document.xml"), sizeLimit, ZipArchive::Names::AnyCase);
    if (member.failure == ZipArchive::Failure::None)
        return DocxMember{std::move(member.data), DocxFailure::None};
    return DocxMember{QByteArray(), member.failure == ZipArchive::Failure::TooBig
                                        ? DocxFailure::TooBig
                                        : DocxFailure::BadMember};
}

DocxMember ReadDocumentXml(Prompter& prompter, const QString& docxPath, bool askIfBig)
{
    DocxMember document = InflateDocumentXml(docxPath);
    if (document.failure != DocxFailure::None || !askIfBig ||
        document.xml.size() <= kBigDocumentXmlSize)
        return document;
    const QString title = QStringLiteral("Big file");
    // The advice for a No comes with the question: declining needs no second box.
    const Answer a = prompter.ask(Message{
        docxPath + kCrLf + QStringLiteral("is rather large.  It may take a while to scan.") +
            kCrLf + QStringLiteral("(Saved as a text file, it would be counted faster.)") + kCrLf +
            QStringLiteral("Do you wish to continue?"),
        Buttons::YesNo, Icon::None, title, Answer::No});
    if (a == Answer::Yes)
        return document;
    return DocxMember{QByteArray(), DocxFailure::Declined};
}

qsizetype DocxRunReader::Finder::find(qsizetype from)
{
    if (m_pos == -1 || (m_pos >= from && m_known))
        return m_pos;
    m_pos = m_text.indexOf(m_pattern, from);
    m_known = true;
    return m_pos;
}

DocxRunReader::DocxRunReader(QByteArrayView xml)
    : m_xml(xml), m_openers(xml, "<w:t"), m_closers(xml, "</w:t>"),
      // What ends a stretch of text: a paragraph, a break, a tab, a carriage return.
      m_separators{
          {xml, "</w:p>"}, {xml, "<w:br/>"}, {xml, "<w:br "}, {xml, "<w:tab/>"}, {xml, "<w:cr/>"}}
{
}

qsizetype DocxRunReader::nextOpener(qsizetype from)
{
    qsizetype at = m_openers.find(from);
    while (at >= 0 && !isTextRunOpener(m_xml, at))
        at = m_openers.find(at + 4);
    return at;
}

bool DocxRunReader::next(QString& run)
{
    const QByteArrayView xml = m_xml;
    while (m_pos < xml.size()) {
        const qsizetype a = nextOpener(m_pos);
        const qsizetype b = m_closers.find(m_pos);
        if (a < 0 || b < 0 || b < a) {
            m_pos = xml.size();
            return false;
        }
        const qsizetype tagEnd = xml.indexOf('>', a + 4);
        if (tagEnd < 0 || tagEnd > b) {
            m_pos = b + 6;
            continue;
        }
        if (xml[tagEnd - 1] == '/') {
            // An empty run written as one element (<w:t ... />).
            m_pos = tagEnd + 1;
            continue;
        }
        DecodeUtf8LenientInto(xml.sliced(tagEnd + 1, b - tagEnd - 1), m_raw);

        const qsizetype after = b + 6;
        const qsizetype nextRun = nextOpener(after);
        if (nextRun >= 0) {
            for (Finder& sep : m_separators) {
                const qsizetype at = sep.find(after);
                if (at >= 0 && at < nextRun) {
                    m_raw += u' ';
                    break;
                }
            }
        }
        if (isSpaceOnly(m_raw)) {
            run = QStringLiteral(" ");
        } else {
            run = DecodeXmlEscapes(m_raw);
            Utf8ToLatinInPlace(run);
            Utf8PunctuationInPlace(run);
        }
        m_pos = after;
        return true;
    }
    return false;
}

void DocxLineBuilder::add(QStringView run)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run[i];
        if (c != u'\r' && c != u'\n')
            continue;
        appendPiece(run.sliced(from, i - from));
        if (c == u'\r') {
            endLine(1);
            m_afterCr = true;
        } else if (m_afterCr) {
            // The LF of a CR LF: part of the line end already taken.
            ++m_bytes;
            ++m_text.bytesThrough.last();
            m_afterCr = false;
        } else {
            endLine(1);
        }
        from = i + 1;
    }
    appendPiece(run.sliced(from));
    if (endsSentence(run)) {
        endLine(2);
        m_afterCr = false;
    }
}

void DocxLineBuilder::appendPiece(QStringView piece)
{
    if (piece.isEmpty())
        return;
    m_afterCr = false;
    // The bytes the piece has as UTF-8. A lone surrogate has no UTF-8 form: written as UTF-8 it
    // became "?", and so it does here.
    const qsizetype start = m_line.size();
    m_line.append(piece);
    char16_t* units = reinterpret_cast<char16_t*>(m_line.data()) + start;
    const qsizetype n = piece.size();
    qint64 bytes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            ++bytes;
        } else if (u < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            bytes += 4;
            ++i;
        } else if (QChar::isSurrogate(u)) {
            units[i] = u'?';
            ++bytes;
        } else {
            bytes += 3;
        }
    }
    m_bytes += bytes;
}

void DocxLineBuilder::endLine(qint64 lineEndBytes)
{
    m_bytes += lineEndBytes;
    m_text.lines.append(m_line);
    m_text.bytesThrough.append(m_bytes);
    m_line.clear();
}

DocxText DocxLineBuilder::take()
{
    // The text ends without a line end: its last line, unless it is empty.
    if (!m_line.isEmpty()) {
        m_text.lines.append(m_line);
        m_text.bytesThrough.append(m_bytes);
        m_line.clear();
    }
    DocxText text = std::move(m_text);
    m_text = DocxText();
    m_bytes = 0;
    m_afterCr = false;
    return text;
}

bool DocxTextExtractor::extract(const std::atomic_bool& stop,
                                const std::function<void(qsizetype)>& afterRun)
{
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        if (!m_reader.next(m_run))
            return true;
        m_builder.add(m_run);
        if (afterRun)
            afterRun(m_reader.position());
    }
}

QString DecodeXmlEscapes(QStringView s)
{
    // No escape name is longer than a numeric reference of ten characters ("#" and nine
    // digits), so the ";" is looked for that far only: a run of "&" without ";" is read once.
    constexpr qsizetype kLongestName = 10;
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0)
        return s.toString();
    QString out;
    out.reserve(s.size());
    qsizetype from = 0;
    while (amp >= 0) {
        out += s.mid(from, amp - from);
        const qsizetype window = std::min(s.size() - amp - 1, kLongestName + 1);
        const qsizetype semi = s.sliced(amp + 1, window).indexOf(u';');
        const QStringView name = semi < 0 ? QStringView() : s.sliced(amp + 1, semi);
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
        else if (name.size() > 1 && name.front() == u'#') {
            if (const char32_t c = numericReference(name.mid(1)))
                replacement = QString::fromUcs4(&c, 1);
        }
        if (replacement.isEmpty()) {
            // No escape: the "&" stands for itself and the text after it is read on.
            out += u'&';
            from = amp + 1;
        } else {
            out += replacement;
            from = amp + 1 + semi + 1;
        }
        amp = s.indexOf(u'&', from);
    }
    out += s.mid(from);
    return out;
}
