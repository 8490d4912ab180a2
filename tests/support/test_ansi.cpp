/*
 * Tests the Windows-1252 helpers and the lenient UTF-8 decoder. A table of single bytes checks
 * AnsiChar, DecodeAnsi and AnsiCode against each other, and all 256 bytes are round-tripped.
 * Characters outside the code page are shown to encode as '?', and malformed UTF-8 falls back to
 * Windows-1252 one byte at a time.
 */
#include "support/ansi.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(Ansi, DecodesWindows1252)
{
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    // Covers both ends of each range and the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which this
    // decoder maps to the code points of the same number.
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018},
        {0x92, 0x2019}, {0x96, 0x2013}, {0x97, 0x2014}, {0x9C, 0x0153}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(AnsiChar(c.byte).unicode(), c.expected);
        EXPECT_EQ(DecodeAnsi(QByteArray(1, char(c.byte))), QString(QChar(c.expected)));
        // AnsiCode is checked as the inverse of AnsiChar for every listed byte.
        EXPECT_EQ(AnsiCode(QChar(c.expected)), int(c.byte));
    }
}

TEST(Ansi, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Because every byte maps to a distinct character, decoding gives 256 characters and encoding
    // returns the same 256 bytes.
    const QString text = DecodeAnsi(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_TRUE(HasAnsiForm(text));
    EXPECT_EQ(EncodeAnsi(text), all);
}

TEST(Ansi, CharactersWithoutAByte)
{
    struct Case {
        QString text;
        bool ansi;
        QByteArray encoded;
    };
    // Each UTF-16 code unit without a byte becomes one '?', so the emoji, a surrogate pair, gives
    // two; an empty text counts as having an ANSI form.
    const Case cases[] = {
        {"", true, ""},
        {QStringLiteral("café €"), true, "caf\xE9 \x80"},
        {QStringLiteral("Œuvre"), true, "\x8Cuvre"},
        {QStringLiteral("ač"), false, "a?"},
        {QStringLiteral("μήλο"), false, "????"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false, "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HasAnsiForm(c.text), c.ansi);
        EXPECT_EQ(EncodeAnsi(c.text), c.encoded);
    }
    // A character without a byte gives -1.
    EXPECT_EQ(AnsiCode(QChar(0x010D)), -1);
}

TEST(Ansi, DecodeIntoReusesTheString)
{
    // The Into variants replace the whole content of the string instead of appending to it.
    QString out = "left over text";
    DecodeAnsiInto("abc", out);
    EXPECT_EQ(out, "abc");
    DecodeUtf8LenientInto("d\xC3\xA9"
                          "f",
                          out);
    EXPECT_EQ(out, QStringLiteral("déf"));
}

TEST(Utf8Lenient, InvalidBytesAreWindows1252)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // Valid sequences decode as UTF-8, and the byte order mark is kept as U+FEFF. Each byte of an
    // invalid sequence is decoded alone as Windows-1252, so the truncated E2 80 gives â then €.
    // Overlong forms, surrogates and values above U+10FFFF count as invalid.
    const Case cases[] = {
        {"ascii", "plain", "plain"},
        {"two bytes", "caf\xC3\xA9", QStringLiteral("café")},
        {"three bytes", "\xE2\x80\x94", QStringLiteral("\u2014")},
        {"four bytes", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"byte order mark", "\xEF\xBB\xBFx", QStringLiteral("\uFEFFx")},
        {"ANSI text", "caf\xE9 na\xEFve", QStringLiteral("café naïve")},
        {"lead byte at the end", "ab\xC3", QStringLiteral("abÃ")},
        {"lead byte before ASCII", "\xC3O", QStringLiteral("ÃO")},
        {"stray continuation", "\x80x\x9D", QStringLiteral("€x\u009D")},
        {"truncated three bytes", "\xE2\x80", QStringLiteral("â€")},
        {"overlong", "\xC0\xAF", QStringLiteral("À¯")},
        {"overlong three bytes", "\xE0\x80\xAF", QStringLiteral("à€¯")},
        {"surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"above U+10FFFF", "\xF4\x90\x80\x80", QStringLiteral("ô\u0090€€")},
        {"NUL", QByteArray("a\0b", 3), QString(QStringLiteral("a")) + QChar(0) + "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8Lenient(c.bytes), c.expected);
    }
}

} // namespace
