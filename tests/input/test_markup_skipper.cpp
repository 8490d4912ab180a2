#include "input/markup_skipper.h"

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/line_decoding.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "qstring_printer.h"
#include "settings/settings.h"
#include "support/ansi.h"
#include "support/utf8_repair.h"
#include "support/word_normalization.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

#include <algorithm>
#include <random>

namespace {

// How a file is read: its kind, encoding and the word rules that bear on markup.
struct Reading {
    const char* extension = "html";
    bool utf8 = false;
    bool caseSignificant = false;
    bool hyphens = false;
    qsizetype pieceLimit = 0; // lines longer than this come in pieces; 0: never
};

// One scan of a text: the scanner, its table and what it found.
struct Scan {
    WordScanner scanner;
    WordTable table;
    CountingFeedback feedback;
    QString line;

    explicit Scan(const Reading& r)
    {
        Settings settings;
        settings.CaseSignificant = r.caseSignificant;
        settings.AllowWordsWithHyphens = r.hyphens;
        settings.AllowWordsWithNumerals = true;
        scanner.setRules(WordRules::forCounting(settings, QString(), {}, true));
        scanner.setRegions(regionsForExtension(settings, QString::fromLatin1(r.extension)));
        scanner.startText();
    }

    void decode(QByteArrayView bytes, const Reading& r)
    {
        line.reserve(bytes.size() + 16);
        if (r.utf8 && !IsAsciiLine(bytes)) {
            DecodeUtf8LenientInto(bytes, line);
            Utf8ToLatinInPlace(line);
            Utf8PunctuationInPlace(line);
            if (!r.caseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(bytes, line, !r.caseSignificant);
        }
    }

    // The whole line (or piece) with the regions of the file.
    void whole(QByteArrayView raw, const Reading& r, bool lineEnds)
    {
        decode(raw, r);
        if (lineEnds)
            line += u' ';
        scanner.scanLine(line, table, feedback, !lineEnds);
    }

    QString words() const
    {
        QStringList list;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            list << table.word(i).toString() + u':' + QString::number(table.frequency(i));
        list.sort();
        return list.join(u' ');
    }
};

// What the file loop does with a line through the skip; false when the skip declined it.
bool skipped(Scan& s, const MarkupSkipper& skipper, QByteArrayView raw, const Reading& r,
             bool lineEnds)
{
    int open = s.scanner.openRegion();
    QByteArray visible;
    if (!skipper.visibleText(raw, r.utf8, lineEnds, open, visible)) {
        s.whole(raw, r, lineEnds);
        return false;
    }
    s.decode(visible, r);
    s.line += u' ';
    s.scanner.setOpenRegion(-1);
    s.scanner.scanLine(s.line, s.table, s.feedback);
    EXPECT_EQ(s.scanner.openRegion(), -1) << "a region in the visible text " << visible.data();
    s.scanner.setOpenRegion(open);
    return true;
}

// The lines (or pieces) of a text as the file loop reads them.
std::vector<std::pair<QByteArray, bool>> piecesOf(const QByteArray& text, const Reading& r,
                                                  const CutChars& cuts)
{
    QByteArray bytes = text;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    LineReader reader(device, 7);
    LinePieceReader pieces(reader, r.pieceLimit > 0 ? r.pieceLimit : 1 << 30, cuts);
    std::vector<std::pair<QByteArray, bool>> out;
    QByteArrayView piece;
    bool lineEnds = true;
    while (pieces.next(piece, lineEnds))
        out.emplace_back(piece.toByteArray(), lineEnds);
    return out;
}

// Scans text both ways, line by line, and checks that they agree on every line; returns how
// many lines the skip took.
int compareScans(const QByteArray& text, const Reading& r)
{
    Scan whole(r);
    Scan skipping(r);
    Settings settings;
    const MarkupOfFile markup = MarkupForExtension(settings, QString::fromLatin1(r.extension));
    EXPECT_TRUE(MarkupSkipper::handles(markup));
    const MarkupSkipper skipper(markup, r.caseSignificant);
    int taken = 0;
    for (const auto& [raw, lineEnds] : piecesOf(text, r, whole.scanner.cutChars())) {
        if (raw.isEmpty())
            continue;
        whole.whole(raw, r, lineEnds);
        taken += skipped(skipping, skipper, raw, r, lineEnds);
        EXPECT_EQ(skipping.scanner.openRegion(), whole.scanner.openRegion()) << raw.data();
        EXPECT_EQ(skipping.scanner.wordsMet(), whole.scanner.wordsMet()) << raw.data();
    }
    EXPECT_EQ(skipping.words(), whole.words()) << text.data();
    return taken;
}

TEST(MarkupSkipper, VisibleTextOfATypicalLine)
{
    Settings settings;
    const MarkupSkipper skipper(MarkupForExtension(settings, QStringLiteral("html")), false);
    int open = -1;
    QByteArray out;
    ASSERT_TRUE(skipper.visibleText("<p class=\"x\">Caf&eacute; &amp; <b>bar</b></p>", false, true,
                                    open, out));
    EXPECT_EQ(out, QByteArray(" Caf\xE9    bar  "));
    EXPECT_EQ(open, -1);
    ASSERT_TRUE(skipper.visibleText("Caf&eacute; <!-- a", true, true, open, out));
    EXPECT_EQ(out, QByteArray("Caf\xC3\xA9  "));
    EXPECT_EQ(open, 4); // the comment goes on
}

// Markup that a line end or a piece's cut divides, or that the decoded text reads otherwise
// than the bytes: both ways find the same words and leave the same region open.
TEST(MarkupSkipper, AgreesWithTheScanOfTheWholeLine)
{
    const char* const texts[] = {
        "<p>half<b>way</b> there</p>\n<a href=\"x?a=1&amp;b=2\" title='a<b'>link</a> text",
        "before <!-- a comment\nthat goes on -- and on\nto here --> after\n<!-- --->still\n-->out",
        "<!---->one <!-->two <!--->three--> four <!-- x ---> five --> six",
        "--start -- mid <b>--x</b> &amp;--y &#8211;-z a&#8211;b a-&#8211;b",
        "<script type=\"text/javascript\">\nvar s = \"<b>no words</b>\";\n</SCRIPT>after script",
        "<style>\nbody { color: red }\n</style >styled <noscript>hidden</noscript> shown",
        "caf&eacute; &Eacute;t&eacute; &AMP; &amp;lt; &amp;eacute; &lt; &mdash; &copy;right",
        "it&#8217;s &#39;quoted&#39; &#8217;&eacute;t&eacute; x &#65 &# y &#\n&#1;&#x27;done",
        "AT&T rocks; &and more; &x<b>;y &ab-cd; &a b; a&nbsp;b&#160;c &quot;q&quot;",
        "<scr\nipt> not a script <SCRIPT\n>var x</script> <scriptx>y</scriptx> z",
        "<?xml version=\"1.0\"?>\n<root><![CDATA[some <b>text</b>]]> more <![cdata[x]]></root>",
        "<?php echo 'hi'; /* a comment */ // to the end\n$a = 1; ?> text /* open\nstill */ out "
        "http://example.org/path a/b",
        "tab\there <b\t>x</b> &\tamp; unclosed <a href=\"",
        "\xE9t\xE9 <b title=\"\xE9\">caf\xE9</b> \xA0&nbsp; \x8B not a tag \x9B <i>x\xA0y</i>",
        "\xC3\xA9t\xC3\xA9 <b title=\"\xC3\xA9\">caf\xC3\xA9</b> \xE2\x80\xB9b\xE2\x80\xBA tag "
        "<i>x\xE2\x80\x93-y</i> \xE2\x80\x94 &#8211;\xE2\x80\x93 <!-- \xE2\x80\x93-> -->z",
        "<a title=\"\xE2\x80\xBA\">x</a> <scr\xC4\xB0pt>y</script> \x8B<b>z<!--\xC2\x85-->w",
        "words words <b>and</b> more words in a line that is long enough to be cut in pieces "
        "<!-- with a comment that runs across the cut and on --> and &eacute;tait &#8217;s end",
        "<!-- unclosed at the end of the file",
    };
    for (const char* text : texts) {
        for (int variant = 0; variant < 16; ++variant) {
            Reading r;
            r.utf8 = variant & 1;
            r.caseSignificant = variant & 2;
            r.hyphens = variant & 4;
            r.pieceLimit = (variant & 8) ? 12 : 0;
            for (const char* extension : {"html", "php", "xml"}) {
                r.extension = extension;
                SCOPED_TRACE(QStringLiteral("%1 %2 variant %3")
                                 .arg(QString::fromLatin1(text), QString::fromLatin1(extension))
                                 .arg(variant)
                                 .toStdString());
                compareScans(text, r);
            }
        }
    }
}

// Random markup from pieces that meet at every boundary: the two ways agree, and the skip
// takes most lines.
TEST(MarkupSkipper, AgreesOnRandomMarkup)
{
    const char* const tokens[] = {
        "<",
        ">",
        "<b>",
        "</b>",
        "<!--",
        "-->",
        "--",
        "-",
        "&",
        ";",
        "&amp;",
        "&eacute;",
        "&#8211;",
        "&#8217;",
        "&#",
        "&nbsp;",
        "#",
        "<script",
        "</script>",
        "/script>",
        "<style>",
        "</style>",
        "<noscript>",
        "<?php",
        "php",
        "?>",
        "/*",
        "*/",
        "//",
        "/",
        "<![CDATA[",
        "]]>",
        "<?xml",
        "\"",
        "'",
        "=",
        " ",
        "\t",
        "word",
        "Other",
        "x",
        "ab",
        "\xE9",
        "\xC3\xA9",
        "\xE2\x80\x93",
        "\xA0",
        "\x8B",
        "\xE2\x80\xB9",
        "\xC2\x85",
        "\n",
        "&lt;",
        "&Eacute;",
        "&aelig;",
        "&foo;",
        "<SCRIPT>",
        "</StYlE>",
        "\b",
        "\f",
        "&#8212;",
        "&QUOT;",
        "\xE2\x80\x94",
        "\xE2\x80\xBA",
        "\x9B",
        "\xC4\xB0",
        "---",
        "&ETH;",
        "<!",
        "!",
        "\xF0\x9F\x98\x80",
        "\x96",
    };
    std::mt19937 random(15);
    int lines = 0;
    int taken = 0;
    for (int text = 0; text < 3000; ++text) {
        QByteArray bytes;
        const int count = 1 + int(random() % 60);
        for (int k = 0; k < count; ++k)
            bytes += tokens[random() % std::size(tokens)];
        Reading r;
        r.utf8 = random() & 1;
        r.caseSignificant = random() & 1;
        r.hyphens = random() & 1;
        r.pieceLimit = (random() & 1) ? qsizetype(4 + random() % 20) : 0;
        const char* const extensions[] = {"html", "php", "xml"};
        r.extension = extensions[random() % 3];
        SCOPED_TRACE(bytes.toStdString());
        lines += int(bytes.count('\n')) + 1;
        taken += compareScans(bytes, r);
        if (HasFailure())
            return;
    }
    EXPECT_GT(taken, lines / 3);
}

} // namespace
