/*
 * Checks reading and writing of the settings file through readSettingsFile and writeSettingsFile,
 * using a fixture that holds a temporary folder and one Settings object. Writes are compared byte
 * for byte with defaultFile() from the line helpers. Broken inputs are built by replacing single
 * lines of that file, and each read error is expected as an exact message string. Failed saves
 * must leave the earlier file and the folder untouched. The last test points XDG_CONFIG_HOME at
 * the temporary folder to place the user settings file there, then restores the old value.
 */
#include "settings/settings_file.h"

#include "file_helpers.h"
#include "qstring_printer.h"
#include "settings_file_lines.h"
#include "support/program_text.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh QTemporaryDir, which is removed with its contents when the fixture is
// destroyed, so files from one test do not reach the next.
class SettingsFile : public ::testing::Test {
protected:
    // Names a file inside the temporary folder; the file need not exist.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Reads bytes written to a file of the temporary folder into settings.
    QString restore(const QByteArray& bytes)
    {
        // Every call reuses test.kvt, overwriting the bytes of the previous case, and reads them
        // into the shared settings; the returned string is the read's error message.
        const QString file = path(QStringLiteral("test.kvt"));
        EXPECT_TRUE(WriteBytes(file, bytes));
        return readSettingsFile(file, settings);
    }

    QTemporaryDir dir;
    Settings settings;
};

} // namespace

// Three fields are set and the rest keep their defaults; the written file must equal defaultFile()
// exactly, which fixes the line count, the Windows-1252 bytes and the CR LF endings.
TEST_F(SettingsFile, WritesTheFortyLinesInWindows1252WithCrLf)
{
    settings.InputFile = QStringLiteral("/texts/a.txt");
    settings.WordsToIgnore = QStringLiteral("and the");
    settings.CommonWordsFile = QStringLiteral("/data/cwds_en.txt");
    EXPECT_EQ(writeSettingsFile(path(QStringLiteral("kvt.usr")), settings), QString());
    EXPECT_EQ(ReadBytes(path(QStringLiteral("kvt.usr"))), defaultFile());

    // Ä, the en dash and Œ all exist in Windows-1252, so the file stays single-byte: each becomes
    // one byte, and the path is written quoted, followed by an empty quoted line.
    settings.InputFile = QStringLiteral("/texts/\u00C4pfel \u2013 \u0152uvre.txt");
    const QString named = path(QStringLiteral("mine.kvt"));
    EXPECT_EQ(writeSettingsFile(named, settings), QString());
    EXPECT_TRUE(ReadBytes(named).startsWith("\"/texts/\xC4pfel \x96 \x8Cuvre.txt\"\r\n\"\"\r\n"));
}

TEST_F(SettingsFile, OnlyPathsWindows1252CannotHoldMakeAUtf8File)
{
    // Cyrillic letters have no Windows-1252 byte, so the file switches to UTF-8 with a leading
    // UTF-8 byte order mark, yet keeps the same number of lines.
    settings.InputFile = QStringLiteral("/tmp/\u044F\u0431\u043B\u043E\u043A\u043E.txt");
    const QString file = path(QStringLiteral("u.kvt"));
    ASSERT_EQ(writeSettingsFile(file, settings), QString());
    const QByteArray bytes = ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"/tmp/"));
    EXPECT_EQ(linesOf(bytes).size(), kSettingsFileLines);
}

TEST_F(SettingsFile, BrokenFilesGiveTheRestoreErrorAndNeverCrash)
{
    const QString restoreError = QStringLiteral("Error when attempting to restore settings: ");
    const QList<QByteArray> good = linesOf(defaultFile());
    // with(n, v) gives the default file with line n, counted from 1, replaced by v, so each case
    // breaks exactly one line.
    const auto with = [&](int line, const QByteArray& value) {
        QList<QByteArray> lines = good;
        lines[line - 1] = value;
        return joinLines(lines);
    };
    // firstLines(38) keeps only the first 38 lines, two short of the forty named by the first
    // test.
    const auto firstLines = [&](int n) { return joinLines(good.mid(0, n)); };
    // Each byte is (i * 37 + 11) mod 256, for example 11, 48 and 85 for i = 0, 1 and 2; since 37
    // is odd, every byte value appears, 16 times over 4096 bytes.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37 + 11) % 256);
    // A single quoted line of 20 MiB placed before a valid file must be refused as an invalid
    // format rather than read.
    const QByteArray hugeLine = "\"" + QByteArray(20 * 1024 * 1024, 'x') + "\"\r\n";

    struct Case {
        const char* name;
        QByteArray bytes;
        QString result;
    } cases[] = {
        {"empty file", "", restoreError + QStringLiteral("Input past end of file")},
        {"38 lines", firstLines(38), restoreError + QStringLiteral("Input past end of file")},
        {"truncated in line 20", defaultFile().left(100),
         restoreError + QStringLiteral("Input past end of file")},
        {"text in a number line", with(8, "three"), restoreError + QStringLiteral("Type mismatch")},
        {"text in a placeholder line", with(22, "x"),
         restoreError + QStringLiteral("Type mismatch")},
        {"position past the list", with(36, "10"),
         restoreError + QStringLiteral("Invalid property value")},
        {"position below -1", with(10, "-2"),
         restoreError + QStringLiteral("Invalid property value")},
        {"check value 2", with(17, "2"), restoreError + QStringLiteral("Invalid property value")},
        {"number out of range", with(35, "99999"), restoreError + QStringLiteral("Overflow")},
        {"list without a choice", with(35, "-1"), QStringLiteral("Invalid combo box index")},
        {"binary file", binary, restoreError + QStringLiteral("Type mismatch")},
        {"huge line", hugeLine + defaultFile(),
         restoreError + QStringLiteral("Invalid file format")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(restore(c.bytes), c.result);
    }

    // A missing file and a folder given as the file are reported differently: File not found
    // versus Path/File access error.
    EXPECT_EQ(readSettingsFile(path(QStringLiteral("missing.kvt")), settings),
              restoreError + QStringLiteral("File not found"));
    EXPECT_EQ(readSettingsFile(dir.path(), settings),
              restoreError + QStringLiteral("Path/File access error"));
}

TEST_F(SettingsFile, AFailedSaveLeavesTheOldFileWholeAndNoOtherFile)
{
    const QString file = path(QStringLiteral("keep.kvt"));
    ASSERT_TRUE(WriteBytes(file, defaultFile()));
    // A folder named like a settings file makes the first save fail at the target itself.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.kvt")));
    const QString saveError = QStringLiteral("Error when attempting to save settings: ");

    // Only the prefix is checked here; the reason text after it is not fixed by the test.
    EXPECT_TRUE(
        writeSettingsFile(path(QStringLiteral("folder.kvt")), settings).startsWith(saveError));
    EXPECT_EQ(writeSettingsFile(path(QStringLiteral("no/such/folder.kvt")), settings),
              saveError + QStringLiteral("Path not found"));
    // keep.kvt is a regular file, so nothing can be created beneath it.
    EXPECT_EQ(
        writeSettingsFile(path(QStringLiteral("keep.kvt/x.kvt")), settings).left(saveError.size()),
        saveError);
    // The earlier file keeps its bytes, and the listing, which includes hidden files, holds only
    // keep.kvt, so no temporary file is left behind by the failed saves.
    EXPECT_EQ(ReadBytes(file), defaultFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"keep.kvt"}));
}

TEST_F(SettingsFile, ASymbolicLinkStaysALink)
{
    // A settings file kept elsewhere and linked into place (as dotfiles often are): the file
    // behind the link is saved, the link stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept")));
    const QString real = path(QStringLiteral("kept/kvt.usr"));
    ASSERT_TRUE(WriteBytes(real, "old"));
    // The link target is relative and is resolved against the link's own folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("kept/kvt.usr"), path(QStringLiteral("kvt.usr"))));
    EXPECT_EQ(writeSettingsFile(path(QStringLiteral("kvt.usr")), settings), QString());
    // After a save through the link it is still a link, and the real file holds exactly what a
    // save to a plain path writes.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("kvt.usr"))).isSymLink());
    EXPECT_EQ(writeSettingsFile(path(QStringLiteral("plain.usr")), settings), QString());
    EXPECT_EQ(ReadBytes(real), ReadBytes(path(QStringLiteral("plain.usr"))));
}

TEST_F(SettingsFile, UserSettingsFileLivesInTheProgramsConfigFolder)
{
    // The text table is loaded and must yield entries before the environment is changed, so a
    // failed ASSERT here returns with XDG_CONFIG_HOME untouched.
    ASSERT_GT(LoadTextTable(QStringLiteral(KVT_DATA_DIR "/kvt.dat")), 0);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString file = GetUserSettingsFilePath();
    // The call creates the kvtcount folder but not the file itself.
    EXPECT_EQ(file, dir.path() + QStringLiteral("/kvtcount/kvt.usr"));
    EXPECT_TRUE(QFileInfo(dir.path() + QStringLiteral("/kvtcount")).isDir());
    EXPECT_FALSE(QFileInfo::exists(file));
    // Only EXPECTs run after the change above, so this restore runs even when one of them failed.
    qputenv("XDG_CONFIG_HOME", oldConfig);
}
