#include "input/input_file_check.h"

#include "file_helpers.h"
#include "test_context.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InputFileCheckTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestContext t;
};

TEST_F(InputFileCheckTest, SizeLabelMessagesAndCurrentFolder)
{
    const QString text = dir.path() + QStringLiteral("/in.txt");
    const QString empty = dir.path() + QStringLiteral("/empty.txt");
    ASSERT_TRUE(WriteBytes(text, QByteArray(1536, 'a')));
    ASSERT_TRUE(WriteBytes(empty, QByteArray()));
    const QString folder = dir.path() + u'/';
    struct Case {
        const char* name;
        QString path;
        bool startUpCompleted;
        bool result;
        QString label;
        QString prompt;
        QString title;
        QString currentFolder;
    };
    const Case cases[] = {
        {"text", text, true, true, "Filesize: 1.50 Kb", QString(), QString(), folder},
        {"empty", empty, true, false, "Filesize: 0 bytes", "Input file is zero-length.",
         "Empty file", folder},
        {"missing", folder + "missing.txt", true, false, QString(), "Input file does not exist.",
         "File not found", QString()},
        {"missing at start-up", folder + "missing.txt", false, false, QString(), QString(),
         QString(), folder},
        {"missing folder at start-up", folder + "gone/missing.txt", false, false, QString(),
         QString(), QString(), QString()},
        {"folder", dir.path(), true, false, QString(), "Input file does not exist.",
         "File not found", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.prompter.messages.clear();
        t.state.strCurrentFolder.clear();
        t.state.blnStartUpCompleted = c.startUpCompleted;
        t.settings.UTF8 = 1;
        t.host.setCaption(QStringLiteral("lblFilesize"), QStringLiteral("old"));
        EXPECT_EQ(InputFileOK(t.ctx, c.path), c.result);
        EXPECT_EQ(t.host.caption(QStringLiteral("lblFilesize")), c.label);
        EXPECT_EQ(t.prompter.prompts(), c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt});
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(t.prompter.messages[0].title, c.title);
            EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
        }
        // A missing file after start-up unticks the UTF-8 box.
        EXPECT_EQ(t.settings.UTF8, c.title == QLatin1String("File not found") ? 0 : 1);
        EXPECT_EQ(t.state.strCurrentFolder, c.currentFolder);
    }
    // An empty path is refused silently and leaves the label alone.
    t.prompter.messages.clear();
    t.host.setCaption(QStringLiteral("lblFilesize"), QStringLiteral("old"));
    EXPECT_FALSE(InputFileOK(t.ctx, QString()));
    EXPECT_EQ(t.host.caption(QStringLiteral("lblFilesize")), QStringLiteral("old"));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

} // namespace
