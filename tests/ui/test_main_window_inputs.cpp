// The main window with several inputs: files chosen together, a folder, files dropped onto it.

#include "main_window_fixture.h"

#include "engine/word_table.h"
#include "file_helpers.h"

#include <QDropEvent>
#include <QMap>
#include <QMimeData>
#include <QUrl>

namespace {

// Fixture for the main window taking several files at once, a folder, or files dropped onto it;
// its helpers read the counted words back and simulate a drag and drop.
class MainWindowInputsTest : public MainWindowTest {
protected:
    // Collects each counted word with its frequency; the table's words are indexed from 1 to
    // wordCount inclusive.
    static QMap<QString, qint32> counted(TestWindow& t)
    {
        QMap<QString, qint32> m;
        const WordTable& table = t.w().session().counted.table;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            m.insert(table.word(i).toString(), table.frequency(i));
        return m;
    }
    // Sends a drag-enter and then a drop carrying the paths as local-file URLs; the drop is sent
    // only once the enter has been accepted, as in a real drag.
    static void drop(TestWindow& t, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&t.w(), &enter);
        // ASSERT_TRUE returns from this helper on failure, so no drop follows a refused enter.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&t.w(), &dropped);
    }
    QString caption(TestWindow& t, const char* control)
    {
        return t.w().host().caption(QString::fromUtf8(control));
    }
};

TEST_F(MainWindowInputsTest, FilesChosenTogetherAreCountedIntoOneList)
{
    // beta appears once in each of the three files, so 1+1+1 gives 3; the tags of the HTML file
    // add no words.
    const QStringList files = {writeFile("a.txt", "alpha beta\r\n"),
                               writeFile("b.txt", "beta gamma\r\n"),
                               writeFile("c.html", "<p>beta <b>delta</b></p>\r\n")};
    TestWindow t;
    t.prompter.fileLists.push_back(files);
    t.c<QPushButton>("inputBrowseButton")->click();
    ASSERT_EQ(t.prompter.fileRequests.size(), 1);
    EXPECT_EQ(t.prompter.fileRequests[0].kind, FileRequest::OpenSeveral);
    // Several chosen files show as a count in the path box rather than as a path.
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), QStringLiteral("3 files"));
    count(t);
    const QMap<QString, qint32> expected = {{"alpha", 1}, {"beta", 3}, {"delta", 1}, {"gamma", 1}};
    EXPECT_EQ(counted(t), expected);
    EXPECT_EQ(caption(t, "fileSizeLabel"), QStringLiteral("Files: 3"));

    // A path typed into the box is one file again.
    typePath(t, 0, files[0]);
    count(t);
    EXPECT_EQ(counted(t), (QMap<QString, qint32>{{"alpha", 1}, {"beta", 1}}));

    // One file chosen is counted as before.
    t.prompter.fileLists.push_back({files[1]});
    t.c<QPushButton>("inputBrowseButton")->click();
    // A single chosen file shows its own path, not "1 files".
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), files[1]);
}

TEST_F(MainWindowInputsTest, AFolderIsCountedAndWhatCannotBeReadIsSkipped)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder/sub"));
    writeFile("folder/a.txt", "alpha beta\r\n");
    writeFile("folder/sub/b.txt", "beta\r\n");
    // Not a zip archive, so it cannot be read as a docx and is counted as skipped.
    writeFile("folder/broken.docx", "not a zip\r\n");
    const QString folder = dir.filePath("folder");
    TestWindow t;
    t.prompter.files.push_back(folder);
    t.c<QPushButton>("inputFolderButton")->click();
    ASSERT_EQ(t.prompter.fileRequests.size(), 1);
    EXPECT_EQ(t.prompter.fileRequests[0].kind, FileRequest::Folder);
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), folder);
    // Cleared so that the checks below see only the messages the count itself raises.
    t.prompter.messages.clear();
    count(t);
    // beta counts 2, one from a.txt and one from sub/b.txt, so subfolders are read too.
    EXPECT_EQ(counted(t), (QMap<QString, qint32>{{"alpha", 1}, {"beta", 2}}));
    EXPECT_EQ(caption(t, "fileSizeLabel"), QStringLiteral("Files: 2 (1 skipped)"));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(t.prompter.messages[0].prompt.contains(dir.filePath("folder/broken.docx")));
}

TEST_F(MainWindowInputsTest, FilesDroppedOntoTheWindowAreTheInput)
{
    const QString a = writeFile("a.txt", "alpha beta\r\n");
    const QString b = writeFile("b.txt", "beta gamma\r\n");
    TestWindow t;
    // Two dropped files become the input just as two chosen files would.
    drop(t, {a, b});
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), QStringLiteral("2 files"));
    count(t);
    EXPECT_EQ(counted(t), (QMap<QString, qint32>{{"alpha", 1}, {"beta", 2}, {"gamma", 1}}));

    // One file dropped is chosen as the file dialog chooses it.
    drop(t, {b});
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), b);
    count(t);
    // Only b.txt's words remain; a.txt's alpha is gone after the second drop.
    EXPECT_EQ(counted(t), (QMap<QString, qint32>{{"beta", 1}, {"gamma", 1}}));
}

} // namespace
