/*
 * Tests the path and file helpers: splitting paths into extension, name and folder, telling files
 * from folders, deciding whether two paths are one file, and reading the first lines of a text
 * file. It also covers finding the config and program folders and opening links. The fixture turns
 * on QStandardPaths test mode and gives each test its own temporary folder. OpenLink runs with a
 * recording lambda and a ScriptedPrompter instead of a real browser.
 */
#include "support/files.h"

#include "file_helpers.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode makes QStandardPaths return test locations, so the config folder used below is
        // not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // A cache folder of this test's own: test programs run side by side.
        QCoreApplication::setApplicationName(QStringLiteral("kvtcount-test-files"));
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    QTemporaryDir dir;
};

TEST(PathTexts, ExtensionNameFolderAndChangeOfExtension)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* name;
        const char* folder;
    };
    // The extension and name come back in lower case, the extension without its dot. A path
    // without any slash gives an empty name and folder, and a dot in a folder name is not an
    // extension.
    const Case cases[] = {
        {"/home/a.b/name", "", "name", "/home/a.b/"},
        {"/data/report.DOCX", "docx", "report.docx", "/data/"},
        {"archive.tar.gz", "gz", "", ""},
        {"/x/name.", "", "name.", "/x/"},
        {"Notes.TXT", "txt", "", ""},
        {"/docs/Ĳssel Ölmühle.Txt", "txt", "ĳssel ölmühle.txt", "/docs/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFileExtension(p), QString::fromUtf8(c.extension));
        EXPECT_EQ(GetFileName(p), QString::fromUtf8(c.name));
        EXPECT_EQ(GetFolderOfPath(p), QString::fromUtf8(c.folder));
    }
    // ChangeExtension replaces an existing extension and adds one where there is none.
    EXPECT_EQ(ChangeExtension(QStringLiteral("report.docx"), QStringLiteral("txt")),
              QStringLiteral("report.txt"));
    EXPECT_EQ(ChangeExtension(QStringLiteral("report"), QStringLiteral("txt")),
              QStringLiteral("report.txt"));
}

TEST_F(FilesTest, FileAndFolderTestsTellThemApart)
{
    ASSERT_TRUE(WriteBytes(path("f.txt"), "x"));
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    // mkfifo creates a special file that is neither a regular file nor a folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);

    // FileExists is true for anything that is not a folder, the FIFO included, and false for an
    // empty path.
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_TRUE(FileExists(path("f.txt")));
    EXPECT_FALSE(FileExists(path("F.TXT"))); // never matched by letter case
    EXPECT_FALSE(FileExists(path("sub")));
    EXPECT_TRUE(FileExists(path("fifo")));
    EXPECT_FALSE(FileExists(path("missing")));

    // FolderExists accepts a trailing slash and ignores surrounding spaces.
    EXPECT_TRUE(FolderExists(path("sub")));
    EXPECT_TRUE(FolderExists(path("sub/")));
    EXPECT_TRUE(FolderExists(QStringLiteral("  ") + path("sub") + QStringLiteral(" ")));
    EXPECT_FALSE(FolderExists(path("f.txt")));
    EXPECT_FALSE(FolderExists(QString()));
}

TEST_F(FilesTest, SameFileIsDecidedByTheFileSystem)
{
    ASSERT_TRUE(WriteBytes(path("a.txt"), "x"));
    ASSERT_TRUE(WriteBytes(path("b.txt"), "x"));
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    ASSERT_TRUE(QFile::link(path("a.txt"), path("link.txt")));
    ASSERT_EQ(link(QFile::encodeName(path("a.txt")).constData(),
                   QFile::encodeName(path("hard.txt")).constData()),
              0);

    // Identity comes from the file system, so a .. path, a symbolic link and a hard link all
    // match, while a second file with equal bytes does not; a missing or empty path does not
    // match.
    EXPECT_TRUE(IsSameFile(path("a.txt"), path("a.txt")));
    EXPECT_TRUE(IsSameFile(path("a.txt"), path("sub/../a.txt")));
    EXPECT_TRUE(IsSameFile(path("a.txt"), path("link.txt")));
    EXPECT_TRUE(IsSameFile(path("a.txt"), path("hard.txt")));
    EXPECT_FALSE(IsSameFile(path("a.txt"), path("b.txt")));
    EXPECT_FALSE(IsSameFile(path("a.txt"), path("A.txt")));
    EXPECT_FALSE(IsSameFile(path("a.txt"), path("missing.txt")));
    EXPECT_FALSE(IsSameFile(path("a.txt"), QString()));
}

TEST_F(FilesTest, ReadFirstLinesSkipsEmptyLinesAndKnowsEveryLineEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int limit;
        const char* expected;
        int count;
    };
    // Any of CR LF, LF or CR ends a line, and empty lines are skipped and not counted. The kept
    // lines are joined with CR LF, with no line end after the last. Bytes are decoded as
    // Windows-1252, so 0x80 gives €.
    const Case cases[] = {
        {"crlf", "one\r\ntwo\r\nthree\r\n", 10, "one\r\ntwo\r\nthree", 3},
        {"lf", "one\ntwo\nthree", 10, "one\r\ntwo\r\nthree", 3},
        {"cr", "one\rtwo\rthree\r", 10, "one\r\ntwo\r\nthree", 3},
        {"mixed", "one\r\ntwo\nthree\rfour", 10, "one\r\ntwo\r\nthree\r\nfour", 4},
        {"empty lines", "\r\n\n\r\r\none\n\n\ntwo\r\n\r\n", 10, "one\r\ntwo", 2},
        {"limit", "1\n2\n3\n4\n5\n", 3, "1\r\n2\r\n3", 3},
        {"ansi", "caf\xe9 \x80\x96\n", 10, "caf\u00e9 \u20ac\u2013", 1},
        {"empty file", "", 10, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(path("lines.txt"), c.bytes));
        // The outputs start with other values to show that a success clears the description and
        // sets number to 0.
        QString description = QStringLiteral("old");
        int number = -1;
        int count = -1;
        EXPECT_EQ(ReadFirstLines(path("lines.txt"), c.limit, description, number, count),
                  QString::fromUtf8(c.expected));
        EXPECT_EQ(description, QString());
        EXPECT_EQ(number, 0);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(FilesTest, ReadFirstLinesStopsWithinALineThatNeverEnds)
{
    // The first line is 5 MiB with no end. The result stops at 4 MiB (4 << 20 = 4194304
    // characters), counted as one line, and the next line is not reached.
    ASSERT_TRUE(WriteBytes(path("long.txt"), QByteArray(5 << 20, 'a') + "\nnext\n"));
    QString description;
    int number = 0;
    int count = 0;
    EXPECT_EQ(ReadFirstLines(path("long.txt"), 10, description, number, count).size(), 4 << 20);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(number, 0);
}

TEST_F(FilesTest, ReadFirstLinesReportsAMissingFile)
{
    QString description;
    int number = 0;
    int count = 0;
    // A missing file gives an empty text, number 53 and the description File not found.
    EXPECT_EQ(ReadFirstLines(path("missing.txt"), 10, description, number, count), QString());
    EXPECT_EQ(number, 53);
    EXPECT_EQ(description, QStringLiteral("File not found"));
}

TEST_F(FilesTest, UserFilePathIsInTheConfigFolderAndMakesItsFolder)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The test shows 26 giving the generic config location and 5 giving an empty path.
    EXPECT_EQ(GetSpecialFolderPath(26), config);
    EXPECT_EQ(GetSpecialFolderPath(5), QString());
    // The folder is removed first so that the check below proves GetUserFilePath created it; it is
    // removed again afterwards.
    QDir(config + QStringLiteral("/KVT test")).removeRecursively();
    EXPECT_EQ(GetUserFilePath(QStringLiteral("kvt.usr"), QStringLiteral("KVT test")),
              config + QStringLiteral("/KVT test/kvt.usr"));
    EXPECT_TRUE(FolderExists(config + QStringLiteral("/KVT test")));
    QDir(config + QStringLiteral("/KVT test")).removeRecursively();
}

TEST(ProgramFolder, WithoutTheDataFileBesideTheProgramIsTheInstalledFolder)
{
    // The data file is not beside the test program, so the installed data folder is returned.
    EXPECT_EQ(ProgramFolder(), QStringLiteral(KVT_INSTALL_DATA_DIR));
}

TEST(OpenLink, UsesHttpsAndReportsAFailure)
{
    QStringList opened;
    bool succeed = true;
    // Records each address it is given and returns the current value of succeed.
    const auto open = [&](const QString& address) {
        opened << address;
        return succeed;
    };
    ScriptedPrompter prompter;

    // An uppercase HTTP scheme is rewritten to https, an https address passes unchanged, and a
    // success shows no message.
    OpenLink(prompter, open, QStringLiteral("HTTP://example.org/manual"));
    OpenLink(prompter, open, QStringLiteral("https://example.org/"));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/manual"),
                                   QStringLiteral("https://example.org/")}));
    EXPECT_TRUE(prompter.messages.isEmpty());

    succeed = false;
    // When opening fails, one exclamation message names the address after a CR LF.
    OpenLink(prompter, open, QStringLiteral("/tmp/x.pdf"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              QStringLiteral("No web browser could be started to open\r\n/tmp/x.pdf"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Cannot launch web browser"));
    EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
}

} // namespace
