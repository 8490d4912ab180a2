#include "input/line_pieces.h"

#include "input/line_reader.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QList>

namespace {

CutChars spaceOnly()
{
    CutChars cuts{};
    cuts[' '] = true;
    return cuts;
}

struct Piece {
    QByteArray bytes;
    bool lineEnds;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* os)
{
    *os << '"' << p.bytes.toStdString() << '"' << (p.lineEnds ? " (end)" : "");
}

QList<Piece> piecesOf(const QByteArray& data, qsizetype limit, qsizetype blockSize,
                      const CutChars& cuts = spaceOnly())
{
    QBuffer device;
    device.setData(data);
    EXPECT_TRUE(device.open(QIODevice::ReadOnly));
    LineReader reader(device, blockSize);
    LinePieceReader pieces(reader, limit, cuts);
    QList<Piece> out;
    QByteArrayView piece;
    bool lineEnds = false;
    while (pieces.next(piece, lineEnds))
        out.append(Piece{piece.toByteArray(), lineEnds});
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(reader.bytesRead(), data.size());
    return out;
}

TEST(LinePieceReader, LongLinesAreCutAfterACutCharBeforeTwoLettersOrDigits)
{
    struct Case {
        const char* name;
        QByteArray data;
        qsizetype limit;
        QList<Piece> pieces;
    };
    const Case cases[] = {
        {"short lines stay whole", "ab cd\r\nef\n", 5, {{"ab cd", true}, {"ef", true}}},
        {"the last cut within the limit",
         "aa bb cc dd\r\n",
         7,
         {{"aa bb ", false}, {"cc dd", true}}},
        {"a digit and a letter after the cut", "ab 1x", 4, {{"ab ", false}, {"1x", true}}},
        // "x--y" would lose its "--" rule at a line start; a lone letter, an apostrophe or a
        // hyphen after the space is no place to cut either.
        {"no cut before a hyphen or a single letter",
         "ab --cd a b 'c ef",
         4,
         {{"ab --cd a b 'c ", false}, {"ef", true}}},
        {"no cut within the limit: the first one after it",
         "abcdefgh ij",
         4,
         {{"abcdefgh ", false}, {"ij", true}}},
        {"no cut at all: the line whole", "abcdefghij", 4, {{"abcdefghij", true}}},
        {"a cut char after the limit's end", "abcd ef", 4, {{"abcd ", false}, {"ef", true}}},
        {"UTF-8 and CR LF are never cut",
         "\xC3\xA9\xC3\xA9 \xC3\xA9t\xC3\xA9 ab\r\nc",
         6,
         {{"\xC3\xA9\xC3\xA9 \xC3\xA9t\xC3\xA9 ", false}, {"ab", true}, {"c", true}}},
        {"the last line without a line end",
         "ab cd ef",
         3,
         {{"ab ", false}, {"cd ", false}, {"ef", true}}},
        {"empty lines stay",
         "\r\n\r\nab cd\n\n",
         3,
         {{"", true}, {"", true}, {"ab ", false}, {"cd", true}, {"", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocks smaller than a line and larger than the file.
        for (qsizetype block : {1, 2, 5, 65536}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(piecesOf(c.data, c.limit, block), c.pieces);
        }
    }
}

TEST(LinePieceReader, CutCharsAreTheCallers)
{
    CutChars commas{};
    commas[','] = true;
    const QList<Piece> expected = {{"ab cd,", false}, {"ef gh", true}};
    EXPECT_EQ(piecesOf("ab cd,ef gh", 6, 65536, commas), expected);
}

TEST(LinePieceReader, PiecesStayNearTheLimitOnAVeryLongLine)
{
    QByteArray line;
    for (int i = 0; i < 20000; ++i)
        line += "word" + QByteArray::number(i % 97) + ' ';
    const QByteArray data = line + "\r\n" + line;
    const QList<Piece> pieces = piecesOf(data, 1000, 4096);
    QByteArray joined;
    int lines = 0;
    for (const Piece& p : pieces) {
        EXPECT_LE(p.bytes.size(), 1000);
        joined += p.bytes;
        if (p.lineEnds) {
            joined += "\r\n";
            ++lines;
        } else {
            EXPECT_GE(p.bytes.size(), 1000 - 8);
            EXPECT_TRUE(p.bytes.endsWith(' '));
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(joined, data + "\r\n");
}

} // namespace
