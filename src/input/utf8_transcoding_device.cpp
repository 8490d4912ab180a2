/*
 * Pulls blocks of bytes from the source, decodes them with a stateful QStringDecoder, repairs
 * surrogates, and encodes the result as UTF-8 into m_utf8, which readData drains before the next
 * block is decoded. decodeNextBlock drives each step. appendRepaired drops the mark at the start
 * and carries a high surrogate that ends a block over to the next in m_heldHigh, and appendUtf8
 * does the encoding.
 */
#include "input/utf8_transcoding_device.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char16_t kReplacement = 0xFFFD;

// Only the three UTF-32 encodings have four-byte units; every other encoding counts as two, which
// the check for an incomplete last unit relies on.
int unitBytesOf(QStringConverter::Encoding encoding)
{
    return encoding == QStringConverter::Utf32 || encoding == QStringConverter::Utf32LE ||
                   encoding == QStringConverter::Utf32BE
               ? 4
               : 2;
}
} // namespace

Utf8TranscodingDevice::Utf8TranscodingDevice(QIODevice& source, QStringConverter::Encoding encoding,
                                             qsizetype blockSize)
    : m_source(source), m_decoder(encoding, QStringConverter::Flag::ConvertInitialBom),
      m_unitBytes(unitBytesOf(encoding)), m_blockSize(std::max<qsizetype>(blockSize, 4))
{
    open(QIODevice::ReadOnly);
}

bool Utf8TranscodingDevice::atEnd() const
{
    return m_utf8Pos >= m_utf8.size() && m_sourceDone;
}

// Counts unread UTF-8 plus QIODevice's own buffer; source bytes not yet decoded are not counted.
qint64 Utf8TranscodingDevice::bytesAvailable() const
{
    return m_utf8.size() - m_utf8Pos + QIODevice::bytesAvailable();
}

void Utf8TranscodingDevice::appendUtf8(QStringView text)
{
    if (text.isEmpty())
        return;
    const qsizetype at = m_utf8.size();
    // Reserves the encoder's worst case, then shrinks m_utf8 to what was actually written.
    m_utf8.resize(at + m_encoder.requiredSpace(text.size()));
    const char* end = m_encoder.appendToBuffer(m_utf8.data() + at, text);
    m_utf8.resize(end - m_utf8.constData());
}

void Utf8TranscodingDevice::appendRepaired(QStringView text, bool last)
{
    static const QChar replacement(kReplacement);
    qsizetype i = 0;
    // The mark at the very start is no text; the decoder is told to keep every mark, so that
    // it never takes a later one for it.
    if (m_atStart && !text.isEmpty()) {
        m_atStart = false;
        if (text[0].unicode() == 0xFEFF)
            i = 1;
    }
    // A high surrogate held from the previous block pairs with a low surrogate that opens this
    // text; otherwise it becomes U+FFFD ahead of it. For example, D83D at the end of one block and
    // DE00 at the start of the next give one four-byte UTF-8 sequence.
    if (m_heldHigh != 0) {
        if (!text.isEmpty() && text[0].isLowSurrogate()) {
            const QChar pair[2] = {QChar(m_heldHigh), text[0]};
            appendUtf8(QStringView(pair, 2));
            i = 1;
        } else {
            appendUtf8(QStringView(&replacement, 1));
        }
        m_heldHigh = 0;
    }
    // Runs without surrogates (nearly all text) go to the encoder whole.
    const qsizetype n = text.size();
    qsizetype runStart = i;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        appendUtf8(text.sliced(runStart, i - runStart));
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            appendUtf8(text.sliced(i, 2));
            ++i;
        } else if (c.isHighSurrogate() && i + 1 == n && !last) {
            m_heldHigh = c.unicode();
        } else {
            appendUtf8(QStringView(&replacement, 1));
        }
        runStart = i + 1;
    }
    appendUtf8(text.sliced(runStart, n - runStart));
}

bool Utf8TranscodingDevice::decodeNextBlock()
{
    if (m_sourceDone)
        return false;
    if (m_block.size() != m_blockSize)
        m_block.resize(m_blockSize);
    qint64 got = m_source.read(m_block.data(), m_blockSize);
    // A sequential source may have nothing yet without being finished.
    while (got == 0 && m_source.isSequential() && !m_source.atEnd() &&
           m_source.waitForReadyRead(-1))
        got = m_source.read(m_block.data(), m_blockSize);
    if (got < 0) {
        setErrorString(m_source.errorString());
        m_failed = true;
        m_sourceDone = true;
        return false;
    }
    m_sourceBytes += got;
    // A read of zero bytes ends the source, and that final call still goes through appendRepaired
    // with last true, so a held high surrogate becomes U+FFFD.
    const bool last = got == 0;
    const QString decoded = m_decoder(QByteArrayView(m_block.constData(), got));
    QStringView text = decoded;
    // An incomplete unit at the end of the data is one replacement character.
    QString tail;
    // When the source length is not a multiple of the unit size, the text of the closing read
    // becomes a single U+FFFD. For example, five bytes of UTF-16 leave one odd byte, which gives
    // one U+FFFD.
    if (last && m_sourceBytes % m_unitBytes != 0) {
        tail = QString(QChar(kReplacement));
        text = tail;
    }
    appendRepaired(text, last);
    m_sourceDone = last;
    return true;
}

qint64 Utf8TranscodingDevice::readData(char* data, qint64 maxSize)
{
    // Once m_utf8 is drained, it is emptied and refilled, so at most one block's UTF-8 is held at
    // a time.
    if (m_utf8Pos >= m_utf8.size()) {
        m_utf8.resize(0);
        m_utf8Pos = 0;
        // A block may decode to nothing (a mark alone, a held surrogate): read on.
        while (m_utf8.isEmpty())
            if (!decodeNextBlock())
                return m_failed ? -1 : 0;
    }
    const qint64 n = std::min<qint64>(maxSize, m_utf8.size() - m_utf8Pos);
    std::memcpy(data, m_utf8.constData() + m_utf8Pos, size_t(n));
    m_utf8Pos += n;
    return n;
}
