/*
 * Checks that Utf8TranscodingDevice turns UTF-16 and UTF-32 read from a source QIODevice into
 * UTF-8 that decodes back to the input text, across a range of block sizes. The helpers wrap the
 * bytes in a QBuffer, read the device through readAll or a LineReader, and decode the result with
 * a decoder that keeps byte order marks, so a mark the device passes on is not hidden. The
 * expected results come from text encoded with QStringEncoder, from hand-built faulty inputs that
 * must yield U+FFFD, and from a hand-written reference decoder fed with seeded random UTF-16. A
 * last test requires a LinePieceReader on top of the device to bound the pieces of one long line.
 */
#include "input/utf8_transcoding_device.h"

#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "qstring_printer.h"

#include <QBuffer>
#include <QList>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// The replacement character the tests expect in place of each undecodable unit or cut-off tail.
const QString kReplacement(QChar(0xFFFD));

// UTF-8 decoded with every mark kept (QString::fromUtf8 would drop one at the start of a line).
QString fromUtf8(const QByteArray& utf8)
{
    // ConvertInitialBom keeps a leading U+FEFF as text, so a mark the device failed to drop would
    // make the comparison fail.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

// Everything the device hands on, decoded back from its UTF-8.
QString transcodeAll(const QByteArray& data, QStringConverter::Encoding encoding,
                     qsizetype blockSize = 1 << 16)
{
    // The source must be open before the device is built on it; a failed open is reported, but the
    // helper carries on.
    QBuffer source;
    source.setData(data);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    Utf8TranscodingDevice device(source, encoding, blockSize);
    const QByteArray utf8 = device.readAll();
    // After readAll the device must report its end and must have consumed exactly the source's
    // bytes, so a trailing partial unit is neither left unread nor over-counted.
    EXPECT_TRUE(device.atEnd());
    EXPECT_EQ(device.sourceBytesRead(), data.size());
    return fromUtf8(utf8);
}

// The lines a line reader takes from the device, block sizes as given.
QStringList linesOf(const QByteArray& data, QStringConverter::Encoding encoding,
                    qsizetype deviceBlock, qsizetype readerBlock)
{
    QBuffer source;
    source.setData(data);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    // The two block sizes are independent, so the device's reads and the reader's reads fall at
    // different offsets in the data.
    Utf8TranscodingDevice device(source, encoding, deviceBlock);
    LineReader reader(device, readerBlock);
    QStringList lines;
    QByteArray line;
    // Lines arrive as UTF-8 bytes and are decoded one by one; hasError then tells a clean end from
    // a failed read.
    while (reader.readLine(line))
        lines << fromUtf8(line);
    EXPECT_FALSE(reader.hasError());
    return lines;
}

// Default flags write no byte order mark.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder(text);
}

// Each encoding must give back the same mixed text of Latin, Greek, Cyrillic, an emoji outside the
// BMP, curly quotes and CR LF, CR and LF line ends; the UTF-32 encodings are tested only with a
// mark.
TEST(Utf8TranscodingDevice, EveryEncodingGivesTheSameText)
{
    const QString text = QStringLiteral("Größe μήλο яблоко 🍎 “q”\r\nnext\rline\n");
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
        bool mark;
    };
    const Case cases[] = {
        {"UTF-16 LE", QStringConverter::Utf16LE, false},
        {"UTF-16 LE, mark", QStringConverter::Utf16LE, true},
        {"UTF-16 BE", QStringConverter::Utf16BE, false},
        {"UTF-16 BE, mark", QStringConverter::Utf16BE, true},
        {"UTF-32 LE, mark", QStringConverter::Utf32LE, true},
        {"UTF-32 BE, mark", QStringConverter::Utf32BE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With WriteBom the mark comes first in the bytes; the expected text has none, so the
        // device must drop it.
        QStringEncoder encoder(c.encoding, c.mark ? QStringConverter::Flag::WriteBom
                                                  : QStringConverter::Flag::Default);
        const QByteArray bytes = encoder(text);
        // Blocks of every size, down to ones that split units and surrogate pairs.
        for (const qsizetype block : {1, 2, 3, 5, 7, 64, 1 << 16}) {
            SCOPED_TRACE(block);
            // Block 1 cuts every UTF-16 unit in half, and blocks 3, 5 and 7 fall inside UTF-32
            // units and inside the four bytes of the emoji's surrogate pair.
            EXPECT_EQ(transcodeAll(bytes, c.encoding, block), text);
        }
    }
}

TEST(Utf8TranscodingDevice, HostileInputGetsReplacementCharacters)
{
    // Writes UTF-16 LE code units low byte first, so that any unit, lone surrogates included, can
    // be put in the data directly.
    const auto le = [](std::initializer_list<char16_t> units) {
        QByteArray b;
        for (const char16_t u : units)
            b += char(u & 0xFF), b += char(u >> 8);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringConverter::Encoding encoding;
        QString text;
    };
    // In "two highs, then a pair" only the first high surrogate is replaced, because the second
    // pairs with the low one that follows and gives the emoji; in "UTF-32 cut short" the two bytes
    // left after 'a' become a single replacement.
    const Case cases[] = {
        {"a mark followed by nothing", QByteArray("\xFF\xFE"), QStringConverter::Utf16LE, {}},
        {"a UTF-32 mark alone", QByteArray("\xFF\xFE\0\0", 4), QStringConverter::Utf32LE, {}},
        {"odd byte count", le({'a', 'b'}) + 'c', QStringConverter::Utf16LE, "ab" + kReplacement},
        {"UTF-32 cut short", QByteArray("a\0\0\0b\0", 6), QStringConverter::Utf32LE,
         "a" + kReplacement},
        {"lone high surrogate", le({'a', 0xD800, 'b'}), QStringConverter::Utf16LE,
         "a" + kReplacement + "b"},
        {"lone low surrogate", le({'a', 0xDC00, 'b'}), QStringConverter::Utf16LE,
         "a" + kReplacement + "b"},
        {"high surrogate at the end", le({'a', 0xD83C}), QStringConverter::Utf16LE,
         "a" + kReplacement},
        {"two highs, then a pair", le({0xD800, 0xD83C, 0xDF4E}), QStringConverter::Utf16LE,
         kReplacement + QStringLiteral("🍎")},
        {"a surrogate as a UTF-32 unit", QByteArray("\0\xD8\0\0x\0\0\0", 8),
         QStringConverter::Utf32LE, kReplacement + "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Block sizes 1 to 4 cut marks, units and pairs at every offset within a four-byte unit.
        for (const qsizetype block : {1, 2, 3, 4, 1 << 16}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(transcodeAll(c.bytes, c.encoding, block), c.text);
        }
    }
}

// The reference: the whole data decoded at once with every fault replaced, then split at CR,
// LF and CR LF as the byte route splits (no empty line after a last line end).
QStringList referenceLines(const QByteArray& data)
{
    QString text;
    // Only whole two-byte units are counted here; an odd trailing byte is handled after the loop.
    const qsizetype units = data.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = char16_t(uchar(data[2 * i]) | uchar(data[2 * i + 1]) << 8);
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        // The i + 1 < units check guards the look-ahead, so a high surrogate in the last unit
        // falls through and is replaced.
        if (high && i + 1 < units) {
            const char16_t next = char16_t(uchar(data[2 * i + 2]) | uchar(data[2 * i + 3]) << 8);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                text += QChar(u);
                text += QChar(next);
                // Skips the low surrogate that was just taken into the pair.
                ++i;
                continue;
            }
        }
        text += high || low ? kReplacement : QString(QChar(u));
    }
    if (data.size() % 2)
        text += kReplacement;
    // A mark at the start is no text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // A CR LF counts as one line end, so "a\r\nb" gives a and b, while "a\r\rb" gives a, an empty
    // line and b.
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text that ends with a line end leaves line empty, so no empty last line is added; empty text
    // gives no lines at all.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Random UTF-16 of line ends, ASCII, wide characters, pairs and lone surrogates, cut at random
// block sizes: the lines are those of the reference.
TEST(Utf8TranscodingDevice, RandomUtf16SplitsIntoTheLinesOfTheReference)
{
    QRandomGenerator random(14);
    // The alphabet holds a mark, both halves of the emoji's surrogate pair, a spare low surrogate
    // and U+FFFD itself, so random order yields valid pairs, lone halves and marks in mid-text.
    const char16_t alphabet[] = {'\r',   '\n',   'a',    'Z',    ' ',    0x00E9, 0x03BC,
                                 0x044F, 0x2019, 0xFEFF, 0xD83C, 0xDF4E, 0xDC00, 0xFFFD};
    for (int round = 0; round < 2000; ++round) {
        QByteArray data;
        // Between 0 and 39 units, so empty data is among the cases.
        const int units = random.bounded(40);
        for (int i = 0; i < units; ++i) {
            const char16_t u = alphabet[random.bounded(int(std::size(alphabet)))];
            data += char(u & 0xFF);
            data += char(u >> 8);
        }
        if (random.bounded(4) == 0)
            data += char(random.bounded(256)); // an odd last byte
        // Both block sizes range from 1 to 9 bytes.
        const qsizetype deviceBlock = 1 + random.bounded(9);
        const qsizetype readerBlock = 1 + random.bounded(9);
        SCOPED_TRACE(data.toHex().toStdString() + " blocks " + std::to_string(deviceBlock) + "/" +
                     std::to_string(readerBlock));
        // ASSERT stops the test at the first failing round, so only that round's trace is printed.
        ASSERT_EQ(linesOf(data, QStringConverter::Utf16LE, deviceBlock, readerBlock),
                  referenceLines(data));
    }
}

// A long line of UTF-16 comes in pieces as its UTF-8 would: none longer than the limit allows,
// together the whole line.
TEST(Utf8TranscodingDevice, LongLinesComeInPieces)
{
    // 5000 repeats of an 11-character phrase make a first line of 55000 characters, far longer
    // than any block or the piece limit.
    QString line;
    for (int i = 0; i < 5000; ++i)
        line += QStringLiteral("λόγος word ");
    const QByteArray data = utf16le(line + QStringLiteral("\r\nend\r\n"));
    QBuffer source;
    source.setData(data);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Device and reader both use 4096-byte blocks, so the long line spans many reads.
    Utf8TranscodingDevice device(source, QStringConverter::Utf16LE, 4096);
    LineReader reader(device, 4096);
    // The space is the only character set among the cut characters given to the piece reader.
    CutChars cuts{};
    cuts[' '] = true;
    LinePieceReader pieces(reader, 1000, cuts);
    QByteArrayView piece;
    bool lineEnds = false;
    QByteArray joined;
    QList<QByteArray> whole;
    while (pieces.next(piece, lineEnds)) {
        // A piece may run past the limit of 1000 passed to the reader, but the test allows no
        // piece beyond 1100 bytes.
        EXPECT_LE(piece.size(), 1100);
        joined += piece.toByteArray();
        // lineEnds marks the last piece of a line; the pieces gathered so far then make one whole
        // line.
        if (lineEnds) {
            whole << joined;
            joined.clear();
        }
    }
    ASSERT_EQ(whole.size(), 2);
    // The joined pieces decode to the first line without its CR LF, and the second line is the
    // plain ASCII "end".
    EXPECT_EQ(QString::fromUtf8(whole[0]), line);
    EXPECT_EQ(whole[1], QByteArray("end"));
}

} // namespace
