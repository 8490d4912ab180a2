#include "engine/line_decoding.h"

#include "support/ansi.h"
#include "support/word_normalization.h"

#include <gtest/gtest.h>

namespace {

QString separately(const QByteArray& bytes, bool lowerCase)
{
    QString s;
    DecodeAnsiInto(bytes, s);
    if (lowerCase)
        LowerCaseExtInPlace(s);
    return s;
}

// The one-pass decoding gives exactly the text of decoding and then lower-casing, whichever
// block of sixteen bytes the special characters fall in.
TEST(DecodeAnsiLine, EqualsDecodeThenLowerCase)
{
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(char(b));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"every byte", every},
        {"every byte shifted", QByteArray("xyz") + every},
        {"ASCII capitals across blocks", "The QUICK Brown FOX jumps OVER the LAZY dog @[`{ AZaz"},
        {"controls", "tab\there\x0c"
                     "form\x08"
                     "back\rcr\nlf\x00nul end"},
        {"no-break space and dashes", "a\xa0"
                                      "b -- c\x96\x97 <!-- x --> d--e"},
        {"Windows-1252 capitals", "\x8a\x8c\x8e\x9f\xc0\xc9\xd0\xd7\xdd\xde\xdf \x9a\x9c\x9e\xff"},
        {"capitals at a block edge", "0123456789abcde\x8a"
                                     "0123456789ABCDE\xc0"
                                     "FGH"},
        {"entities", "caf&eacute; &amp; &#201;T&Eacute;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool lowerCase : {false, true}) {
            QString out = QStringLiteral("left over from the line before");
            DecodeAnsiLineInto(c.bytes, out, lowerCase);
            EXPECT_EQ(out, separately(c.bytes, lowerCase)) << "lowerCase " << lowerCase;
        }
    }
}

// Lines of every length up to a few blocks, with a capital or a byte above 0x7F at each place:
// the last bytes of a line are decoded on their own (and may be done twice over).
TEST(DecodeAnsiLine, EveryLengthAndPlace)
{
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const char special : {'Q', '\xC0', '\x8A'}) {
                QByteArray bytes;
                for (int k = 0; k < length; ++k)
                    bytes.append(char('a' + k % 26));
                bytes[at] = special;
                QString out;
                DecodeAnsiLineInto(bytes, out, true);
                ASSERT_EQ(out, separately(bytes, true))
                    << "length " << length << " at " << at << " byte " << int(uchar(special));
            }
        }
    }
}

} // namespace

// A byte of 0x80 or above anywhere, also across the eight-byte blocks, makes a line non-ASCII.
TEST(IsAsciiLine, FindsAHighByteAtAnyPosition)
{
    EXPECT_TRUE(IsAsciiLine(QByteArrayView()));
    for (int length = 1; length <= 20; ++length) {
        QByteArray line(length, 'a');
        EXPECT_TRUE(IsAsciiLine(line)) << length;
        for (int at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xC3', '\xFF'}) {
                QByteArray l = line;
                l[at] = high;
                EXPECT_FALSE(IsAsciiLine(l)) << length << " " << at;
            }
        }
    }
}
