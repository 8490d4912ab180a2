/*
 * Tests FollowSymbolicLinks and the FileReplacement class, whose written content reaches the
 * target only on commit. The fixture lists every entry of a temporary folder so that leftover
 * temporary files would show. Open failures are read from errno.
 */
#include "support/file_replacement.h"

#include "file_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct FileReplacementTest : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Hidden and system entries are included so that no leftover of a replacement escapes the
    // check.
    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

TEST_F(FileReplacementTest, LinksAreFollowedToTheFileTheyLeadTo)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(WriteBytes(path("sub/real.txt"), "real"));
    ASSERT_TRUE(QFile::link("sub/real.txt", path("one.txt")));
    // Relative targets are resolved against the folder of the link: sub/two.txt leads to
    // ../one.txt, which is one.txt in the test folder, which leads to sub/real.txt.
    ASSERT_TRUE(QFile::link("../one.txt", path("sub/two.txt")));
    ASSERT_TRUE(QFile::link("missing.txt", path("dangling.txt")));
    ASSERT_TRUE(QFile::link("loop2.txt", path("loop1.txt")));
    ASSERT_TRUE(QFile::link("loop1.txt", path("loop2.txt")));
    EXPECT_EQ(FollowSymbolicLinks(path("sub/real.txt")), path("sub/real.txt"));
    EXPECT_EQ(FollowSymbolicLinks(path("one.txt")), path("sub/real.txt"));
    EXPECT_EQ(FollowSymbolicLinks(path("sub/two.txt")), path("sub/real.txt"));
    // A dangling link gives the path it points at, a link loop gives back the path asked for, and
    // a path that does not exist is returned as it is.
    EXPECT_EQ(FollowSymbolicLinks(path("dangling.txt")), path("missing.txt"));
    EXPECT_EQ(FollowSymbolicLinks(path("loop1.txt")), path("loop1.txt"));
    EXPECT_EQ(FollowSymbolicLinks(path("none.txt")), path("none.txt"));

    // Links that go round are not replaced.
    FileReplacement loop(path("loop1.txt"));
    EXPECT_FALSE(loop.open());
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(QFileInfo(path("loop1.txt")).isSymLink());
}

TEST_F(FileReplacementTest, TheTargetChangesOnlyWhenCommitted)
{
    ASSERT_TRUE(WriteBytes(path("list.txt"), "earlier"));
    {
        FileReplacement dropped(path("list.txt"));
        ASSERT_TRUE(dropped.open());
        dropped.file().write("never seen");
        EXPECT_EQ(ReadBytes(path("list.txt")), QByteArray("earlier"));
    }
    EXPECT_EQ(ReadBytes(path("list.txt")), QByteArray("earlier"));
    FileReplacement cancelled(path("list.txt"));
    ASSERT_TRUE(cancelled.open());
    cancelled.file().write("never seen");
    cancelled.cancel();
    EXPECT_EQ(ReadBytes(path("list.txt")), QByteArray("earlier"));

    FileReplacement committed(path("list.txt"));
    ASSERT_TRUE(committed.open());
    committed.file().write("new");
    EXPECT_TRUE(committed.commit());
    EXPECT_EQ(ReadBytes(path("list.txt")), QByteArray("new"));
    EXPECT_EQ(entries(), QStringList{"list.txt"});

    // A target whose folder does not exist fails to open, with errno set to ENOENT.
    FileReplacement nowhere(path("missing/list.txt"));
    EXPECT_FALSE(nowhere.open());
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
