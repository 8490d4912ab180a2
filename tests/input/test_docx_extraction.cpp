#include "input/docx_extraction.h"

#include "file_helpers.h"
#include "input/line_reader.h"
#include "qstring_printer.h"
#include "scripted_prompter.h"
#include "zip_builder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text runs of a document.xml with the given body.
QStringList runsOf(const QByteArray& body)
{
    const QByteArray xml = DocumentXml(body);
    DocxRunReader reader(xml);
    QStringList runs;
    QString run;
    while (reader.next(run))
        runs.append(run);
    EXPECT_EQ(reader.position(), xml.size());
    return runs;
}

DocxText linesOf(const QStringList& runs)
{
    DocxLineBuilder builder;
    DocxText text;
    QString line;
    bool goesOn = false;
    const auto takeReady = [&] {
        while (builder.take(line, goesOn)) {
            EXPECT_FALSE(goesOn);
            text.lines.append(line);
        }
    };
    for (const QString& run : runs) {
        builder.add(run);
        takeReady();
    }
    builder.finish();
    takeReady();
    text.bytes = builder.textBytes();
    return text;
}

// The lines a file reader gives for runs once they are written as a text file: each run as
// UTF-8, CR LF after those that end with "." (trailing spaces aside). The lines a docx gives
// the scanner must be these, and the size the size label shows that of the file.
DocxText linesThroughAFile(const QStringList& runs)
{
    QByteArray bytes;
    for (const QString& run : runs) {
        bytes += run.toUtf8();
        qsizetype end = run.size();
        while (end > 0 && run[end - 1] == u' ')
            --end;
        if (end > 0 && run[end - 1] == u'.')
            bytes += "\r\n";
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer, 7); // a small block: line ends fall across blocks too
    DocxText text;
    QByteArray line;
    while (reader.readLine(line))
        text.lines.append(QString::fromUtf8(line));
    text.bytes = bytes.size();
    return text;
}

// The member word/document.xml of a docx inflated whole, through the document's reading.
QByteArray inflated(DocxDocument& document)
{
    QByteArray xml;
    char block[4096];
    for (qint64 n; (n = document.read(block, sizeof block)) > 0;)
        xml.append(block, n);
    return xml;
}

// The runs of an XML coming from its source in blocks of blockSize bytes at most.
QStringList runsInBlocks(const QByteArray& xml, qsizetype blockSize)
{
    qsizetype from = 0;
    DocxRunReader reader([&](char* into, qint64 room) {
        const qsizetype n = std::min({blockSize, qsizetype(room), xml.size() - from});
        std::memcpy(into, xml.constData() + from, size_t(n));
        from += n;
        return qint64(n);
    });
    QStringList runs;
    for (QString run; reader.next(run);)
        runs.append(run);
    EXPECT_EQ(reader.position(), xml.size());
    EXPECT_EQ(from, xml.size());
    return runs;
}

class DocxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(DocxTest, RecognisedByContent)
{
    ASSERT_TRUE(WriteDocx(path("report.docx"), "<w:p/>"));
    ASSERT_TRUE(WriteDocx(path("REPORT.DOCX"), "<w:p/>"));
    ASSERT_TRUE(WriteDocx(path("report.zip"), "<w:p/>"));
    ASSERT_TRUE(WriteBytes(path("letter.docx"), "Dear reader, this is plain text.\r\n"));
    ASSERT_TRUE(WriteBytes(path("short.docx"), QByteArray("PK\x03\x04shortzip", 12)));
    ASSERT_TRUE(QDir().mkdir(path("folder.docx")));
    struct Case {
        const char* name;
        int signature;
        bool docx;
    };
    const Case cases[] = {
        // A renamed document is one all the same; a broken zip named docx is taken as one,
        // and its reader says what is wrong with it.
        {"report.docx", 1, true},   {"REPORT.DOCX", 1, true}, {"report.zip", 1, true},
        {"letter.docx", 0, false},  {"short.docx", -2, true}, {"missing.docx", -1, false},
        {"folder.docx", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckZipSignature(path(QString::fromUtf8(c.name))), c.signature);
        EXPECT_EQ(IsDocxFile(path(QString::fromUtf8(c.name))), c.docx);
    }
    EXPECT_TRUE(IsDocxFile(FixturePath("id_apa_lo.docx")));
}

TEST(DocxRuns, OneRunAtATime)
{
    struct Case {
        const char* name;
        QByteArray body;
        QStringList expected;
    };
    const Case cases[] = {
        {"paragraph ends and preserved space",
         "<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t xml:space=\"preserve\"> world</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>Next.</w:t></w:r></w:p>",
         {"Hello", " world ", "Next."}},
        {"spaces only",
         "<w:p><w:r><w:t xml:space=\"preserve\">   </w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>",
         {" ", "x"}},
        {"tab, carriage return, breaks with and without attributes",
         "<w:p><w:r><w:t>Captain</w:t><w:tab/><w:t>Morgan</w:t><w:cr/><w:t>sails</w:t>"
         "<w:br w:type=\"page\"/><w:t>far</w:t><w:br/><w:t>away</w:t></w:r></w:p>",
         {"Captain ", "Morgan ", "sails ", "far ", "away"}},
        {"table elements open no run",
         "<w:tbl><w:tblPr/><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc>"
         "<w:tc><w:p><w:r><w:t>two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
         {"cell ", "two"}},
        {"escapes in one pass",
         "<w:p><w:r><w:t>R&amp;amp;D &amp;lt; &lt;b&gt; &quot;q&quot; it&apos;s caf&#233; "
         "&#xE9;t&#xe9; &#8364; &bogus; &#0; & </w:t></w:r></w:p>",
         {"R&amp;D &lt; <b> \"q\" it's caf\u00e9 \u00e9t\u00e9 \u20ac &bogus; &#0; & "}},
        {"UTF-8 letters and punctuation",
         "<w:p><w:r><w:t>\xCE\xBC\xCE\xAE\xCE\xBB\xCE\xBF \xD1\x8F\xD0\xB1 \xC4\x8D\xC5\x82 "
         "a\xE2\x80\x94"
         "b \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99</w:t></w:r></w:p>",
         {"\u03bc\u03ae\u03bb\u03bf \u044f\u0431 c\u0142 a -- b \"q\" 's'"}},
        {"empty and self-closing runs",
         "<w:p><w:r><w:t></w:t><w:t xml:space=\"preserve\"/><w:t>x</w:t></w:r></w:p>",
         {" ", "x"}},
        {"no text run at all", "<w:p><w:pPr/></w:p>", {}},
        {"no separator before the end of the document",
         "<w:p><w:r><w:t>last</w:t></w:r></w:p>",
         {"last"}},
        // XML no word processor writes: what the reader makes of it stays the same.
        {"a closer before the next opener ends the text",
         "<w:p><w:r><w:t>one</w:t></w:p><w:t>two</w:t></w:t><w:t>three</w:t></w:r></w:p>",
         {"one ", "two"}},
        {"an opener whose first > is a closer's is passed over",
         "<w:p><w:r><w:t a</w:t><w:t>kept</w:t></w:r></w:p>",
         {"kept"}},
        {"an opener inside a run is part of its text",
         "<w:p><w:r><w:t>a<w:t>b</w:t><w:t>c</w:t></w:r></w:p>",
         {"a<w:t>b", "c"}},
        {"a run without a closer is not read",
         "<w:p><w:r><w:t>first</w:t><w:br/><w:t>open",
         {"first "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runsOf(c.body), c.expected);
        // The XML as it is inflated, in blocks that cut tags, escapes and letters anywhere.
        for (qsizetype blockSize : {1, 2, 3, 5, 7, 64}) {
            SCOPED_TRACE(blockSize);
            EXPECT_EQ(runsInBlocks(DocumentXml(c.body), blockSize), c.expected);
        }
    }
}

TEST(DocxRuns, EscapesAreLookedForAsFarAsTheLongestNameOnly)
{
    // The ";" of an escape is looked for no further than its longest name: a reference of ten
    // characters is decoded, one of eleven is not.
    EXPECT_EQ(DecodeXmlEscapes(u"&#000000065;&#0000000065;"), QStringLiteral("A&#0000000065;"));
    EXPECT_EQ(DecodeXmlEscapes(u"&;&#;&x;a&amp"), QStringLiteral("&;&#;&x;a&amp"));
    // A run of a million characters of "&" and escape beginnings without ";" (each once, then
    // with a ";" at the end) is read in one pass: searching to the end of the run for every
    // "&" took hours.
    for (const char16_t* piece : {u"&", u"&a", u"&#", u"&amp", u"&#x"}) {
        SCOPED_TRACE(QString::fromUtf16(piece).toStdString());
        QString run;
        while (run.size() < 1000000)
            run += QStringView(piece);
        EXPECT_EQ(DecodeXmlEscapes(run), run);
        run += QStringLiteral("&lt;;");
        EXPECT_EQ(DecodeXmlEscapes(run), run.chopped(5) + QStringLiteral("<;"));
    }
}

TEST(DocxLines, TheLinesAndSizesOfTheTextWrittenAsAFile)
{
    struct Case {
        const char* name;
        QStringList runs;
        QStringList lines;
    };
    const Case cases[] = {
        {"breaks after periods, trailing spaces aside",
         {"Hello", " world ", "Next. ", "caf\u00e9.", "end"},
         {"Hello world Next. ", "caf\u00e9.", "end"}},
        {"no runs", {}, {}},
        {"one empty-looking run", {" "}, {" "}},
        {"the text ends with a period", {"One.", "Two."}, {"One.", "Two."}},
        {"a period inside a run ends no line", {"a. b", "c"}, {"a. bc"}},
        {"line ends inside runs",
         {"one\rtwo\nthree\r\nfour", "\n", "five.\r", "\nsix"},
         {"one", "two", "three", "four", "five.", "six"}},
        {"a CR at a run's end and an LF at the next one's start are one line end",
         {"left\r", "\nright"},
         {"left", "right"}},
        {"empty lines", {"a.", ".", "\r\r\n\n", "b"}, {"a.", ".", "", "", "", "b"}},
        {"letters of two and three bytes, and a pair of surrogates",
         {"\u00e9\u20ac", "\U0001F34E.", "\u0101"},
         {"\u00e9\u20ac\U0001F34E.", "\u0101"}},
        {"a lone surrogate has no UTF-8 form",
         {QString(QChar(0xD83C)) + "x", QString(QChar(0xDF4E)) + "."},
         {"?x?."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocxText text = linesOf(c.runs);
        EXPECT_EQ(text.lines, c.lines);
        const DocxText file = linesThroughAFile(c.runs);
        EXPECT_EQ(text.lines, file.lines);
        EXPECT_EQ(text.bytes, file.bytes);
    }

    // The size of the text as the file it used to be written to.
    const DocxText text = linesOf({"Hello", " world ", "Next. ", "caf\u00e9.", "end"});
    EXPECT_EQ(text.bytes, QByteArray("Hello world Next. \r\ncaf\xC3\xA9.\r\nend").size());
    EXPECT_EQ(linesOf({}).bytes, 0);
}

TEST(DocxLines, ALongLineComesInPiecesThatJoinIntoIt)
{
    CutChars cuts{};
    cuts[' '] = cuts[','] = true;
    const QString line = QStringLiteral("alpha beta,gamma  delta x1 y2,z3 ") + QString(30, u'w') +
                         QStringLiteral(" ok \u00e9t\u00e9 end");
    const auto asciiAlnum = [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); };
    for (const qsizetype limit : {1000, 12, 3}) {
        SCOPED_TRACE(limit);
        DocxLineBuilder builder(limit, cuts);
        // The line comes in runs of a few characters, the next line after a period.
        for (qsizetype i = 0; i < line.size(); i += 5)
            builder.add(QStringView(line).sliced(i, std::min<qsizetype>(5, line.size() - i)));
        builder.add(u".");
        builder.add(u"next");
        builder.finish();
        QStringList pieces;
        QString piece;
        bool goesOn = true;
        while (goesOn && builder.take(piece, goesOn))
            pieces.append(piece);
        EXPECT_FALSE(goesOn);
        EXPECT_EQ(pieces.join(QString()), line + u'.');
        EXPECT_EQ(pieces.size() == 1, limit == 1000);
        // Each cut lies after a cut character and before two ASCII letters or digits; a piece
        // is longer than the limit only where no cut lies within it (the run of w).
        for (qsizetype k = 0; k + 1 < pieces.size(); ++k) {
            SCOPED_TRACE(pieces[k].toStdString());
            EXPECT_TRUE(cuts[pieces[k].back().unicode()]);
            EXPECT_TRUE(asciiAlnum(pieces[k + 1][0]) && asciiAlnum(pieces[k + 1][1]));
            EXPECT_TRUE(pieces[k].size() <= std::max<qsizetype>(limit, 5) + 5 ||
                        pieces[k].contains(QString(30, u'w')));
        }
        EXPECT_TRUE(builder.take(piece, goesOn));
        EXPECT_EQ(piece, QStringLiteral("next"));
        EXPECT_FALSE(builder.take(piece, goesOn));
    }
}

TEST_F(DocxTest, FixturesGiveTheirText)
{
    struct Case {
        const char* name;
        QStringList contains;
    };
    const Case cases[] = {
        {"features_pydocx.docx",
         {"Orchard Notes The orchard keeper pruned eleven trees before lunch. halfwaymark reached "
          "and overwhelming harvest. Gardener Holloway Apples in the barn pears in the cellar "
          "Bread & Butter, <ladder> and the \"scarecrow\" stands; literal R&amp;D too. ",
          "Ren\u00e9e tasted a caf\u00e9 liqueur; G\u00fcnther crossed the Fu\u00dfweg with "
          "Bo\u017eena N\u011bmcov\u00e1, ate cevapcici and met a beekeeper from Bia\u0142ystok. ",
          "Cider costs 7 \u20ac per bottle  --  \"cheap\" and 'sweet'. ",
          "The Greek \u03bc\u03ae\u03bb\u03bf and the Russian \u044f\u0431\u043b\u043e\u043a\u043e "
          "are words. Tree Yield Row Bramley 340 North Conference 275 South After the page break",
          "Spaces between words and a  closing line end the notes."}},
        {"id_apa_lo.docx", {"\"", "Debian"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DocxDocument> document =
            OpenDocumentXml(prompter, FixturePath(c.name), true);
        ASSERT_EQ(document->failure(), DocxFailure::None);
        const QByteArray xml = inflated(*document);
        ASSERT_EQ(document->failure(), DocxFailure::None);
        ASSERT_FALSE(xml.isEmpty());
        QStringList runs;
        DocxRunReader reader(xml);
        for (QString run; reader.next(run);)
            runs.append(run);

        const DocxText text = DocxTextOf(xml);
        EXPECT_EQ(text.lines, linesThroughAFile(runs).lines);
        EXPECT_EQ(text.bytes, linesThroughAFile(runs).bytes);
        const QString joined = text.lines.join(QString());
        EXPECT_EQ(joined, runs.join(QString()));
        for (const QString& part : c.contains)
            EXPECT_TRUE(joined.contains(part)) << part.toStdString() << "\n in \n"
                                               << joined.toStdString();
        EXPECT_FALSE(joined.contains(QStringLiteral("&quot;")));
        EXPECT_FALSE(joined.contains(QStringLiteral("&apos;")));
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(DocxTest, BadArchivesAreRefused)
{
    QByteArray fixture = ReadBytes(FixturePath("id_apa_lo.docx"));
    ASSERT_TRUE(WriteZip(path("nodoc.docx"), {{"word/other.xml", "<x/>"}}));
    ASSERT_TRUE(WriteBytes(path("truncated.docx"), fixture.left(fixture.size() / 2)));
    ASSERT_TRUE(WriteBytes(path("fake.docx"), QByteArray("PK\x03\x04", 4) + QByteArray(100, 'z')));
    // Damage the compressed document.xml: its checksum no longer agrees.
    QByteArray content(200000, 'a');
    for (int i = 0; i < content.size(); i += 7)
        content[i] = char('a' + i % 26);
    ASSERT_TRUE(WriteZip(path("corrupt.docx"), {{"word/document.xml", content}}));
    QByteArray corrupt = ReadBytes(path("corrupt.docx"));
    for (int i = 200; i < 260; ++i)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    ASSERT_TRUE(WriteBytes(path("corrupt.docx"), corrupt));

    for (const char* name : {"nodoc.docx", "truncated.docx", "fake.docx", "corrupt.docx"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<DocxDocument> document =
            OpenDocumentXml(prompter, path(QString::fromUtf8(name)), true);
        // A damaged member is found as it is inflated: what came out of it is not to be trusted.
        document->readToEnd();
        EXPECT_EQ(document->failure(), DocxFailure::BadMember);
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// Makes both the local header and the central directory of a one-member zip give size as the
// member's inflated size.
void patchInflatedSize(QByteArray& zip, quint32 size)
{
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    const qsizetype local = zip.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(local, 0);
    ASSERT_GE(central, 0);
    put32(local + 22, size);
    put32(central + 24, size);
}

TEST_F(DocxTest, TheDirectorysSizeIsCheckedBeforeInflating)
{
    const QByteArray huge(kMaxDocumentXmlSize + 1, 'a'); // compresses to a few kilobytes
    ASSERT_TRUE(WriteZip(path("huge.docx"), {{"word/document.xml", huge}}));
    ASSERT_LT(QFileInfo(path("huge.docx")).size(), 100000);
    const std::unique_ptr<DocxDocument> document =
        OpenDocumentXml(prompter, path("huge.docx"), true);
    EXPECT_EQ(document->failure(), DocxFailure::TooBig);
    char block[16];
    EXPECT_EQ(document->read(block, sizeof block), -1);
    EXPECT_EQ(document->bytesRead(), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // A directory that claims more than the limit is believed without inflating anything: the
    // small member behind it is never read.
    ASSERT_TRUE(WriteZip(path("boast.docx"), {{"word/document.xml", QByteArray(1000, 'b')}}));
    QByteArray zip = ReadBytes(path("boast.docx"));
    patchInflatedSize(zip, 200000);
    ASSERT_TRUE(WriteBytes(path("boast.docx"), zip));
    DocxDocument boast(path("boast.docx"), 100000);
    EXPECT_EQ(boast.failure(), DocxFailure::TooBig);
    EXPECT_EQ(boast.bytesRead(), 0);
}

TEST_F(DocxTest, InflatingStopsAtTheLimitWhenTheDirectoryUnderstatesTheSize)
{
    const QByteArray content(300000, 'b');
    ASSERT_TRUE(WriteZip(path("liar.docx"), {{"word/document.xml", content}}));
    QByteArray zip = ReadBytes(path("liar.docx"));
    patchInflatedSize(zip, 1000);
    ASSERT_TRUE(WriteBytes(path("liar.docx"), zip));

    DocxDocument limited(path("liar.docx"), 100000);
    EXPECT_EQ(limited.failure(), DocxFailure::None);
    EXPECT_EQ(limited.declaredSize(), 1000);
    limited.readToEnd();
    EXPECT_EQ(limited.failure(), DocxFailure::TooBig);
    // Inflating stopped with the block that passed the limit.
    EXPECT_LE(limited.bytesRead(), 100000 + 65536);
    // Under the real limit the member is read whole, whatever the directory said.
    DocxDocument whole(path("liar.docx"));
    EXPECT_EQ(inflated(whole), content);
    EXPECT_EQ(whole.failure(), DocxFailure::None);
}

TEST_F(DocxTest, SizeLimits)
{
    struct Case {
        const char* name;
        qint64 size;
        bool asked;
        DocxFailure failure;
    };
    const Case cases[] = {
        // An empty document.xml is no Word document: nothing to count, and the user is told.
        {"empty member", 0, false, DocxFailure::BadMember},
        {"at the question's limit", kBigDocumentXmlSize, false, DocxFailure::None},
        {"past the question's limit", kBigDocumentXmlSize + 1, true, DocxFailure::None},
        {"at the limit", kMaxDocumentXmlSize, true, DocxFailure::None},
        {"past the limit", kMaxDocumentXmlSize + 1, false, DocxFailure::TooBig},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteZip(path("s.docx"), {{"word/document.xml", QByteArray(c.size, 'c')}}));
        prompter.messages.clear();
        prompter.answers = {Answer::Yes};
        const std::unique_ptr<DocxDocument> document =
            OpenDocumentXml(prompter, path("s.docx"), true);
        // Refused before anything is inflated.
        EXPECT_EQ(document->failure(), c.failure);
        EXPECT_EQ(prompter.messages.size(), c.asked ? 1 : 0);
        if (c.failure == DocxFailure::None) {
            EXPECT_EQ(inflated(*document).size(), c.size);
            EXPECT_EQ(document->failure(), DocxFailure::None);
        }
    }
}

TEST_F(DocxTest, BigDocumentNeedsConsent)
{
    const QByteArray big(kBigDocumentXmlSize + 1, 'c');
    ASSERT_TRUE(WriteZip(path("big.docx"), {{"word/document.xml", big}}));
    const QString p = path("big.docx");

    prompter.answers = {Answer::No};
    EXPECT_EQ(OpenDocumentXml(prompter, p, true)->failure(), DocxFailure::Declined);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              p + kCrLf + "is rather large.  It may take a while to scan." + kCrLf +
                  "(Saved as a text file, it would be counted faster.)" + kCrLf +
                  "Do you wish to continue?");
    EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompter.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Big file"));

    prompter.messages.clear();
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(inflated(*OpenDocumentXml(prompter, p, true)), big);
    EXPECT_EQ(prompter.messages.size(), 1);

    prompter.messages.clear();
    EXPECT_EQ(inflated(*OpenDocumentXml(prompter, p, false)), big);
    EXPECT_TRUE(prompter.messages.isEmpty());
}

} // namespace
