/*
 * Tests the program-text table: loading the shipped table and temporary ones, looking texts up by
 * number, resolving the manual address, turning load codes into messages, the start-up load that
 * reports failure through a prompter, and the language and common-words lists. A load returns a
 * positive count on success and a negative code on failure. GetProgramText answers from the table
 * loaded last, so each test that reads texts loads one first. The fixture writes its bytes to a
 * file in a temporary folder and loads that file.
 */
#include "support/program_text.h"

#include "file_helpers.h"
#include "scripted_prompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Folder holding the shipped table, taken from the KVT_DATA_DIR macro, which must expand to a
// string literal.
const QString kDataDir = QStringLiteral(KVT_DATA_DIR);

class TextTableFile : public ::testing::Test {
protected:
    // Writes bytes as a table file and loads it.
    int load(const QByteArray& bytes)
    {
        // Every call overwrites the same kvt.dat in the fixture's temporary folder, so one case's
        // file never lingers into the next.
        const QString path = dir.filePath(QStringLiteral("kvt.dat"));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return LoadTextTable(path);
    }

    QTemporaryDir dir;
};

} // namespace

TEST(ProgramTextTable, ShippedTableHasEveryTextTheProgramUses)
{
    // The lookups below mean nothing unless the table loaded, hence ASSERT rather than EXPECT.
    ASSERT_GT(LoadTextTable(kDataDir + QStringLiteral("/kvt.dat")), 0);
    // Numbers of the texts the program asks for; each must be present, non-empty and no longer
    // than kMaxProgramTextLength.
    const int used[] = {9,  14, 15, 19, 20, 21, 30, 22, 23, 25, 27, 31,  32,  33, 34,
                        40, 41, 42, 50, 73, 74, 75, 76, 77, 78, 79, 310, 362, 363};
    for (int n : used) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(GetProgramText(n).isEmpty());
        EXPECT_LE(GetProgramText(n).size(), kMaxProgramTextLength);
    }
    EXPECT_EQ(GetProgramText(73), QStringLiteral("Count words"));
    EXPECT_EQ(GetProgramText(74), QStringLiteral("Stop"));
    EXPECT_EQ(GetProgramText(310), QStringLiteral("kvtcount"));
    EXPECT_EQ(GetProgramText(34), QStringLiteral("Error"));
    // A number the table lacks and a negative number both give an empty string rather than a
    // failure.
    EXPECT_EQ(GetProgramText(1), QString());
    EXPECT_EQ(GetProgramText(-5), QString());
}

TEST(ProgramTextTable, TheManualAddressOpensTheProjectReadme)
{
    ASSERT_GT(LoadTextTable(kDataDir + QStringLiteral("/kvt.dat")), 0);
    // The data folder lies one level below the project's folder, as build/bin lies two.
    const QString expected =
        QUrl::fromLocalFile(QDir::cleanPath(kDataDir + QStringLiteral("/../README.md"))).toString();
    // Texts 15 and 14 both resolve to the same file URL of README.md, found in the parent of the
    // data folder.
    EXPECT_EQ(ResolveProgramAddress(GetProgramText(15), kDataDir), expected);
    EXPECT_EQ(ResolveProgramAddress(GetProgramText(14), kDataDir), expected);
    // An address that already has a scheme comes back unchanged.
    EXPECT_EQ(ResolveProgramAddress(QStringLiteral("https://example.org/kvt"), kDataDir),
              QStringLiteral("https://example.org/kvt"));
    // A bare file name that exists nowhere still comes out as a file URL rather than as empty
    // text.
    EXPECT_TRUE(ResolveProgramAddress(QStringLiteral("missing.html"), kDataDir)
                    .startsWith(QStringLiteral("file:///")));
}

TEST_F(TextTableFile, LoadsLinesWithAnyLineEndAndTheTildeMeansNoText)
{
    EXPECT_EQ(load("\xEF\xBB\xBF"
                   "1\tone\r\n2\t~\r3\t~~\n4\t ~\n5\t\n6\ta\tb"),
              6);
    EXPECT_EQ(GetProgramText(1), QStringLiteral("one"));
    EXPECT_EQ(GetProgramText(2), QString());
    EXPECT_EQ(GetProgramText(3), QStringLiteral("~~"));
    EXPECT_EQ(GetProgramText(4), QStringLiteral(" ~"));
    EXPECT_EQ(GetProgramText(5), QString());
    EXPECT_EQ(GetProgramText(6), QStringLiteral("a\tb"));
    // Number 7 was never in the file.
    EXPECT_EQ(GetProgramText(7), QString());
}

TEST_F(TextTableFile, ABrokenTableGivesTheLoadersCodeAndLeavesNoText)
{
    // 1024 characters is the most a text may hold; one more is refused.
    const QByteArray longText(1025, 'x');
    const QByteArray longestText(1024, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
    } cases[] = {
        {"empty file", "", -6},
        {"byte-order mark only", "\xEF\xBB\xBF", -6},
        {"not UTF-8", "1\tcaf\xE9\n", -7},
        {"first line without a tab", "1 one\n2\ttwo\n", -501},
        {"third line without a number", "1\tone\n2\ttwo\n\tthree\n", -503},
        {"a letter in the number", "1\tone\n2a\ttwo\n", -502},
        {"an empty line", "1\tone\n\n2\ttwo\n", -502},
        {"text too long on line 2", "1\tone\n2\t" + longText + "\n", -1002},
        {"repeated number on line 3", "1\tone\n2\ttwo\n1\tagain\n", -1503},
        {"text of 1024 characters", "1\t" + longestText + "\n", 1},
        {"1024 characters beyond ASCII", "1\t" + QString(1024, QChar(0x00E9)).toUtf8() + "\n", 1},
        // A line of megabytes is not held: refused as the long text it is.
        {"a line of 4 MB on line 2", "1\tone\n2\t" + QByteArray(4 << 20, 'x') + "\n3\tt\n", -1002},
        {"a line of 4 MB without a tab", "1\tone\n" + QByteArray(4 << 20, 'x'), -502},
        {"not UTF-8 after a long line", "1\t" + QByteArray(4 << 20, 'x') + "\n2\t\xE9\n", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading a one-line table first lets each failing case show that the failed load also
        // removed what the previous load left.
        ASSERT_GT(load("99\tprevious\n"), 0);
        EXPECT_EQ(load(c.bytes), c.code);
        if (c.code < 0) {
            EXPECT_EQ(GetProgramText(99), QString());
        }
    }
}

TEST_F(TextTableFile, LinesAndCharactersAcrossTheReadingBlocks)
{
    QByteArray bytes;
    // Filler numbers start at 100000 so each has six digits and every filler line is exactly 16
    // bytes: six digits, a tab, seven x and CR LF.
    int number = 100000;
    // Lines of 16 bytes up to shortly before at, then a line whose text of x puts its end at at.
    const auto lineEndingAt = [&](qsizetype at, const QByteArray& end, const char* key) {
        // Filler stops while at least 40 bytes remain, so the key line always has room for its
        // key, tab and some x.
        while (bytes.size() + 16 + 40 < at)
            bytes += QByteArray::number(number++) + "\txxxxxxx\r\n";
        // The key, a tab and at - size - 2 x bring the line up to index at, so end starts exactly
        // there: for at 65535 the CR is the last byte of the first 64 KiB and the LF the first
        // byte after it.
        bytes += QByteArray(key) + "\t" + QByteArray(at - bytes.size() - 2, 'x') + end;
    };
    // A CR LF pair across the first 64 KiB boundary, an "é" across the second.
    lineEndingAt((1 << 16) - 1, "\r\n", "1");
    // Here the two bytes of é land at 131071 and 131072, splitting the character across the second
    // boundary.
    lineEndingAt((2 << 16) - 1, "\xC3\xA9\r\n", "2");
    ASSERT_EQ(bytes.mid((1 << 16) - 1, 2), "\r\n");
    ASSERT_EQ(bytes.mid((2 << 16) - 1, 2), "\xC3\xA9");
    // Every filler line plus the two key lines must be read.
    EXPECT_EQ(load(bytes), number - 100000 + 2);
    EXPECT_TRUE(GetProgramText(1).endsWith(QStringLiteral("xx")));
    // The split é must be decoded as one character at the end of text 2.
    EXPECT_TRUE(GetProgramText(2).endsWith(QStringLiteral("x\u00E9")));
}

TEST(ProgramTextTable, MissingFileCodeAndEveryFailureMessage)
{
    // A file that cannot be opened gives -1.
    EXPECT_EQ(LoadTextTable(QStringLiteral("/nonexistent/kvt.dat")), -1);
    const QString path = QStringLiteral("/opt/kvt/kvt.dat");
    struct Case {
        int n;
        QString message;
    } cases[] = {
        {0, QStringLiteral("No program text was read.")},
        {-1, QStringLiteral("Cannot open file containing program text.\r\n/opt/kvt/kvt.dat")},
        {-2, QStringLiteral("Particular memory allocation error.")},
        {-3, QStringLiteral("Too much program text.")},
        {-4, QStringLiteral("Text not recovered.")},
        {-5, QStringLiteral("Error -5")},
        {-6, QStringLiteral("File is empty.")},
        {-7, QStringLiteral("Error reading file.")},
        {-8, QStringLiteral("General memory allocation error.")},
        {-9, QStringLiteral("Error -9")},
        {-20, QStringLiteral("Error -20")},
        {-500, QStringLiteral("Error -500")},
        {-501, QStringLiteral("Missing string at line 1.")},
        {-1000, QStringLiteral("Missing string at line 500.")},
        {-1001, QStringLiteral("String too long at line 1.")},
        {-1234, QStringLiteral("String too long at line 234.")},
        {-1500, QStringLiteral("String too long at line 500.")},
        {-1501, QStringLiteral("Duplicate in program text at line 1.")},
        {-2042, QStringLiteral("Duplicate in program text at line 542.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ProgramTextLoadMessage(c.n, path), c.message);
    }
}

TEST(ProgramTextTable, StartUpLoadTellsTheFullPathWithOrWithoutTrailingSeparator)
{
    QTemporaryDir dir;
    // The message must be the same whether the folder ends in a slash or not, folder and file
    // joined by exactly one separator.
    for (const QString& folder : {dir.path(), dir.path() + QLatin1Char('/')}) {
        SCOPED_TRACE(folder.toStdString());
        ScriptedPrompter prompter;
        // The temporary folder has no kvt.dat, so the load fails and must say so in exactly one
        // critical message with only an Ok button and no title.
        EXPECT_FALSE(LoadProgramText(prompter, folder, QStringLiteral("kvt.dat")));
        ASSERT_EQ(prompter.messages.size(), 1);
        const Message& m = prompter.messages.first();
        EXPECT_EQ(m.prompt, QStringLiteral("Cannot open file containing program text.\r\n") +
                                dir.path() + QStringLiteral("/kvt.dat"));
        EXPECT_EQ(m.icon, Icon::Critical);
        EXPECT_EQ(m.buttons, Buttons::Ok);
        EXPECT_EQ(m.title, QString());
    }
    ScriptedPrompter prompter;
    // The shipped table loads without any message.
    EXPECT_TRUE(LoadProgramText(prompter, kDataDir, QStringLiteral("kvt.dat")));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(ProgramTextTable, LanguagesAndTheirCommonWordsFiles)
{
    // The two lists run in parallel by index: entry 3 is Portuguese and its file, and the last,
    // index 6, stands for all six languages with their combined file.
    ASSERT_EQ(LanguageNames().size(), 7);
    ASSERT_EQ(CommonWordsFileNames().size(), 7);
    EXPECT_EQ(LanguageNames().at(3), QStringLiteral("Portuguese"));
    EXPECT_EQ(LanguageNames().at(6), QStringLiteral("all six languages"));
    EXPECT_EQ(CommonWordsFileNames().at(3), QStringLiteral("cwds_pt.txt"));
    EXPECT_EQ(CommonWordsFileNames().at(6), QStringLiteral("cwds_en_de_es_pt_it_fr.txt"));
}
