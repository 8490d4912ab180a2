/*
 * Counts real documents through countFile on a TestRun. The tests check that the text, docx, odt,
 * epub and pdf forms of one text give the same word list, and that odt, epub and pdf files renamed
 * to .txt are still read as what they are. They also check that each refusal leaves the previous
 * table, an empty output and exactly one message. Every test runs with its own cache folder under
 * Qt's test paths, emptied in SetUp and checked empty in TearDown.
 */
#include "run/file_counting_loop.h"

#include "file_helpers.h"
#include "input/epub_extraction.h"
#include "qstring_printer.h"
#include "support/files.h"
#include "support/program_text.h"
#include "test_run.h"
#include "zip_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The cache folder of the test program: a document run puts nothing there.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// The PDF module is found beside the program, as the built programs find it.
int argc = 1;
// argc and argv are globals because QCoreApplication needs them to stay valid for its whole
// lifetime.
char arg0[] = "test_run_document_counting";
char* argv[] = {arg0, nullptr};
QCoreApplication app(argc, argv);

const QString kCrLf = QStringLiteral("\r\n");

class DocumentCountingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode moves the standard locations away from the user's own. The process id in the
        // name keeps simultaneous test programs out of each other's cache folders.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(
            QStringLiteral("kvtcount-test-documents-%1").arg(QCoreApplication::applicationPid()));
        // The folder is cleared first, so TearDown's check sees only what this test left.
        QDir(cacheFolder()).removeRecursively();
        t.settings.IgnoreNoVowel = 0;
    }
    void TearDown() override
    {
        // Nothing of a document is ever put in the cache folder.
        EXPECT_TRUE(
            QDir(cacheFolder())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QDir(cacheFolder()).removeRecursively();
    }
    bool run(const QString& input)
    {
        t.settings.InputFile = input;
        return countFile(t.run);
    }
    QMap<QString, qint32> words() const
    {
        QMap<QString, qint32> m;
        const WordTable& table = t.run.count.table;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            m.insert(table.word(i).toString(), table.frequency(i));
        return m;
    }
    // Clears earlier messages, then requires the run to succeed without any message before reading
    // off the table.
    QMap<QString, qint32> wordsOf(const QString& input)
    {
        t.prompter.messages.clear();
        EXPECT_TRUE(run(input));
        EXPECT_EQ(t.prompter.prompts(), QStringList());
        return words();
    }
    QString path(const char* name) const { return dir.path() + u'/' + QString::fromUtf8(name); }
    void seedPreviousTable()
    {
        // Index 0 is left empty because the table's words start at 1, so this gives one word,
        // "previous", with frequency 3.
        std::vector<WordEntry> entries(2);
        entries[1].word = QStringLiteral("previous");
        entries[1].frequency = 3;
        t.run.count.table = WordTable::fromEntries(std::move(entries), {});
    }

    QTemporaryDir dir;
    TestRun t;
};

TEST_F(DocumentCountingTest, TheSameTextGivesTheSameListInEveryKind)
{
    // The text file with a mark and the box ticked, so that it is read as the UTF-8 it is.
    ASSERT_TRUE(WriteBytes(path("same_text.txt"),
                           "\xEF\xBB\xBF" + ReadBytes(DocumentFixturePath("same_text.txt"))));
    t.settings.UTF8 = 1;
    const QMap<QString, qint32> text = wordsOf(path("same_text.txt"));
    // The plain text is the reference list: 34 of "the" and the accented word show it was read as
    // UTF-8.
    ASSERT_EQ(text.value(QStringLiteral("the")), 34);
    ASSERT_TRUE(text.contains(QStringLiteral("zoë")));
    for (const char* kind :
         {"same_text.docx", "same_text.odt", "same_text.epub", "same_text.pdf"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(wordsOf(DocumentFixturePath(kind)), text);
    }
    // Renamed, each is still what it is.
    for (const char* kind : {"same_text.odt", "same_text.epub", "same_text.pdf"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(QFile::copy(DocumentFixturePath(kind), path("renamed.txt")));
        EXPECT_EQ(wordsOf(path("renamed.txt")), text);
        QFile::remove(path("renamed.txt"));
    }
}

TEST_F(DocumentCountingTest, FeaturesAgreeWhereTheKindsAgree)
{
    const QMap<QString, qint32> odt = wordsOf(DocumentFixturePath("features.odt"));
    for (const char* w :
         {"captain", "morgan", "north", "south", "wide", "gap", "halfwaymark", "quinces", "pears",
          "bramley", "variety", "cox", "crème", "brûlée", "straße", "zoë", "cellar"})
        EXPECT_TRUE(odt.contains(QString::fromUtf8(w))) << w;
    // None of these may reach the list.
    for (const char* w : {"reviewer", "remark", "quot", "amp", "pears1", "s"})
        EXPECT_FALSE(odt.contains(QString::fromUtf8(w))) << w;
    // The PDF gives exactly the same list as the odt.
    EXPECT_EQ(wordsOf(DocumentFixturePath("features.pdf")), odt);

    // A book's chapters follow the markup rules of a web page, where a tag separates words:
    // the word that a bold "way" splits in the book's XHTML is three words there.
    QMap<QString, qint32> book = wordsOf(DocumentFixturePath("features.epub"));
    for (const char* w : {"half", "way", "mark"})
        EXPECT_EQ(book.take(QString::fromUtf8(w)), 1) << w;
    QMap<QString, qint32> expected = odt;
    expected.remove(QStringLiteral("halfwaymark"));
    EXPECT_EQ(book, expected);
}

TEST_F(DocumentCountingTest, RefusalsLeaveThePreviousTable)
{
    ASSERT_TRUE(WriteBytes(path("fake.pdf"), "plain words in a file named as a PDF\r\n"));
    ASSERT_TRUE(QFile::copy(DocumentFixturePath("same_text.pdf"), path("paper.pdf")));
    const QString scanned = DocumentFixturePath("scanned_image.pdf");
    const QString encrypted = DocumentFixturePath("encrypted.pdf");
    struct Case {
        const char* name;
        QString input;
        QString output;
        QString prompt;
        QString title;
    };
    // A PDF name over plain text, a PDF with no readable text, an encrypted PDF, and an output
    // that names the input.
    const Case cases[] = {
        {"misnamed", path("fake.pdf"), QString(),
         "The file " + path("fake.pdf") + kCrLf +
             "has a 'pdf' extension but does not appear to be a PDF file.",
         GetProgramText(TextId::Error)},
        {"scanned", scanned, QString(),
         scanned + kCrLf + "This PDF holds no text that can be read: it may be scanned images.",
         "No text"},
        {"encrypted", encrypted, QString(),
         encrypted + kCrLf + "This PDF is encrypted: it cannot be read without its password.",
         "Encrypted PDF"},
        {"output over the input", path("paper.pdf"), path("paper.pdf"),
         "Output file cannot be the same as the input file.", GetProgramText(TextId::Error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a one-word table, which the refusal must leave in place.
        seedPreviousTable();
        t.prompter.messages.clear();
        t.settings.OutputFile = c.output;
        EXPECT_FALSE(run(c.input));
        EXPECT_EQ(t.host.outputText(), QString());
        ASSERT_EQ(t.run.count.table.wordCount(), 1);
        EXPECT_EQ(t.run.count.table.word(1).toString(), QStringLiteral("previous"));
        ASSERT_EQ(t.prompter.messages.size(), 1);
        EXPECT_EQ(t.prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(t.prompter.messages[0].title, c.title);
    }
    // The PDF named as both input and output is untouched.
    EXPECT_EQ(ReadBytes(path("paper.pdf")), ReadBytes(DocumentFixturePath("same_text.pdf")));
}

TEST_F(DocumentCountingTest, AChapterFoundTooLargeOnTheWayIsReportedAsAnError)
{
    ASSERT_TRUE(
        WriteEpub(path("liar.epub"), {{"OEBPS/a.xhtml", Chapter("<p>first chapter</p>")},
                                      {"OEBPS/b.xhtml", QByteArray(kMaxChapterSize + 1, ' ')}}));
    QByteArray zip = ReadBytes(path("liar.epub"));
    // The size in the zip's directory is then lowered to 1000, so the excess is found only while
    // the chapter is being inflated.
    ASSERT_TRUE(SetInflatedSizeInDirectory(zip, "OEBPS/b.xhtml", 1000));
    ASSERT_TRUE(WriteBytes(path("liar.epub"), zip));
    // The run still returns true, and the error arrives as one message with error number 75 naming
    // the chapter.
    EXPECT_TRUE(run(path("liar.epub")));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(t.prompter.messages[0].prompt.startsWith(
        QStringLiteral("Error #75 while reading the input file.") + kCrLf +
        "Description: The chapter OEBPS/b.xhtml is too large"))
        << t.prompter.messages[0].prompt.toStdString();
}

TEST_F(DocumentCountingTest, ProgressFollowsTheDocumentAndStopEndsIt)
{
    // For a PDF, progress counts pages, and both of its two pages were read.
    EXPECT_TRUE(run(DocumentFixturePath("features.pdf")));
    EXPECT_EQ(t.host.lastProgress.totalBytes, 2); // its pages
    EXPECT_EQ(t.host.lastProgress.bytesRead, 2);

    // Because the odt gives the same list as the PDF, the PDF's word count is what a complete odt
    // run would give.
    const qint32 whole = t.run.count.table.wordCount();
    int stopPoints = 0;
    // Stops on the fifth stop point, part way through the odt.
    t.host.onStopPoint = [&] {
        if (++stopPoints == 5)
            t.run.stopRequested = true;
    };
    EXPECT_TRUE(run(DocumentFixturePath("features.odt")));
    // A partial table: it holds some words, but fewer than the whole list.
    EXPECT_GT(t.run.count.table.wordCount(), 0);
    EXPECT_LT(t.run.count.table.wordCount(), whole);
}

} // namespace
