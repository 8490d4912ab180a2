/*
 * Tests CheckInputFile, which checks a chosen input path and reports through the prompter. Each
 * case compares ok, missing, the size caption, the shown prompt with its title and icon, and the
 * folder it returns.
 */
#include "input/input_file_check.h"

#include "file_helpers.h"
#include "qstring_printer.h"
#include "scripted_prompter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InputFileCheckTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(InputFileCheckTest, SizeLabelMessagesAndCurrentFolder)
{
    const QString text = dir.path() + QStringLiteral("/in.txt");
    const QString empty = dir.path() + QStringLiteral("/empty.txt");
    // 1536 bytes are 1.5 × 1024, shown as "1.50 KB".
    ASSERT_TRUE(WriteBytes(text, QByteArray(1536, 'a')));
    ASSERT_TRUE(WriteBytes(empty, QByteArray()));
    const QString folder = dir.path() + u'/';
    struct Case {
        const char* name;
        QString path;
        bool startUpCompleted;
        bool result;
        bool missing;
        std::optional<QString> label;
        QString prompt;
        QString title;
        QString currentFolder;
    };
    // An empty file gets a size label but is not ok. A folder path counts as missing. Before
    // start-up completes a missing file raises no prompt, yet still yields its folder if that
    // folder exists.
    const Case cases[] = {
        {"text", text, true, true, false, "Filesize: 1.50 KB", QString(), QString(), folder},
        {"empty", empty, true, false, false, "Filesize: 0 bytes", "Input file is zero-length.",
         "Empty file", folder},
        {"missing", folder + "missing.txt", true, false, true, QString(),
         "Input file does not exist.", "File not found", QString()},
        {"missing at start-up", folder + "missing.txt", false, false, true, QString(), QString(),
         QString(), folder},
        {"missing folder at start-up", folder + "gone/missing.txt", false, false, true, QString(),
         QString(), QString(), QString()},
        {"folder", dir.path(), true, false, true, QString(), "Input file does not exist.",
         "File not found", QString()},
        // An empty path is refused silently and leaves the label alone.
        {"no path", QString(), true, false, false, std::nullopt, QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so each case sees only its own prompts.
        prompter.messages.clear();
        const InputFileCheck check = CheckInputFile(prompter, c.path, c.startUpCompleted);
        EXPECT_EQ(check.ok, c.result);
        EXPECT_EQ(check.missing, c.missing);
        EXPECT_EQ(check.sizeCaption, c.label);
        EXPECT_EQ(prompter.prompts(), c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt});
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(prompter.messages[0].title, c.title);
            // Each prompt here uses the exclamation icon.
            EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
        }
        EXPECT_EQ(check.folder, c.currentFolder);
    }
}

} // namespace
