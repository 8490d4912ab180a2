/*
 * Tests the repairs applied to text read as UTF-8: Utf8ToLatin, which drops C1 controls and
 * changes some letters while leaving others, and Utf8Punctuation, which replaces typographic
 * punctuation and spaces by plain ASCII. The last test runs both after DecodeUtf8Lenient, in the
 * order a read line goes through them.
 */
#include "support/utf8_repair.h"

#include "qstring_printer.h"
#include "support/ansi.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Repair, Utf8ToLatin)
{
    struct Case {
        const char* name;
        QString in;
        QString expected;
    };
    // C1 controls are removed and č becomes c, but its capital Č, other letters, the no-break
    // space and € stay as they are.
    const Case cases[] = {
        {"latin-1 letters stay", QStringLiteral("café ñ"), QStringLiteral("café ñ")},
        {"no-break space stays", QStringLiteral("a\u00A0b"), QStringLiteral("a\u00A0b")},
        {"C1 controls removed", QStringLiteral("a\u0080\u0085b\u009F"), "ab"},
        {"c caron", QStringLiteral("Dubrovčani"), "Dubrovcani"},
        {"capital C caron stays", QStringLiteral("\u010C"), QStringLiteral("\u010C")},
        {"other letters stay", QStringLiteral("łódź €"), QStringLiteral("łódź €")},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToLatin(c.in), c.expected);
    }
}

TEST(Utf8Repair, Utf8Punctuation)
{
    struct Case {
        const char* name;
        QString in;
        QString expected;
    };
    // The replacement is a single pass: U+2017 becomes U+2030 and stays, though a U+2030 in the
    // input is removed. An em dash gains a space on each side while the horizontal bar does not;
    // each listed space becomes one space and the zero-width space disappears. U+1FFF, U+2040 and
    // € lie outside the replaced range and pass unchanged.
    const Case cases[] = {
        {"hyphens and en dash", QStringLiteral("a\u2010b\u2011c\u2012d\u2013e"), "a-b-c-d-e"},
        {"em dash", QStringLiteral("a\u2014b"), "a -- b"},
        {"horizontal bar", QStringLiteral("a\u2015b"), "a--b"},
        {"double vertical line", QStringLiteral("\u2016"), "|"},
        {"double low line becomes per mille and stays", QStringLiteral("\u2017"),
         QStringLiteral("\u2030")},
        {"single quotes", QStringLiteral("\u2018a\u2019\u201A\u201B"), "'a'''"},
        {"double quotes", QStringLiteral("\u201Cx\u201D\u201E\u201F"), "\"x\"\"\""},
        {"bullet", QStringLiteral("\u2022item"), " . item"},
        {"ellipsis", QStringLiteral("wait\u2026"), "wait..."},
        {"angle quotes", QStringLiteral("\u2039x\u203A"), "<x>"},
        {"all of a line", QStringLiteral("\u201Chi\u201D \u2014 ok\u2026"), "\"hi\"  --  ok..."},
        {"unlisted punctuation removed, the rest still converted",
         QStringLiteral("\u2030 x \u2014 y"), " x  --  y"},
        {"spaces of the block become one space each",
         QStringLiteral("a\u2009b\u2002\u2003c\u2028d\u2029e\u202Ff"), "a b  c d e f"},
        {"zero-width space removed", QStringLiteral("ab\u200Bcd"), "abcd"},
        {"outside the block", QStringLiteral("\u1FFF\u2040\u20AC"),
         QStringLiteral("\u1FFF\u2040\u20AC")},
        {"nothing to do", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Punctuation(c.in), c.expected);
        // The in-place form must give the same result as the copying one.
        QString inPlace = c.in;
        Utf8PunctuationInPlace(inPlace);
        EXPECT_EQ(inPlace, c.expected);
    }
}

TEST(Utf8Repair, BytesOfAUtf8Line)
{
    // What a line read as UTF-8 becomes: decoding, then both repairs.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    // Bytes that form no valid UTF-8 sequence are read one by one as ANSI characters: C3 before O
    // gives Ã, and a sequence cut off at the line's end gives one character for each of its two
    // bytes.
    const Case cases[] = {
        {"e acute", "\xC3\xA9", QStringLiteral("é")},
        {"no-break space", "\xC2\xA0", QStringLiteral("\u00A0")},
        {"U+0085",
         "a\xC2\x85"
         "b",
         "ab"},
        {"c caron", "\xC4\x8D", "c"},
        {"other pairs led by 196", "\xC4\x81", QStringLiteral("\u0101")},
        {"ANSI capital A tilde before O", "\xC3O", QStringLiteral("ÃO")},
        {"quotes, dash, ellipsis", "\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x80\x94 ok\xE2\x80\xA6",
         "\"hi\"  --  ok..."},
        {"line ending in two bytes of a sequence", "end\xE2\x80", QStringLiteral("endâ€")},
        {"euro sign stays a character", "5 \xE2\x82\xAC", QStringLiteral("5 €")},
        {"l stroke stays a letter",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         QStringLiteral("łódź")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString line = DecodeUtf8Lenient(c.bytes);
        Utf8ToLatinInPlace(line);
        Utf8PunctuationInPlace(line);
        EXPECT_EQ(line, c.expected);
    }
}

} // namespace
