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
#include <cstring>
#include <memory>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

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

// Whether the left bytes at p begin with literal.
template <size_t N> bool startsWith(const char* p, qint64 left, const char (&literal)[N])
{
    return left >= qint64(N - 1) && std::memcmp(p, literal, N - 1) == 0;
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

DocxDocument::DocxDocument(const QString& docxPath, qint64 sizeLimit)
    : m_archive(docxPath), m_member(m_archive.open(QStringLiteral("word/document.xml"), sizeLimit,
                                                   ZipArchive::Names::AnyCase))
{
}

DocxFailure DocxDocument::failure() const
{
    if (m_declined)
        return DocxFailure::Declined;
    switch (m_member.failure()) {
    case ZipArchive::Failure::None:
        // An empty document.xml is no Word document: nothing to count, and the user is told.
        return m_member.declaredSize() == 0 || (m_ended && m_member.bytesRead() == 0)
                   ? DocxFailure::BadMember
                   : DocxFailure::None;
    case ZipArchive::Failure::TooBig:
        return DocxFailure::TooBig;
    default:
        return DocxFailure::BadMember;
    }
}

qint64 DocxDocument::read(char* data, qint64 size)
{
    const qint64 n = m_member.read(data, size);
    if (n <= 0)
        m_ended = true;
    return n;
}

void DocxDocument::readToEnd()
{
    constexpr qint64 kBlock = 1 << 16;
    std::vector<char> block(kBlock);
    while (read(block.data(), kBlock) > 0) {
    }
}

std::unique_ptr<DocxDocument> OpenDocumentXml(Prompter& prompter, const QString& docxPath,
                                              bool askIfBig)
{
    auto document = std::make_unique<DocxDocument>(docxPath);
    if (document->failure() != DocxFailure::None || !askIfBig ||
        document->declaredSize() <= kBigDocumentXmlSize)
        return document;
    const QString title = QStringLiteral("Big file");
    // The advice for a No comes with the question: declining needs no second box.
    const Answer a = prompter.ask(Message{
        docxPath + kCrLf + QStringLiteral("is rather large.  It may take a while to scan.") +
            kCrLf + QStringLiteral("(Saved as a text file, it would be counted faster.)") + kCrLf +
            QStringLiteral("Do you wish to continue?"),
        Buttons::YesNo, Icon::None, title, Answer::No});
    if (a != Answer::Yes)
        document->decline();
    return document;
}

DocxRunReader::DocxRunReader(XmlSource source) : m_source(std::move(source)) {}

DocxRunReader::DocxRunReader(QByteArrayView xml)
    : m_source([xml, from = qsizetype(0)](char* data, qint64 size) mutable {
          const qsizetype n = std::min<qsizetype>(size, xml.size() - from);
          std::memcpy(data, xml.data() + from, size_t(n));
          from += n;
          return qint64(n);
      })
{
}

bool DocxRunReader::fillSlowly(qint64 end)
{
    constexpr qsizetype kBlock = 1 << 16;
    while (m_end < end && !m_sourceEnded) {
        // What is no longer needed goes once it is at least half of what is held, so that each
        // byte is moved a few times at most.
        const qsizetype drop = qsizetype(m_keep - m_base);
        const qsizetype held = qsizetype(m_end - m_base);
        if (drop > 0 && drop >= held / 2) {
            std::memmove(m_buffer.data(), m_buffer.data() + drop, size_t(held - drop));
            m_base += drop;
        }
        const qsizetype used = qsizetype(m_end - m_base);
        if (qsizetype(m_buffer.size()) < used + kBlock)
            m_buffer.resize(std::max<size_t>(m_buffer.size() * 2, size_t(used + kBlock)));
        const qint64 n = m_source(m_buffer.data() + used, kBlock);
        if (n <= 0)
            m_sourceEnded = true;
        else
            m_end += n;
    }
    return end <= m_end;
}

qint64 DocxRunReader::findByte(char c, qint64 from)
{
    for (;;) {
        if (from < m_end) {
            const void* found = std::memchr(at(from), c, size_t(m_end - from));
            if (found)
                return m_base + (static_cast<const char*>(found) - m_buffer.data());
            from = m_end;
        }
        if (!fill(m_end + 1))
            return -1;
    }
}

bool DocxRunReader::matches(qint64 pos, QByteArrayView pattern)
{
    return fill(pos + pattern.size()) &&
           std::memcmp(at(pos), pattern.data(), size_t(pattern.size())) == 0;
}

DocxRunReader::Tag DocxRunReader::tagOf(const char* p, qint64 left)
{
    // p holds a "<". "<w:t>" and "<w:t ..." open a text run; "<w:tab/>", "<w:tbl>", "<w:tc>"
    // and the like do not. A paragraph end, a break, a tab and a carriage return separate runs.
    if (left < 5)
        return Tag::Other;
    if (p[1] == 'w' && p[2] == ':') {
        switch (p[3]) {
        case 't':
            if (p[4] == ' ' || p[4] == '>')
                return Tag::Opener;
            return startsWith(p, left, "<w:tab/>") ? Tag::Separator : Tag::Other;
        case 'b':
            return startsWith(p, left, "<w:br/>") || startsWith(p, left, "<w:br ") ? Tag::Separator
                                                                                   : Tag::Other;
        case 'c':
            return startsWith(p, left, "<w:cr/>") ? Tag::Separator : Tag::Other;
        default:
            return Tag::Other;
        }
    }
    if (p[1] != '/')
        return Tag::Other;
    if (startsWith(p, left, "</w:t>"))
        return Tag::Closer;
    return startsWith(p, left, "</w:p>") ? Tag::Separator : Tag::Other;
}

qint64 DocxRunReader::findOpener(qint64 from, bool& separatorBefore, bool& closerBefore)
{
    const auto seen = [&](Tag tag) {
        if (tag == Tag::Closer)
            closerBefore = true;
        else if (tag == Tag::Separator)
            separatorBefore = true;
        return tag == Tag::Opener;
    };
    for (qint64 pos = from;;) {
        // Through the bytes held, as far as every tag in them is held whole.
        if (pos < m_end - kLongestTag) {
            const char* p = at(pos);
            const char* const wholeTags = at(m_end - kLongestTag);
            while (p < wholeTags) {
                p = static_cast<const char*>(std::memchr(p, '<', size_t(wholeTags - p)));
                if (!p) {
                    p = wholeTags;
                    break;
                }
                if (seen(tagOf(p, kLongestTag)))
                    return m_base + (p - m_buffer.data());
                ++p;
            }
            pos = m_base + (p - m_buffer.data());
        }
        // Near the end of what is held: more is read.
        m_keep = pos;
        pos = findByte('<', pos);
        if (pos < 0)
            return -1;
        fill(pos + kLongestTag);
        if (seen(tagOf(at(pos), m_end - pos)))
            return pos;
        ++pos;
    }
}

qint64 DocxRunReader::findCloser(qint64 from)
{
    for (qint64 pos = from;; ++pos) {
        pos = findByte('<', pos);
        if (pos < 0 || matches(pos, "</w:t>"))
            return pos;
    }
}

bool DocxRunReader::finish()
{
    m_finished = true;
    // The rest of the XML is read all the same: the source tells its failures at its end.
    m_keep = m_end;
    while (fill(m_end + 1))
        m_keep = m_end;
    m_pos = m_end;
    return false;
}

bool DocxRunReader::next(QString& run)
{
    for (;;) {
        if (m_finished)
            return false;
        qint64 opener = std::exchange(m_opener, -1);
        if (opener < 0) {
            // A closer before the next opener ends the document, as does the lack of either.
            bool separator = false;
            bool closer = false;
            opener = findOpener(m_pos, separator, closer);
            if (opener < 0 || closer)
                return finish();
        }
        m_keep = opener;
        const qint64 tagEnd = findByte('>', opener + 4);
        if (tagEnd < 0)
            return finish();
        // The opener's ">" is that of a closer: the tag has no end of its own, and what follows
        // the closer is read on.
        if (tagEnd - 5 > opener && matches(tagEnd - 5, "</w:t>")) {
            m_pos = tagEnd + 1;
            continue;
        }
        if (*at(tagEnd - 1) == '/') {
            // An empty run written as one element (<w:t ... />).
            m_pos = tagEnd + 1;
            continue;
        }
        const qint64 closer = findCloser(tagEnd + 1);
        if (closer < 0)
            return finish();
        DecodeUtf8LenientInto(QByteArrayView(at(tagEnd + 1), closer - tagEnd - 1), m_raw);

        m_pos = closer + 6;
        bool separator = false;
        bool closerFirst = false;
        const qint64 nextRun = findOpener(m_pos, separator, closerFirst);
        if (nextRun >= 0 && separator)
            m_raw += u' ';
        // Without a next run, or with a closer before it, this run is the last.
        if (nextRun < 0 || closerFirst) {
            finish();
        } else {
            m_opener = nextRun;
            m_pos = nextRun;
        }
        if (isSpaceOnly(m_raw)) {
            run = QStringLiteral(" ");
            return true;
        }
        // Without an escape the run is repaired where it was decoded, and the two strings
        // trade places: neither is made anew for every run.
        if (m_raw.contains(u'&'))
            m_raw = DecodeXmlEscapes(m_raw);
        Utf8ToLatinInPlace(m_raw);
        Utf8PunctuationInPlace(m_raw);
        run.swap(m_raw);
        return true;
    }
}

DocxLineBuilder::DocxLineBuilder(qsizetype pieceLimit, const CutChars& cutChars)
    : m_pieceLimit(std::max<qsizetype>(pieceLimit, 1)), m_cutChars(cutChars)
{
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
    if (m_line.size() > m_pieceLimit)
        cutLongLine();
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
    m_ready.append(ReadyLine{std::move(m_line), false});
    m_line = QString();
    m_cutSearchedTo = 0;
}

bool DocxLineBuilder::cutAt(qsizetype at) const
{
    const auto asciiAlnum = [](QChar c) {
        return c.unicode() < 128 && (c.isDigit() || unsigned((c.unicode() | 0x20) - u'a') < 26u);
    };
    const char16_t before = m_line[at - 1].unicode();
    return before < 128 && m_cutChars[before] && asciiAlnum(m_line[at]) &&
           asciiAlnum(m_line[at + 1]);
}

void DocxLineBuilder::cutLongLine()
{
    // A cut at k needs the two characters after it: those of a line still open are final.
    for (;;) {
        const qsizetype last = m_line.size() - 2;
        qsizetype cut = 0;
        if (m_cutSearchedTo == 0) {
            // The last cut within the limit, looking back from it.
            for (qsizetype k = std::min(m_pieceLimit, last); k >= 1 && cut == 0; --k)
                if (cutAt(k))
                    cut = k;
            if (cut == 0)
                m_cutSearchedTo = std::max<qsizetype>(std::min(m_pieceLimit, last) + 1, 1);
        }
        // None within it: the first one after it.
        for (; cut == 0 && m_cutSearchedTo <= last; ++m_cutSearchedTo)
            if (cutAt(m_cutSearchedTo))
                cut = m_cutSearchedTo;
        if (cut == 0)
            return;
        m_ready.append(ReadyLine{m_line.first(cut), true});
        m_line.remove(0, cut);
        m_cutSearchedTo = 0;
        if (m_line.size() <= m_pieceLimit)
            return;
    }
}

void DocxLineBuilder::finish()
{
    // The text ends without a line end: its last line, unless it is empty.
    if (!m_line.isEmpty())
        m_ready.append(ReadyLine{std::move(m_line), false});
    m_line = QString();
    m_cutSearchedTo = 0;
    m_afterCr = false;
}

bool DocxLineBuilder::take(QString& line, bool& goesOn)
{
    if (m_taken >= m_ready.size()) {
        m_ready.clear();
        m_taken = 0;
        return false;
    }
    ReadyLine& ready = m_ready[m_taken++];
    line.swap(ready.text);
    goesOn = ready.goesOn;
    // The storage the caller's string had serves the next line: lines are not made anew.
    if (m_line.isEmpty() && m_line.capacity() < ready.text.capacity()) {
        m_line.swap(ready.text);
        m_line.resize(0);
    }
    return true;
}

DocxText DocxTextOf(QByteArrayView xml)
{
    DocxRunReader reader(xml);
    DocxLineBuilder builder;
    DocxText text;
    QString run;
    bool goesOn = false;
    for (bool more = true; more;) {
        more = reader.next(run);
        if (more)
            builder.add(run);
        else
            builder.finish();
        for (QString line; builder.take(line, goesOn);)
            text.lines.append(line);
    }
    text.bytes = builder.textBytes();
    return text;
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
