// The main window as a keyboard user meets it: Tab order, leaving the path boxes, the state a
// typed path leaves behind, the output file that is replaced, and a count with the words shown.
#include "main_window_fixture.h"

#include "results/listing.h"
#include "support/program_text.h"
#include "zip_builder.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QStatusBar>

namespace {

class MainWindowKeyboardTest : public MainWindowTest {
protected:
    // Presses a key on the control that has the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
    }
    // Shows the window as the active one, so that it takes the keyboard's focus.
    static void activate(TestWindow& t)
    {
        t.w().show();
        t.w().activateWindow();
        QApplication::setActiveWindow(&t.w());
        QCoreApplication::processEvents();
    }
    // The controls that Tab should reach: enabled, shown, taking the focus. The source is one
    // stop, its chosen button: the arrow keys move between the two.
    static QSet<QWidget*> tabStops(TestWindow& t)
    {
        QSet<QWidget*> stops;
        for (QWidget* w : t.w().findChildren<QWidget*>()) {
            auto* radio = qobject_cast<QRadioButton*>(w);
            if (w->window() == &t.w() && w->isVisibleTo(&t.w()) && w->isEnabled() &&
                w->focusPolicy() != Qt::NoFocus && !w->inherits("QScrollBar") &&
                !(radio && !radio->isChecked()))
                stops.insert(w);
        }
        return stops;
    }
    static QString names(const QList<QWidget*>& widgets)
    {
        QStringList n;
        for (QWidget* w : widgets)
            n << w->objectName();
        return n.join(' ');
    }
};

// Tab and Shift+Tab each go round every enabled control, in opposite orders, on a fresh start and
// once paths have been typed (which enables the Clear buttons and "Disable").
TEST_F(MainWindowKeyboardTest, TabAndShiftTabVisitEveryEnabledControl)
{
    const QString input = writeFile("text.txt", "one two three\r\n");
    TestWindow t;
    activate(t);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        if (step == 1) {
            typePath(t, 0, input);
            typePath(t, 1, dir.filePath("list.txt"));
        }
        t.c<QPushButton>("inputBrowseButton")->setFocus(Qt::TabFocusReason);
        const QSet<QWidget*> expected = tabStops(t);
        const int stops = int(expected.size());
        QList<QWidget*> forward, backward;
        for (int i = 0; i < stops; ++i) {
            forward << QApplication::focusWidget();
            press(Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), forward.first()) << names(forward).toStdString();
        for (int i = 0; i < stops; ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(QApplication::focusWidget());
        }
        EXPECT_EQ(names(backward), names(forward));
        const QSet<QWidget*> visited(forward.begin(), forward.end());
        EXPECT_EQ(visited.size(), expected.size()) << names(forward).toStdString();
        EXPECT_EQ(visited, expected)
            << names(forward).toStdString() << " / " << names(expected.values()).toStdString();
        EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    }
}

// Leaving a path box checks the path only when the user changed it: an unchanged input path
// keeps the list and its counters, an empty output path is not an error, and a wrong extension
// is pointed out once.
TEST_F(MainWindowKeyboardTest, LeavingAPathBoxChecksOnlyAChangedPath)
{
    const QString input = writeFile("text.txt", "red fish blue fish\r\n");
    TestWindow t;
    typePath(t, 0, input);
    count(t);
    activate(t);
    const QString list = shownOutput(t);
    ASSERT_FALSE(list.isEmpty());

    for (const char* box : {"inputPathEdit", "outputPathEdit", "inputPathEdit"}) {
        SCOPED_TRACE(box);
        t.c<QLineEdit>(box)->setFocus(Qt::MouseFocusReason);
        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), t.c<QLineEdit>(box));
        EXPECT_EQ(shownOutput(t), list);
        EXPECT_TRUE(t.ctx().session.wordsCounted);
        EXPECT_FALSE(t.c<QLabel>("wordCountLabel")->isHidden());
        EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    }

    typePath(t, 1, dir.filePath("list.doc"));
    t.prompter.messages.clear();
    t.c<QLineEdit>("outputPathEdit")->setText(dir.filePath("list.dat"));
    t.c<QLineEdit>("outputPathEdit")->setModified(true);
    t.c<QLineEdit>("outputPathEdit")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    t.c<QLineEdit>("outputPathEdit")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(t.prompter.prompts(), QStringList{"The output file should have extension 'txt'."});
}

// A typed path replaces everything shown for the file before: its list and counters, its size,
// its encoding. A file that cannot be counted brings no question about its language.
TEST_F(MainWindowKeyboardTest, TypedPathLeavesNothingOfThePreviousFile)
{
    const QString utf8 = QStringLiteral(KVT_FIXTURES_DIR "/es_apa_utf8_bom.txt");
    const QString ascii = writeFile("ascii.txt", "plain words only\r\n");
    const QString docx = dir.filePath("doc.docx");
    ASSERT_TRUE(WriteZip(
        docx, {{"word/document.xml", DocumentXml("<w:p><w:r><w:t>Hello</w:t></w:r></w:p>")}}));
    TestWindow t;
    typePath(t, 0, utf8);
    EXPECT_TRUE(t.c<QCheckBox>("utf8Check")->isChecked());
    count(t);
    ASSERT_FALSE(t.c<QLabel>("wordCountLabel")->isHidden());

    typePath(t, 0, ascii);
    EXPECT_FALSE(t.c<QCheckBox>("utf8Check")->isChecked());
    EXPECT_EQ(shownOutput(t), "");
    EXPECT_TRUE(t.c<QLabel>("wordCountLabel")->isHidden());
    EXPECT_FALSE(t.ctx().session.wordsCounted);
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();

    // UTF-8 without a mark ticks the box as the other signals do, and is counted unasked; a
    // UTF-16 file is counted unasked, the box as it is.
    typePath(t, 0,
             writeFile("german.txt", "Gr\xC3\xB6\xC3\x9F"
                                     "e \xC3\xBC"
                                     "ber\n"));
    EXPECT_TRUE(t.c<QCheckBox>("utf8Check")->isChecked());
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    typePath(t, 0,
             writeFile("utf16.txt", QByteArray("\xff\xfeh\0e\0l\0l\0o\0 \0w\0o\0r\0l\0d\0", 24)));
    EXPECT_FALSE(t.c<QCheckBox>("utf8Check")->isChecked());
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(t.ctx().session.wordsCounted);

    t.c<QLineEdit>("inputPathEdit")->setText(docx);
    t.c<QLineEdit>("inputPathEdit")->setModified(true);
    t.w().onPathEditLeft(0);
    EXPECT_EQ(t.c<QLabel>("fileSizeLabel")->text(),
              "Filesize: " + QString::number(QFileInfo(docx).size()) + " bytes");
    EXPECT_TRUE(t.c<QLabel>("wordCountLabel")->isHidden());

    struct Refused {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"tiny.txt", "abc"},
        {"binary.txt", QByteArray("\x7f"
                                  "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                  16)
                           .repeated(64)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        t.prompter.messages.clear();
        t.c<QLineEdit>("inputPathEdit")->setText(writeFile(r.name, r.bytes));
        t.c<QLineEdit>("inputPathEdit")->setModified(true);
        t.w().onPathEditLeft(0);
        EXPECT_EQ(t.prompter.messages.size(), 1) << t.prompter.prompts().join('|').toStdString();
        for (const Message& m : t.prompter.messages)
            EXPECT_NE(m.title, GetProgramText(TextId::CommonWordsTitle));
    }
}

// An existing output file is replaced only with the user's agreement: asked once for a typed
// path, by the save dialog for a chosen one.
TEST_F(MainWindowKeyboardTest, ExistingOutputFileIsReplacedOnlyWhenAgreed)
{
    const QString input = writeFile("text.txt", "red fish blue fish\r\n");
    const QString output = writeFile("list.txt", "keep me");
    TestWindow t;
    typePath(t, 0, input);
    typePath(t, 1, output);

    t.prompter.answers = {Answer::No};
    count(t);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(t.prompter.messages[0].prompt.contains(output));
    EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(t.prompter.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(ReadBytes(output), "keep me");
    EXPECT_FALSE(t.ctx().session.wordsCounted);

    t.prompter.messages.clear();
    t.prompter.answers = {Answer::Yes};
    count(t);
    count(t); // the file is the list's own now: no second question
    EXPECT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(ReadBytes(output).contains("fish"));

    const QString chosen = writeFile("chosen.txt", "keep me too");
    t.prompter.messages.clear();
    t.prompter.files.push_back(chosen);
    t.c<QPushButton>("outputBrowseButton")->click();
    ASSERT_EQ(t.prompter.fileRequests.size(), 1);
    EXPECT_EQ(t.prompter.fileRequests[0].kind, FileRequest::Save);
    EXPECT_TRUE(t.prompter.fileRequests[0].overwritePrompt);
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(ReadBytes(chosen).contains("fish"));
}

// With the words shown as they are found (the default) a count runs through to its list with
// no box to answer: the hint about speed and the note that the list is too long for the box go
// to the status bar. The focus comes back to the count button.
TEST_F(MainWindowKeyboardTest, CountWithWordsShownNeedsNoAnswer)
{
    // 5000 distinct words, 60 times over: a list longer than the box holds.
    QByteArray text;
    for (int repeat = 0; repeat < 60; ++repeat) {
        for (int i = 0; i < 5000; ++i)
            text += "wor" + QByteArray(1, char('a' + i % 26)) +
                    QByteArray(1, char('a' + i / 26 % 26)) + QByteArray(1, char('a' + i / 676)) +
                    (i % 10 == 9 ? "\r\n" : " ");
    }
    const QString input = writeFile("many.txt", text);
    TestWindow t;
    activate(t);
    t.c<QCheckBox>("hideWordsWhileCountingCheck")->setChecked(true);
    t.c<QCheckBox>("hideWordsWhileCountingCheck")->setChecked(false);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(t.w().statusBar()->currentMessage().contains("faster"));
    typePath(t, 0, input);
    typePath(t, 1, dir.filePath("list.txt"));
    t.c<QPushButton>("countButton")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(t.c<QPushButton>("countButton"), &release);
    waitForCount(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    EXPECT_EQ(t.ctx().session.counted.table.wordCount(), 5000);
    EXPECT_TRUE(t.w().statusBar()->currentMessage().startsWith(GetProgramText(TextId::ListTooLong)))
        << t.w().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(shownOutput(t), WidgetHost::toShown(t.ctx().host.outputText()));
    EXPECT_EQ(QApplication::focusWidget(), t.c<QPushButton>("countButton"))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "none");
}

// Words appended to the box while a count runs are shown in batches: the box is updated once for
// many appends, soon after them, and reads back the same text.
TEST_F(MainWindowKeyboardTest, AppendedWordsReachTheBoxInBatches)
{
    TestWindow t;
    auto& host = static_cast<WidgetHost&>(t.w().host());
    QPlainTextEdit* box = t.c<QPlainTextEdit>("resultsEdit");
    int updates = 0;
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [&updates] { ++updates; });
    host.setOutputText("first ");
    updates = 0;
    QString expected = "first ";
    for (int i = 0; i < 2000; ++i) {
        const QString word = QString::number(i) + ' ';
        host.appendOutput(word);
        expected += word;
    }
    EXPECT_EQ(host.outputText(), expected);
    EXPECT_EQ(updates, 0);
    QElapsedTimer clock;
    clock.start();
    while (box->toPlainText() != expected && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(box->toPlainText(), expected);
    EXPECT_EQ(updates, 1);
}

} // namespace
