#include "input/markup.h"

#include "engine/comment_markers.h"
#include "extraction_harness.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "support/ansi.h"
#include "support/utf8_repair.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace {

// --- entities ---

TEST(Entities, ReplaceCharacterEntities)
{
    struct Case {
        const char* name;
        QString in;
        QString expected;
    };
    const Case cases[] = {
        {"letter", "caf&eacute;", QStringLiteral("café")},
        {"capital", "&Eacute;t&eacute;", QStringLiteral("Été")},
        {"other letter case is no entity", "&EACUTE;", "&EACUTE;"},
        {"a replacement is not looked at again", "&amp;lt;", "&lt;"},
        {"lone ampersand before an entity", "Tom & Jerry caf&eacute;",
         QStringLiteral("Tom & Jerry café")},
        {"unknown entity before a known one", "&mdash;&copy;", QStringLiteral("&mdash;©")},
        {"ampersand right before an entity", "&&amp;", "&&"},
        {"quotation marks", "&quot;x&quot;", "\"x\""},
        {"typographic double quotes become apostrophes", "&ldquo;hi&rdquo; &#8220;ho&#8221;",
         "'hi' 'ho'"},
        {"single quotes", "&lsquo;x&rsquo;", "'x'"},
        {"spaces", "a&nbsp;b&#160;c", "a b c"},
        {"dashes", "a&#8212;b&#8211;c", QStringLiteral("a\u2014b-c")},
        {"no semicolon stops the search", "a & b &eacute", "a & b &eacute"},
        {"semicolon before the ampersand", "x; &amp y", "x; &amp y"},
        {"other numeric references stay", "it&#8217;s", "it&#8217;s"},
        {"every entry of the table",
         "&AElig;&Aacute;&Acirc;&Agrave;&Aring;&Atilde;&Auml;&Ccedil;&ETH;&Eacute;&Ecirc;"
         "&Egrave;&Euml;&Iacute;&Icirc;&Igrave;&Iuml;&Ntilde;&Oacute;&Ocirc;&Ograve;&Oslash;"
         "&Otilde;&Ouml;&THORN;&Uacute;&Ucirc;&Ugrave;&Uuml;&Yacute;",
         QStringLiteral("ÆÁÂÀÅÃÄÇÐÉÊÈËÍÎÌÏÑÓÔÒØÕÖÞÚÛÙÜÝ")},
        {"every small letter of the table",
         "&aacute;&acirc;&aelig;&agrave;&aring;&atilde;&auml;&ccedil;&eacute;&ecirc;&egrave;"
         "&eth;&euml;&iacute;&icirc;&igrave;&iuml;&ntilde;&oacute;&ocirc;&ograve;&oslash;"
         "&otilde;&ouml;&szlig;&thorn;&uacute;&ucirc;&ugrave;&uuml;&yacute;&yuml;&copy;",
         QStringLiteral("áâæàåãäçéêèðëíîìïñóôòøõößþúûùüýÿ©")},
        {"nothing to replace", "plain text", "plain text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceCharacterEntities(c.in), c.expected);
    }
}

TEST(Entities, EntityLength)
{
    struct Case {
        QString s;
        int expected;
    };
    const Case cases[] = {
        {"&lt;b&gt; ", 4},
        {"&eacute; ", 8},
        {"&#8217;s ", 1},
        {"&#1 ", 1},
        {"&#1", 0}, // shorter than four
        {"& b; ", 0},
        {"&b c; ", 0},
        {"&1x; ", 0},
        {"&#x; ", 1},
        {QStringLiteral("&é; "), 3},
        {QStringLiteral("&\u03b1; "), 3}, // a letter beyond Latin-1
        {QStringLiteral("&\u00d7; "), 0}, // the multiplication sign is no letter
        {QStringLiteral("&\u2014; "), 0},
        {"&abc", 0},
        {"abc; ", 0},
        {"&abcdefghijklmnopqr; ", 20},
        {"&abcdefghijklmnopqrs; ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.toStdString());
        EXPECT_EQ(EntityLength(c.s), c.expected);
    }
}

TEST(Entities, SkipWhileIn)
{
    struct Case {
        QString s;
        qint32 start;
        QString set;
        qint32 expected;
    };
    const Case cases[] = {
        {"", 1, "a", 0},
        {"abc", 1, "", 1},
        {"aab", 1, "a", 3},
        {"aaa", 1, "a", 4},
        {"xaa", 2, "a", 4},
        {"abc", 0, "a", 2},
        {QStringLiteral("8217;sŒ!"), 1, NumericReferenceChars().toString(), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.toStdString());
        EXPECT_EQ(SkipWhileIn(c.s, c.start, c.set), c.expected);
    }
    EXPECT_EQ(NumericReferenceChars().size(), 119 + 11);
}

TEST(Entities, SkipNumericReferenceCharsPassesWhatSkipWhileInPasses)
{
    for (const QString& s :
         {QStringLiteral("&#8217;sŠŒŸšœ!x"), QStringLiteral("&#x;Ā"), QStringLiteral("&#"),
          QStringLiteral("&#ß×"), QStringLiteral("&#ab cd")}) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(SkipNumericReferenceChars(s, 2), SkipWhileIn(s, 3, NumericReferenceChars()) - 1);
    }
    // A line of numeric reference beginnings, each passed on its own.
    QString line;
    while (line.size() < 2000000)
        line += QStringLiteral("&#");
    ExtractionHarness h;
    h.t.settings.AllowWordsWithNumerals = 1;
    h.prepare(QStringLiteral("HTML"), true);
    h.feed(line + QStringLiteral("&#1; word"));
    EXPECT_EQ(h.words(), QStringLiteral("word"));
}

// --- marker sets ---

TEST(MarkerSets, Tables)
{
    struct Case {
        const char* kind;
        QStringList starts;
        QStringList ends;
    };
    const Case cases[] = {
        {"XML", {"<?xml", "<!--", "<"}, {"?>", "-->", ">"}},
        {"HTML",
         {"&", "<script", "<style", "<noscript", "<!--", "<"},
         {";", "/script>", "/style>", "/noscript>", "-->", ">"}},
        {"PHP",
         {"&", "<script", "<style", "<noscript", "<!--", "<?php", "<", "/*", "//"},
         {";", "/script>", "/style>", "/noscript>", "-->", "php", ">", "*/", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const WordScanner::Regions regions = regionsOfKind(QString::fromUtf8(c.kind));
        ASSERT_EQ(regions.count, c.starts.size());
        for (int i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(regions.starts[i], c.starts[i]);
            EXPECT_EQ(regions.ends[i], c.ends[i]);
        }
        // Pairs beyond the set are not in use.
        EXPECT_TRUE(regions.starts[9].isEmpty());
        EXPECT_FALSE(regions.characterEntities);
    }
}

TEST(MarkerSets, ValuesOfTheInputLayer)
{
    for (const char* kind : {"C", "clipboard", "", "xml"})
        EXPECT_FALSE(MarkupCommentMarkers(QString::fromUtf8(kind)).has_value()) << kind;
    EXPECT_TRUE(IsXmlMarkerSet(MarkupCommentMarkers(u"XML")->start[0]));
    EXPECT_FALSE(IsXmlMarkerSet(MarkupCommentMarkers(u"HTML")->start[0]));
    EXPECT_FALSE(IsXmlMarkerSet(u"<?XML"));

    // Plain text without comment markers: no pairs at all, and the first two empty.
    Settings settings;
    settings.AllowCommentMarkers = 0;
    const MarkupOfFile none = MarkupForExtension(settings, QStringLiteral("txt"));
    EXPECT_EQ(none.markers.count, 0);
    EXPECT_FALSE(none.characterEntities);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(none.markers.start[i].isEmpty() && none.markers.end[i].isEmpty());
    const MarkupOfFile xml = MarkupForExtension(settings, QStringLiteral("xml"));
    EXPECT_EQ(xml.markers.count, 3);
    EXPECT_TRUE(xml.characterEntities);
}

TEST(MarkerSets, KindFromExtension)
{
    struct Case {
        const char* extension;
        int markers;
        QString firstStart;
        bool entities;
    };
    const Case cases[] = {
        {"php", 9, "&", true},   {"xml", 3, "<?xml", true}, {"htm", 6, "&", true},
        {"html", 6, "&", true},  {"shtml", 6, "&", true},   {"xhtml", 6, "&", true},
        {"txt", 2, "/*", false}, {"docx", 2, "/*", false},  {"", 2, "/*", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const Settings settings;
        const WordScanner::Regions regions = regionsForExtension(settings, c.extension);
        EXPECT_EQ(regions.count, c.markers);
        EXPECT_EQ(regions.starts[0], c.firstStart);
        EXPECT_EQ(regions.characterEntities, c.entities);
    }

    // Plain text takes its comment pairs from the settings.
    Settings settings;
    settings.StartComment[0] = "#";
    settings.EndComment[0] = "";
    for (const WordScanner::Regions& regions :
         {regionsForExtension(settings, "txt"), plainTextRegions(settings)}) {
        EXPECT_EQ(regions.count, 2);
        EXPECT_EQ(regions.starts[0], "#");
        EXPECT_EQ(regions.starts[1], "//");
        EXPECT_FALSE(regions.characterEntities);
    }
    settings.AllowCommentMarkers = 0;
    EXPECT_EQ(regionsForExtension(settings, "txt").count, 0);
    EXPECT_EQ(plainTextRegions(settings).count, 0);
}

// --- markup regions during extraction ---

struct MarkupCase {
    const char* name;
    const char* kind;
    QStringList lines;
    QString expected;
};

void runMarkupCases(const MarkupCase* begin, const MarkupCase* end)
{
    for (const MarkupCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        ExtractionHarness h;
        h.prepare(c->kind, true);
        h.feed(c->lines);
        EXPECT_EQ(h.words(), c->expected);
    }
}

TEST(MarkupRegions, Html)
{
    const MarkupCase cases[] = {
        {"tags and an entity", "HTML", {"<p>Caf&eacute; au lait</p>"}, QStringLiteral("café lait")},
        {"attributes are never counted",
         "HTML",
         {"<a href=\"page.html\" title=\"Hidden title\">shown</a>"},
         "shown"},
        {"tag across lines", "HTML", {"<a", "href='hidden'>text"}, "text"},
        {"script across lines",
         "HTML",
         {"before <script type='x'>", "var hidden = 1;", "</script> after"},
         "after before"},
        {"style", "HTML", {"<style>p { color: red }</style>words"}, "words"},
        {"noscript", "HTML", {"<noscript>enable scripts</noscript>thanks"}, "thanks"},
        {"comment across lines", "HTML", {"one <!-- two", "three --> four"}, "four one"},
        {"unknown entities skipped", "HTML", {"&lt;b&gt; bold&hellip;text"}, "bold text"},
        {"numeric reference takes letters with it",
         "HTML",
         {"farmer&#8217;s cider"},
         "cider farmer"},
        {"lone ampersand, then an entity",
         "HTML",
         {"Tom & Jerry caf&eacute;"},
         QStringLiteral("café jerry tom")},
        {"ampersand entity is text", "HTML", {"salt &amp; pepper"}, "pepper salt"},
        {"lone less-than hides until the next greater-than",
         "HTML",
         {"if a < b then", "hidden > shown"},
         "shown"},
        {"CDATA opener is an ordinary tag", "HTML", {"<![CDATA[hidden]]> shown"}, "shown"},
        {"numeric reference inside an open comment keeps it open",
         "HTML",
         {"<!-- comment", "&#169; still comment -->", "after"},
         "after"},
        {"numeric reference inside an open tag",
         "HTML",
         {"<img", "&#169;alt='x'>", "after"},
         "after"},
        {"double hyphen of a comment is kept", "HTML", {"a<!--hidden-->b visible"}, "visible"},
    };
    runMarkupCases(std::begin(cases), std::end(cases));
}

TEST(MarkupRegions, XmlAndPhp)
{
    const MarkupCase cases[] = {
        {"CDATA content is text", "XML", {"<![CDATA[some text]]>"}, "some text"},
        {"tags inside CDATA are still skipped",
         "XML",
         {"<![cdata[bold <b>text</b> here]]>"},
         "bold here text"},
        {"CDATA across lines", "XML", {"<r><![CDATA[", "inner words", "]]></r>"}, "inner words"},
        {"comment", "XML", {"<!-- note --> kept"}, "kept"},
        {"declaration", "XML", {"<?xml version='1.0'?><root>apple</root>"}, "apple"},
        {"no entity pair in XML", "XML", {"&lt;after leaf&gt;"}, "after leaf"},
        {"php code is text, its comments are not",
         "PHP",
         {"<?php echo 'Hello world'; // greeting ?>"},
         "echo hello world"},
        {"php block comment", "PHP", {"<?php /* one", "two */ three ?>"}, "three"},
        {"php inside html",
         "PHP",
         {"<p>Open since <?php echo 1987; ?> beside</p>"},
         "beside echo open since"},
        {"CDATA opener in PHP is a tag", "PHP", {"<![CDATA[hidden]]> shown"}, "shown"},
    };
    runMarkupCases(std::begin(cases), std::end(cases));
}

TEST(MarkupRegions, FindAndSkipStepByStep)
{
    // Positions count from 0.
    const auto withEntities = [](WordScanner::Regions regions) {
        regions.characterEntities = true;
        return regions;
    };
    WordScanner scanner;
    scanner.setRegions(withEntities(regionsOfKind(u"XML")));
    qsizetype pos = 3;
    EXPECT_EQ(scanner.regionStartAt(u"ab <![CDATA[x]]> ", pos), kCdataCode);
    scanner.setOpenRegion(kCdataCode);
    scanner.skipRegion(u"ab <![CDATA[x]]> ", pos, true);
    EXPECT_EQ(scanner.openRegion(), -1);
    EXPECT_EQ(pos, 12);

    scanner.setRegions(withEntities(regionsOfKind(u"HTML")));
    pos = 2;
    EXPECT_EQ(scanner.regionStartAt(u"a &#8217;s <b> ", pos), 0);
    scanner.setOpenRegion(0);
    scanner.skipRegion(u"a &#8217;s <b> ", pos, true);
    EXPECT_EQ(pos, 10); // past "&#8217;s"
    EXPECT_EQ(scanner.regionStartAt(u"a & b ", 2), -1);
    // Markers are compared without regard to letter case.
    pos = 2;
    EXPECT_EQ(scanner.regionStartAt(u"x <SCRIPT>y</Script> ", pos), 1);
    scanner.setOpenRegion(1);
    scanner.skipRegion(u"x <SCRIPT>y</Script> ", pos, true);
    EXPECT_EQ(pos, 20);
    pos = 2;
    EXPECT_EQ(scanner.regionStartAt(u"x </b> ", pos), 5);
    scanner.setOpenRegion(5);
    scanner.skipRegion(u"x </b> ", pos, true);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(scanner.openRegion(), -1);
}

// --- the head of an HTML file ---

struct HeadCase {
    const char* name;
    QByteArray file;
    QByteArray returned;
    bool utf8;
    QList<QByteArray> linesAfter;
};

// A head passed over in pieces of at most limit bytes, as the counting loop reads it: the rest
// of the line where the body begins, whether UTF-8 was declared by then (the whole of that
// line read), and the lines after it.
void skipInPieces(const QByteArray& file, qsizetype limit, QByteArray& rest, bool& utf8,
                  QList<QByteArray>& after)
{
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    LineReader reader(device, 5);
    CutChars cuts{};
    cuts[' '] = true;
    LinePieceReader pieces(reader, limit, cuts);
    HtmlHeadSkip head;
    enum { Head, RestOfLine, After } phase = Head;
    QByteArray line;
    QByteArrayView piece;
    bool lineEnds = true;
    while (pieces.next(piece, lineEnds)) {
        if (phase == After) {
            line += piece;
            if (lineEnds) {
                after << line;
                line.clear();
            }
            continue;
        }
        const qsizetype bodyStart = head.feed(piece, lineEnds);
        if (phase == RestOfLine)
            rest += piece;
        else if (bodyStart >= 0)
            rest = piece.sliced(bodyStart).toByteArray();
        if (bodyStart >= 0 || phase == RestOfLine)
            phase = lineEnds ? After : RestOfLine;
    }
    utf8 = head.utf8();
}

TEST(HtmlHead, SkipHtmlHead)
{
    const HeadCase cases[] = {
        {"head ends on a later line",
         "<!DOCTYPE html>\n<head>\n<title>t</title>\n</head><body>x\nrest",
         "<body>x",
         false,
         {"rest"}},
        {"CR LF lines",
         "<!DOCTYPE html>\r\n<head>\r\n</HEAD>after\r\nrest\r\n",
         "after",
         false,
         {"rest"}},
        {"CR lines", "<!DOCTYPE html>\r<head>\r</head>\rrest", "", false, {"rest"}},
        {"charset", "<!DOCTYPE html>\n<meta charset=utf-8>\n</head>b", "b", true, {}},
        {"charset in quotes", "<!DOCTYPE html>\n<meta Charset=\"UTF-8\">\n</head>b", "b", true, {}},
        {"charset in the http-equiv form",
         "<!doctype html><head><meta content=\"text/html; charset=UTF-8\"/></head>",
         "",
         true,
         {}},
        {"other charset", "<!DOCTYPE html>\n<meta charset=iso-8859-1>\n</head>b", "b", false, {}},
        {"head ends in the first line",
         "<!DOCTYPE html><head></head>body text\nnext",
         "body text",
         false,
         {"next"}},
        {"no end of head, an element of the body",
         "<!DOCTYPE html>\n<p>words\nmore words\n",
         "<p>words",
         false,
         {"more words"}},
        {"only a head", "<!DOCTYPE html>\n<title>t</title>\n<meta charset=utf-8>\n", "", true, {}},
        // Where </head> is left out, the head ends where an HTML5 parser ends it.
        {"body start tag",
         "<!DOCTYPE html><title>T</title>\n<BODY class=x>Hello\nrest",
         "<BODY class=x>Hello",
         false,
         {"rest"}},
        {"text after the head's elements",
         "<!doctype html>\n<meta charset=utf-8>  Hello\nrest",
         "Hello",
         true,
         {"rest"}},
        {"an element no head holds",
         "<!DOCTYPE html><html><head><link rel=a><div>x</div>",
         "<div>x</div>",
         false,
         {}},
        {"end tags of the body and the page",
         "<!DOCTYPE html><title>t</title></body>x",
         "</body>x",
         false,
         {}},
        {"comments, document type and quoted attributes hold no end",
         "<!DOCTYPE html><!-- <p>\n --><meta content=\"a>b<p>\"\n name='x>'><p>y",
         "<p>y",
         false,
         {}},
        {"title, script and style are text up to their end tags",
         "<!DOCTYPE html><title>a <b> c</TITLE ><script>if (a<b) x();\n</scripts></script>"
         "<style>p>i{}</style ><i>z",
         "<i>z",
         false,
         {}},
        {"end tag of the head with a space",
         "<!DOCTYPE html><head><title>t</title></head >body",
         "body",
         false,
         {}},
        {"white space alone ends nothing", "<!DOCTYPE html>\n  \t\n</head>b", "b", false, {}},
        {"a written end tag comes first, even in a script",
         "<!DOCTYPE html><script>w('</head>')</script><p>x",
         "')</script><p>x",
         false,
         {}},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer device;
        device.setData(c.file);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        LineReader reader(device);
        QByteArray first;
        ASSERT_TRUE(reader.readLine(first));
        EXPECT_TRUE(IsHtmlDoctypeLine(first));
        bool utf8 = false;
        EXPECT_EQ(SkipHtmlHead(first, reader, utf8), c.returned);
        EXPECT_EQ(utf8, c.utf8);
        QList<QByteArray> after;
        QByteArray line;
        while (reader.readLine(line))
            after << line;
        EXPECT_EQ(after, c.linesAfter);
        // In pieces, never a line whole, the same.
        for (const qsizetype limit : {1, 3, 8, 20}) {
            SCOPED_TRACE(limit);
            QByteArray rest;
            bool pieceUtf8 = false;
            QList<QByteArray> pieceAfter;
            skipInPieces(c.file, limit, rest, pieceUtf8, pieceAfter);
            EXPECT_EQ(rest, c.returned);
            EXPECT_EQ(pieceUtf8, c.utf8);
            EXPECT_EQ(pieceAfter, c.linesAfter);
        }
    }
    for (const char* line : {"<html>", "<!DOCTYPE svg>", "doctype html"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(IsHtmlDoctypeLine(line));
    }
}

// --- whole files ---

// Reads a file the way the counting loop does: line by line, the HTML head passed over, UTF-8
// or ANSI decoding, lower case, one space appended.
QString countFile(const QString& name, bool utf8, bool* utf8After = nullptr)
{
    QFile file(QStringLiteral(KVT_FIXTURES_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString extension = name.section(u'.', -1).toLower();
    ExtractionHarness h;
    h.startText(regionsForExtension(h.t.settings, extension));
    LineReader reader(file);
    QByteArray raw;
    bool headChecked = false;
    while (reader.readLine(raw)) {
        if (extension.contains(u"htm") && !headChecked && IsHtmlDoctypeLine(raw)) {
            raw = SkipHtmlHead(raw, reader, utf8);
            headChecked = true;
        }
        if (raw.isEmpty())
            continue;
        QString line =
            utf8 ? Utf8Punctuation(Utf8ToLatin(DecodeUtf8Lenient(raw))) : DecodeAnsi(raw);
        h.feed(line);
    }
    if (utf8After)
        *utf8After = utf8;
    return u' ' + h.words() + u' ';
}

void expectWords(const QString& words, const QStringList& present, const QStringList& absent)
{
    for (const QString& w : present)
        EXPECT_TRUE(words.contains(u' ' + w + u' ') || words.contains(u' ' + w + u':'))
            << "missing " << w.toStdString();
    for (const QString& w : absent)
        EXPECT_FALSE(words.contains(u' ' + w + u' ') || words.contains(u' ' + w + u':'))
            << "unexpected " << w.toStdString();
}

TEST(MarkupFiles, Php)
{
    const QString words = countFile("orchard.php", false);
    expectWords(words,
                {"orchard", "price", "autumn", "heading", "fresh", "quince", "medlar", "russet",
                 "echo", QStringLiteral("crème"), QStringLiteral("fraîche"), "delicious", "buyers",
                 "farmer", "cider", "beside"},
                {"walnut", "hazelnut", "chestnut", "almond", "pecan", "stylesheet", "border",
                 "padding", "basket", "script", "tractor", "harrow", "hidden", "mdash", "quot",
                 "html", "lang", "title"});
}

TEST(MarkupFiles, XmlWithCdata)
{
    const QString words = countFile("orchard_cdata.xml", true);
    expectWords(words, {"bramley", "seedling", "picked", "october",
                        "stored",  "straw",    "prune",  "mulch",
                        "after",   "leaf",     "fall",   QStringLiteral("doyenné"),
                        "comice",  "grafted",  "quince", "rootstock",
                        "ripens",  "indoors",  "stove",  QStringLiteral("crêperie"),
                        "market",  "sweet"},
                {"blackbird", "thrush", "starling", "wasp", "hornet", "orchard", "xmlns", "autumn",
                 "apple", "pear", "variety", "remarks", "care", "cdata", "amp"});
}

TEST(MarkupFiles, XhtmlHeadSwitchesToUtf8)
{
    bool utf8 = false;
    const QString words = countFile("id_pr01.html", false, &utf8);
    EXPECT_TRUE(utf8);
    expectWords(words, {"kata", "pengantar", "daftar", "isi", "sangkalan"},
                {"stylesheet", "generator", "xhtml", "navheader", "href"});
}

} // namespace
