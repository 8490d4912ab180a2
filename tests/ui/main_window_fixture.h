#pragma once

// The main window's tests: a fresh configuration, files in a temporary folder, and the steps a
// user takes (typing a path, clicking Count and waiting for the count).

#include "file_helpers.h"
#include "ui/widget_host.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts without remembered settings.
        QDir(UiEnvironment::configFolder()).removeRecursively();
        ASSERT_TRUE(dir.isValid());
        QGuiApplication::clipboard()->clear();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    // A text of `repeats` × 500 words, 500 of them distinct, longer than one event-pump interval
    // to read.
    QString bigFile(int repeats)
    {
        QByteArray line;
        for (int i = 0; i < 500; ++i)
            line +=
                "wor" + QByteArray(1, char('a' + i % 26)) + QByteArray(1, char('a' + i / 26)) + ' ';
        line += "\r\n";
        QByteArray all;
        for (int i = 0; i < repeats; ++i)
            all += line;
        return writeFile("big.txt", all);
    }

    // Types a path into a file row and leaves the box, as a user would.
    void typePath(TestWindow& t, int row, const QString& path)
    {
        QLineEdit* box =
            row == 0 ? t.c<QLineEdit>("inputPathEdit") : t.c<QLineEdit>("outputPathEdit");
        box->setText(path);
        box->setModified(true);
        t.w().onPathEditLeft(row);
        // Choosing an input file offers its language's common words; that is not under test.
        t.prompter.messages.clear();
    }

    QString shownOutput(TestWindow& t) { return t.c<QPlainTextEdit>("resultsEdit")->toPlainText(); }

    // Lets the window's events run until its count has ended.
    static void waitForCount(TestWindow& t)
    {
        QElapsedTimer clock;
        clock.start();
        while (t.w().isCounting() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(t.w().isCounting());
    }
    // Clicks the count button and waits for the count to end.
    static void count(TestWindow& t)
    {
        t.c<QPushButton>("countButton")->click();
        waitForCount(t);
    }

    QTemporaryDir dir;
};
