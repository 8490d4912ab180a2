#include "input/docx_extraction.h"

#include "file_helpers.h"
#include "settings/program_text.h"
#include "support/files.h"
#include "test_context.h"
#include "zip_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Every test starts and must end with no temporary folder left.
class DocxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        // A cache folder of this test's own: test programs run side by side.
        QCoreApplication::setApplicationName(QStringLiteral("kvtcount-test-docx"));
        QDir(TempFolderRoot()).removeRecursively();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        EXPECT_TRUE(
            QDir(TempFolderRoot())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << "a temporary folder was left behind";
        QDir(TempFolderRoot()).removeRecursively();
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    QStringList runs(const QByteArray& body)
    {
        QStringList lines;
        const QByteArray xml = DocumentXml(body);
        ExtractWordText(t.ctx, xml, 1, lines);
        return lines;
    }

    QTemporaryDir dir;
    TestContext t;
};

TEST_F(DocxTest, RecognisedByExtensionAndZipSignature)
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
        {"report.docx", 1, true},   {"REPORT.DOCX", 1, true},  {"report.zip", 1, false},
        {"letter.docx", 0, false},  {"short.docx", -2, false}, {"missing.docx", -1, false},
        {"folder.docx", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckZipSignature(path(QString::fromUtf8(c.name))), c.signature);
        EXPECT_EQ(IsDocxFile(path(QString::fromUtf8(c.name))), c.docx);
    }
    EXPECT_TRUE(IsDocxFile(FixturePath("id_apa_lo.docx")));
}

TEST_F(DocxTest, TextRunsOneElementEach)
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
        {"no text run at all", "<w:p><w:pPr/></w:p>", {""}},
        {"no separator before the end of the document",
         "<w:p><w:r><w:t>last</w:t></w:r></w:p>",
         {"last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runs(c.body), c.expected);
    }
}

TEST_F(DocxTest, LinesAreWrittenAsUtf8BrokenAfterPeriods)
{
    const QStringList lines = {QStringLiteral("Hello"), QStringLiteral(" world "),
                               QStringLiteral("Next. "), QStringLiteral("caf\u00e9."),
                               QStringLiteral("end")};
    EXPECT_EQ(WriteLinesToFile(path("a.txt"), lines, 0, lines.size() - 1, true), QString());
    EXPECT_EQ(ReadBytes(path("a.txt")), QByteArray("Hello world Next. \r\ncaf\xC3\xA9.\r\nend"));
    EXPECT_EQ(WriteLinesToFile(path("b.txt"), lines, 1, 2, false), QString());
    EXPECT_EQ(ReadBytes(path("b.txt")), QByteArray(" world \r\nNext. \r\n"));
    EXPECT_EQ(WriteLinesToFile(path("b.txt"), QStringList{QString()}, 0, 0, true), QString());
    EXPECT_EQ(ReadBytes(path("b.txt")), QByteArray());
    EXPECT_FALSE(WriteLinesToFile(path("no/such/folder.txt"), lines, 0, 1, true).isEmpty());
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
        const qint64 size =
            ExtractDocumentXml(t.ctx, FixturePath(c.name), QStringLiteral("KVT"), true);
        ASSERT_GT(size, 0);
        EXPECT_TRUE(t.state.DocxTempFolder.startsWith(TempFolderRoot()));
        EXPECT_TRUE(t.state.DocxTempFolder.endsWith(QStringLiteral("/KVT001/")));
        EXPECT_EQ(QFileInfo(t.state.DocumentXmlPath).size(), size);
        QString text = QStringLiteral("old");
        EXPECT_EQ(ReadDocumentXmlText(t.ctx, true, text, true, true), QString());
        EXPECT_EQ(text, QString());
        EXPECT_FALSE(QFileInfo::exists(t.state.DocumentXmlPath));
        EXPECT_TRUE(FolderExists(t.state.DocxTempFolder));
        const QString joined = t.state.DocxTextLines.join(QString());
        for (const QString& part : c.contains)
            EXPECT_TRUE(joined.contains(part)) << part.toStdString() << "\n in \n"
                                               << joined.toStdString();
        EXPECT_FALSE(joined.contains(QStringLiteral("&quot;")));
        EXPECT_FALSE(joined.contains(QStringLiteral("&apos;")));
        DeleteTempFolder(t.ctx);
    }
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST_F(DocxTest, ReadingWithoutTheListJoinsTheRunsAndRemovesTheFolder)
{
    ASSERT_TRUE(
        WriteDocx(path("a.docx"),
                  "<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two</w:t></w:r></w:p>"));
    ASSERT_GT(ExtractDocumentXml(t.ctx, path("a.docx"), QStringLiteral("KVT"), true), 0);
    const QString folder = t.state.DocxTempFolder;
    QString text;
    EXPECT_EQ(ReadDocumentXmlText(t.ctx, true, text, false, false), QString());
    EXPECT_EQ(text, QStringLiteral("one two"));
    EXPECT_TRUE(t.state.DocxTextLines.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(DocxTest, BadArchivesAreRefusedAndLeaveNothingBehind)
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
        EXPECT_EQ(
            ExtractDocumentXml(t.ctx, path(QString::fromUtf8(name)), QStringLiteral("KVT"), true),
            DocxError::BadMember);
        EXPECT_EQ(t.state.DocxTempFolder, QString());
    }
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST_F(DocxTest, OversizedMemberIsRefusedFromTheDirectoryBeforeInflating)
{
    const QByteArray huge(kMaxDocumentXmlSize + 1, 'a'); // compresses to a few kilobytes
    ASSERT_TRUE(WriteZip(path("huge.docx"), {{"word/document.xml", huge}}));
    ASSERT_LT(QFileInfo(path("huge.docx")).size(), 100000);

    // Nothing is written: not even the member's folder is made.
    QTemporaryDir out;
    EXPECT_EQ(UnzipDocumentXml(path("huge.docx"), out.path() + u'/'), UnzipResult::TooBig);
    EXPECT_FALSE(QFileInfo::exists(out.path() + QStringLiteral("/word")));

    EXPECT_EQ(ExtractDocumentXml(t.ctx, path("huge.docx"), QStringLiteral("KVT"), true),
              DocxError::TooBig);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST_F(DocxTest, InflatingStopsAtTheLimitWhenTheDirectoryUnderstatesTheSize)
{
    const QByteArray content(300000, 'b');
    ASSERT_TRUE(WriteZip(path("liar.docx"), {{"word/document.xml", content}}));
    QByteArray zip = ReadBytes(path("liar.docx"));
    // Both the local header and the central directory say 1000 bytes.
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    const qsizetype local = zip.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = zip.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(local, 0);
    ASSERT_GE(central, 0);
    put32(local + 22, 1000);
    put32(central + 24, 1000);
    ASSERT_TRUE(WriteBytes(path("liar.docx"), zip));

    QTemporaryDir out;
    EXPECT_EQ(UnzipDocumentXml(path("liar.docx"), out.path() + u'/', 100000), UnzipResult::TooBig);
    EXPECT_LE(QFileInfo(out.path() + QStringLiteral("/word/document.xml")).size(), 100000);
    // Under the real limit the member is read whole, whatever the directory said.
    EXPECT_EQ(UnzipDocumentXml(path("liar.docx"), out.path() + u'/'), UnzipResult::Ok);
    EXPECT_EQ(ReadBytes(out.path() + QStringLiteral("/word/document.xml")), content);
}

TEST_F(DocxTest, BigDocumentNeedsConsent)
{
    const QByteArray big(kBigDocumentXmlSize + 1, 'c');
    ASSERT_TRUE(WriteZip(path("big.docx"), {{"word/document.xml", big}}));
    const QString p = path("big.docx");

    t.prompter.answers = {Answer::No};
    EXPECT_EQ(ExtractDocumentXml(t.ctx, p, QStringLiteral("KVT"), true), DocxError::Declined);
    ASSERT_EQ(t.prompter.messages.size(), 2);
    EXPECT_EQ(t.prompter.messages[0].prompt, p + kCrLf +
                                                 "is rather large.  It may take awhile to scan." +
                                                 kCrLf + "Do you wish to continue?");
    EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(t.prompter.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Big file"));
    EXPECT_EQ(t.prompter.messages[1].prompt, "You could try saving it as a text file" + kCrLf +
                                                 "and applying this program to that text file.");
    EXPECT_EQ(t.prompter.messages[1].title, QStringLiteral("Big file"));

    t.prompter.messages.clear();
    t.prompter.answers = {Answer::Yes};
    EXPECT_EQ(ExtractDocumentXml(t.ctx, p, QStringLiteral("KVT"), true), big.size());
    EXPECT_EQ(t.prompter.messages.size(), 1);
    DeleteTempFolder(t.ctx);

    t.prompter.messages.clear();
    EXPECT_EQ(ExtractDocumentXml(t.ctx, p, QStringLiteral("KVT"), false), big.size());
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    DeleteTempFolder(t.ctx);
}

TEST_F(DocxTest, NoTemporaryFolderCanBeMade)
{
    ASSERT_TRUE(WriteDocx(path("a.docx"), "<w:p/>"));
    for (int i = 1; i <= 999; ++i)
        ASSERT_TRUE(
            QDir(TempFolderRoot()).mkdir(QStringLiteral("KVT%1").arg(i, 3, 10, QLatin1Char('0'))));
    EXPECT_EQ(ExtractDocumentXml(t.ctx, path("a.docx"), QStringLiteral("KVT"), true),
              DocxError::NoTempFolder);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt, QStringLiteral("Cannot create temporary folder."));
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Critical);
    QDir(TempFolderRoot()).removeRecursively();
    QDir().mkpath(TempFolderRoot());
}

class ClockHost : public MemoryHost {
public:
    qint32 secondsElapsed() const override { return seconds; }
    void setElapsedTimeRunning(bool running) override { resumed = running; }
    qint32 seconds = 0;
    bool resumed = false;
};

TEST_F(DocxTest, StopDuringConversion)
{
    QByteArray body;
    for (int i = 0; i < 5; ++i)
        body += "<w:p><w:r><w:t>word</w:t></w:r></w:p>";
    const QByteArray xml = DocumentXml(body);

    Settings settings;
    CountingState state;
    ClockHost host;
    ScriptedPrompter prompter;
    const Context ctx{settings, state, host, prompter};
    host.onProcessEvents = [&] { state.blnStop = true; };
    QStringList lines;

    // A young run stops at once.
    EXPECT_EQ(ExtractWordText(ctx, xml, 1, lines), 0);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // An older one asks; No goes on (and is asked again after the next run), Yes stops.
    host.seconds = 12;
    state.blnStop = false;
    prompter.answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(ExtractWordText(ctx, xml, 1, lines), 0);
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompter.messages[0].prompt, GetProgramText(362) + kCrLf + GetProgramText(363));
    EXPECT_EQ(prompter.messages[0].title, GetProgramText(25));
    EXPECT_TRUE(host.resumed);

    host.onProcessEvents = nullptr;
    state.blnStop = false;
    EXPECT_EQ(ExtractWordText(ctx, xml, 1, lines), 5);
    EXPECT_EQ(lines.size(), 5);
}

} // namespace
