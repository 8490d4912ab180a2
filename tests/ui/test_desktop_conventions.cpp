// What a desktop program is expected to do: recent input files and the window's geometry kept
// between runs, the standard shortcuts, files and folders dropped onto the window, and messages
// that grow to their text.
#include "main_window_fixture.h"

#include "support/program_text.h"
#include "ui/popup.h"
#include "ui/qt_prompter.h"
#include "ui/recent_files.h"
#include "ui/results_table_panel.h"
#include "ui/window_state.h"
#include "ui/word_chart.h"
#include "ui/word_chart_pane.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(RecentFilesTest, MostRecentFirstEachOnceAtMostTen)
{
    RecentFiles recent;
    recent.add(QStringLiteral("/a/one.txt"));
    recent.add(QStringLiteral("/a/two.txt"));
    recent.add(QStringLiteral("/a/../a/one.txt")); // the same file, taken again
    recent.add(QStringLiteral("  "));
    EXPECT_EQ(recent.paths(), QStringList({"/a/one.txt", "/a/two.txt"}));
    recent.add(QStringLiteral("relative.txt"));
    EXPECT_EQ(recent.paths().first(), QDir::current().absoluteFilePath("relative.txt"));
    recent.remove(QStringLiteral("/a/two.txt"));
    EXPECT_EQ(recent.paths().size(), 2);

    QStringList many;
    for (int i = 0; i < 14; ++i)
        many << QStringLiteral("/f/%1").arg(i);
    many.insert(3, QStringLiteral("/f/0"));
    const RecentFiles read(many);
    ASSERT_EQ(read.paths().size(), RecentFiles::kLimit);
    EXPECT_EQ(read.paths().first(), QStringLiteral("/f/0"));
    EXPECT_EQ(read.paths().last(), QStringLiteral("/f/9"));
}

TEST(WindowStateFileTest, KeepsGeometryAndAnyPathAndSkipsWhatItDoesNotKnow)
{
    QTemporaryDir dir;
    const QString path = WindowStateFilePath(dir.filePath("kvt.usr"));
    EXPECT_EQ(QFileInfo(path).dir(), QDir(dir.path()));
    EXPECT_TRUE(ReadWindowState(path).recentFiles.isEmpty()); // none yet

    SavedWindowState state;
    state.geometry = QByteArray("\x01\x02geometry\xff", 11);
    state.recentFiles = {"/plain/path.txt", "/with\nline\rbreaks.txt", "C:\\back\\slash\\n.txt",
                         "/ünïcode/файл.txt", "/ends/with/backslash\\"};
    state.resultsView = "table";
    ASSERT_EQ(WriteWindowState(path, state), QString());
    const SavedWindowState read = ReadWindowState(path);
    EXPECT_EQ(read.geometry, state.geometry);
    EXPECT_EQ(read.recentFiles, state.recentFiles);
    EXPECT_EQ(read.resultsView, state.resultsView);

    // A later version's line and a broken one are skipped.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("later=something\nno equals sign\n=empty name\n");
    file.close();
    EXPECT_EQ(ReadWindowState(path).recentFiles, state.recentFiles);

    EXPECT_NE(WriteWindowState(dir.filePath("missing/kvt.state"), state), QString());
}

class DesktopConventionsTest : public MainWindowTest {
protected:
    static void activate(TestWindow& t)
    {
        t.w().show();
        t.w().activateWindow();
        QApplication::setActiveWindow(&t.w());
        QCoreApplication::processEvents();
    }
    static QToolButton* recentButton(TestWindow& t)
    {
        return t.c<QToolButton>("recentInputsButton");
    }
    // The recent menu's entries as shown, filled as when it opens.
    static QList<QAction*> recentEntries(TestWindow& t)
    {
        recentButton(t)->click();
        auto* menu = t.w().findChild<QMenu*>(QStringLiteral("recentInputsMenu"));
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
        Q_EMIT menu->aboutToShow();
        QList<QAction*> entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a;
        return entries;
    }
};

// Two lifetimes of the window over one configuration folder: the second opens where the first
// was closed, with the same recent inputs.
TEST_F(DesktopConventionsTest, RecentFilesGeometryAndViewSurviveARestart)
{
    const QString first = writeFile("first.txt", "one two three\r\n");
    const QString second = writeFile("second.txt", "four five six\r\n");
    QDir(dir.path()).mkdir("folder");
    const QString folder = dir.filePath("folder");
    QRect closedAt;
    {
        TestWindow t;
        ASSERT_TRUE(t.started);
        typePath(t, 0, first);
        typePath(t, 0, second);
        t.w().takeInputs({folder}, folder);
        t.w().resize(760, 520);
        t.w().move(40, 30);
        t.w().setResultsView(MainWindow::ResultsView::Chart);
        QCoreApplication::processEvents();
        closedAt = t.w().geometry();
        t.w().close();
    }
    const QString stateFile =
        WindowStateFilePath(UiEnvironment::configFolder() + "/kvtcount/kvt.usr");
    EXPECT_TRUE(QFile::exists(stateFile));

    TestWindow t;
    ASSERT_TRUE(t.started);
    EXPECT_EQ(t.w().recentFiles().paths(), QStringList({folder, second, first}));
    EXPECT_EQ(t.w().geometry(), closedAt);
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::Chart);
    const QList<QAction*> entries = recentEntries(t);
    ASSERT_EQ(entries.size(), 4); // three and "Clear the list"
    EXPECT_TRUE(entries[1]->text().startsWith("&2 ")) << entries[1]->text().toStdString();
    EXPECT_TRUE(entries[1]->text().endsWith(QDir::toNativeSeparators(second)));

    // Choosing one takes it as the input: a file as if typed, a folder as the Folder button.
    entries[1]->trigger();
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), second);
    EXPECT_TRUE(t.w().inputs().isEmpty());
    EXPECT_EQ(t.w().recentFiles().paths().first(), second);
    recentEntries(t)[1]->trigger(); // the folder, now second
    EXPECT_EQ(t.w().inputs(), QStringList{folder});

    // One that has gone is told as a typed path is, and leaves the list.
    QFile::remove(first);
    t.prompter.messages.clear();
    recentEntries(t)[2]->trigger();
    EXPECT_FALSE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(t.w().recentFiles().paths().contains(first));
    EXPECT_FALSE(ReadWindowState(stateFile).recentFiles.contains(first));

    // Clearing the list clears the kept one too.
    recentEntries(t).last()->trigger();
    EXPECT_TRUE(t.w().recentFiles().paths().isEmpty());
    EXPECT_TRUE(ReadWindowState(stateFile).recentFiles.isEmpty());
    const QList<QAction*> none = recentEntries(t);
    ASSERT_EQ(none.size(), 1);
    EXPECT_FALSE(none[0]->isEnabled());
}

// A file dropped onto the window becomes the input file; a folder, or several files, the inputs
// of one count.
TEST_F(DesktopConventionsTest, DroppedFilesAndFoldersBecomeTheInput)
{
    const QString file = writeFile("dropped.txt", "alpha beta\r\n");
    const QString other = writeFile("other.txt", "gamma\r\n");
    QDir(dir.path()).mkdir("tree");
    const QString folder = dir.filePath("tree");
    TestWindow t;
    const auto drop = [&t](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&t.w(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&t.w(), &event);
        t.prompter.messages.clear();
    };
    drop({file});
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), file);
    EXPECT_TRUE(t.w().inputs().isEmpty());
    drop({folder});
    EXPECT_EQ(t.w().inputs(), QStringList{folder});
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), folder);
    drop({file, other});
    EXPECT_EQ(t.w().inputs(), QStringList({file, other}));
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), QStringLiteral("2 files"));
    // A single file or folder is a recent input; a set of files is not one.
    EXPECT_EQ(t.w().recentFiles().paths(), QStringList({folder, file}));
}

// Each standard shortcut, pressed as the window system delivers it, does what its button does.
TEST_F(DesktopConventionsTest, ShortcutsTriggerTheirActions)
{
    const QString input = writeFile("text.txt", "the cat and the hat\r\n");
    TestWindow t;
    activate(t);
    QWidget* window = &t.w();

    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(t.prompter.fileRequests.size(), 1);
    EXPECT_EQ(t.prompter.fileRequests[0].title, QStringLiteral("Specify input file"));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(t.prompter.fileRequests.size(), 2);
    EXPECT_EQ(t.prompter.fileRequests[1].title, QStringLiteral("Specify output file"));

    typePath(t, 0, input);
    t.c<QPushButton>("settingsButton")->setFocus();
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    waitForCount(t);
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    EXPECT_TRUE(shownOutput(t).contains(QLatin1String("cat")));

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shownOutput(t));
    // In a box with a selection, Ctrl+C copies the selection.
    QLineEdit* path = t.c<QLineEdit>("inputPathEdit");
    path->setFocus();
    path->setSelection(0, 4);
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), input.left(4));

    QTest::keyClick(window, Qt::Key_F1);
    QWidget* help = t.w().findChild<QDialog*>(QStringLiteral("helpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->hide();
    activate(t);

    // Esc during a count asks, as the Stop button does; answered No, the count goes on.
    const QString big = bigFile(4000);
    typePath(t, 0, big);
    typePath(t, 1, dir.filePath("out.txt"));
    t.prompter.messages.clear();
    t.prompter.answers.push_back(Answer::No);
    t.c<QPushButton>("countButton")->click();
    QElapsedTimer clock;
    clock.start();
    while (t.w().host().caption("countButton") != GetProgramText(TextId::Stop) &&
           t.w().isCounting() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(t.w().isCounting());
    QTest::keyClick(window, Qt::Key_Escape);
    waitForCount(t);
    ASSERT_EQ(t.prompter.messages.size(), 1) << t.prompter.prompts().join('|').toStdString();
    EXPECT_EQ(t.prompter.messages[0].prompt, GetProgramText(TextId::StopQuestion));
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    // Without a count Esc asks nothing.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(t.prompter.messages.size(), 1);
}

// The chart is the third view beside the list and the table: it shows the last count's words
// as the table shows them, filter included.
TEST_F(DesktopConventionsTest, ChartTabShowsTheCountedWords)
{
    const QString input = writeFile("text.txt", "zebra lion zebra tiger zebra lion\r\n");
    TestWindow t;
    auto* tabs = t.c<QTabBar>("resultsViewTabs");
    ASSERT_EQ(tabs->count(), 3);
    typePath(t, 0, input);
    count(t);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::Chart);
    EXPECT_TRUE(t.w().chartPane().isVisible());
    WordChart& chart = t.w().chartPane().chart();
    const auto shows = [&chart](qint32 rows) {
        return QTest::qWaitFor([&] { return chart.rowCount() == rows; }, 5000);
    };
    EXPECT_TRUE(shows(t.ctx().session.counted.table.includedCount()));
    EXPECT_EQ(chart.topWords(), QStringList({"zebra", "lion", "tiger"}));
    t.w().resultsTable().findChild<QLineEdit*>("tableFilterEdit")->setText("i");
    t.w().resultsTable().applyFilter();
    EXPECT_TRUE(shows(2));
    EXPECT_EQ(chart.topWords(), QStringList({"lion", "tiger"}));
    t.c<QPushButton>("clearResultsButton")->click();
    EXPECT_TRUE(shows(0));
}

// A long message in a large font: the box grows to hold it, inside the screen.
TEST_F(DesktopConventionsTest, LongMessagesAreNotClipped)
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 2.5);
    QApplication::setFont(large);
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("This is a long message that has to wrap over several lines. ");
    QWidget owner;
    owner.resize(600, 400);
    owner.show();

    // Every label of the window shows its whole text, inside the window and the screen; a text
    // too long for the screen may be scrolled.
    const auto expectWhole = [](QWidget* box) {
        ASSERT_NE(box, nullptr);
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->width(), screen.width());
        EXPECT_LE(box->height(), screen.height());
        int labels = 0;
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            ++labels;
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            EXPECT_LE(needed, label->height()) << label->objectName().toStdString();
            EXPECT_LE(label->minimumSizeHint().width(), label->width() + 1);
            QWidget* shown = label;
            for (QWidget* w = label; w && w != box; w = w->parentWidget()) {
                auto* area = qobject_cast<QScrollArea*>(w);
                if (!area)
                    continue;
                shown = w;
                // Scrolled only when the window could not be made high enough.
                if (box->height() < screen.height() * 9 / 10 - 1)
                    EXPECT_LE(label->height(), area->viewport()->height());
            }
            EXPECT_TRUE(QRect(QPoint(), box->size())
                            .contains(QRect(shown->mapTo(box, QPoint()), shown->size())))
                << label->objectName().toStdString();
        }
        EXPECT_GT(labels, 0);
    };

    QtPrompter prompter(&owner);
    for (const QString& shown : {text, text.repeated(8)}) {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            expectWhole(box);
            if (box)
                qobject_cast<QDialog*>(box)->reject();
        });
        prompter.tell(shown, Icon::Information, QStringLiteral("Long"));
    }

    // The timed note: asked for 160 × 20 pixels, as settings_changes does, it takes what its
    // text needs, and stands over its window.
    for (const QString& shown : {QStringLiteral("Settings saved."), text.left(text.size() / 2)}) {
        QTimer::singleShot(0, [&] {
            auto* note = owner.findChild<PopUpWindow*>();
            ASSERT_NE(note, nullptr);
            expectWhole(note);
            EXPECT_GT(note->height(), 20);
            EXPECT_TRUE(owner.frameGeometry().contains(note->geometry().center()));
            note->timer().stop();
            note->reject();
        });
        prompter.popUp(shown, 160, 20, 60000, 433, 346);
    }
    QApplication::setFont(normal);
}

} // namespace
