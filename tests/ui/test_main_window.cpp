/*
 * Drives the whole main window through TestWindow: t.c<T>(name) finds a control by object name,
 * t.prompter records messages and file requests and replays scripted answers, and t.ctx() gives
 * the settings, session, host and prompter. count(t) is used for a run from click to finish.
 * Clicking countButton and then calling waitForCount splits the two, so a test can act while the
 * run is in progress. Expected listings are built with ListingText from the same context, so the
 * tests check the window's plumbing rather than the listing format.
 */
#include "main_window_fixture.h"

#include "engine/word_table.h"
#include "file_helpers.h"
#include "results/listing.h"
#include "settings/settings_file.h"
#include "support/program_text.h"
#include "ui/settings_changes.h"
#include "ui/widget_host.h"
#include "zip_builder.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>

namespace {

TEST_F(MainWindowTest, StartsWithEveryControlInPlace)
{
    TestWindow t;
    ASSERT_TRUE(t.started);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_TRUE(t.ctx().session.startUpCompleted);
    EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
    EXPECT_EQ(t.c<QPushButton>("copyResultsButton")->text(), GetProgramText(TextId::CopyButton));
    EXPECT_TRUE(t.c<QRadioButton>("fileSourceRadio")->isChecked());
    EXPECT_EQ(t.c<QComboBox>("wordOrderCombo")->currentIndex(), 1);
    EXPECT_EQ(t.c<QComboBox>("wordOrderCombo")->count(), 2);
    EXPECT_EQ(t.c<QComboBox>("displayFormatCombo")->currentIndex(), 0);
    EXPECT_EQ(t.c<QComboBox>("displayFormatCombo")->count(), 10);
    EXPECT_TRUE(t.c<QPlainTextEdit>("introText")
                    ->toPlainText()
                    .startsWith(GetProgramText(TextId::IntroParagraphs[0]) + "\n\n" +
                                GetProgramText(TextId::IntroParagraphs[1])));
    // The four counters stay hidden until a run has finished.
    for (QLabel* counter : {t.c<QLabel>("wordCountLabel"), t.c<QLabel>("ignoredCountLabel"),
                            t.c<QLabel>("occurrencesLabel"), t.c<QLabel>("totalOccurrencesLabel")})
        EXPECT_TRUE(counter->isHidden()) << counter->objectName().toStdString();
    EXPECT_FALSE(t.c<QCheckBox>("noOutputFileCheck")->isEnabled());
    // Focus starts on the input browse button, or is nowhere when the test platform gives the
    // window no focus.
    EXPECT_TRUE(t.c<QPushButton>("inputBrowseButton")->hasFocus() ||
                QApplication::focusWidget() == nullptr);

    // Every control that takes input can be reached by the keyboard and has a name for screen
    // readers.
    for (QWidget* w : t.w().findChildren<QWidget*>()) {
        // Only focusable controls whose names end in one of these control kinds are checked for an
        // accessible name.
        if (w->focusPolicy() == Qt::NoFocus ||
            !w->objectName().contains(QRegularExpression("(Button|Edit|Text|Check|Radio|Combo)$")))
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(QFontInfo(t.c<QPlainTextEdit>("resultsEdit")->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(t.c<QLineEdit>("inputPathEdit")->font()).fixedPitch());
}

TEST_F(MainWindowTest, FileRunListsTheWordsAndShowsTheCounters)
{
    const QString input = writeFile("text.txt", "The cat sat on the mat.\r\nThe dog sat too.\r\n");
    const QString output = dir.filePath("words.txt");
    TestWindow t;
    typePath(t, 0, input);
    typePath(t, 1, output);
    // 43 is the byte count with CR LF endings: 23 + 2 for the first line plus 16 + 2 for the
    // second.
    EXPECT_EQ(t.c<QLabel>("fileSizeLabel")->text(), "Filesize: 43 bytes");

    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    const WindowContext ctx = t.ctx();
    // The host's text must equal a fresh listing of the counted table, and the box must show that
    // listing after toShown converts it.
    EXPECT_EQ(ctx.host.outputText(), ListingText(ctx.settings, ctx.session.counted, ctx.prompter));
    EXPECT_EQ(shownOutput(t),
              WidgetHost::toShown(ListingText(ctx.settings, ctx.session.counted, ctx.prompter)));
    EXPECT_TRUE(shownOutput(t).contains("cat"));
    EXPECT_TRUE(ctx.session.wordsCounted);
    EXPECT_TRUE(t.c<QLabel>("wordCountLabel")->isVisibleTo(&t.w()));
    EXPECT_TRUE(t.c<QLabel>("wordCountLabel")->text().startsWith("Number of words in this list:"));
    EXPECT_TRUE(t.c<QLabel>("occurrencesLabel")
                    ->text()
                    .startsWith("Number of instances of words in this list:"));
    EXPECT_EQ(t.c<QPushButton>("countButton")->accessibleName(),
              GetProgramText(TextId::CountWords));
    for (QWidget* w : std::initializer_list<QWidget*>{
             t.c<QPushButton>("inputBrowseButton"), t.c<QLineEdit>("inputPathEdit"),
             t.c<QPushButton>("helpButton"), t.c<QComboBox>("wordOrderCombo"),
             t.c<QRadioButton>("clipboardSourceRadio"), t.c<QPushButton>("saveStateButton"),
             t.c<QPushButton>("clearResultsButton")})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(ReadBytes(output).contains("cat"));
}

// A count works on the settings as they were at its start: a change made while it runs counts
// from the next one.
TEST_F(MainWindowTest, SettingsChangedDuringACountApplyToTheNextOne)
{
    const QString input = writeFile("text.txt", "Apple apple APPLE pear\r\n");
    TestWindow t;
    typePath(t, 0, input);
    t.c<QPushButton>("countButton")->click();
    // The change lands after the click but before the run ends. The first run ignores case (apple,
    // pear = 2); the next one keeps Apple, apple and APPLE apart, giving 4.
    t.w().settings().CaseSignificant = true;
    waitForCount(t);
    EXPECT_EQ(t.ctx().session.counted.table.wordCount(), 2);

    count(t);
    EXPECT_EQ(t.ctx().session.counted.table.wordCount(), 4);
}

TEST_F(MainWindowTest, ChangingOrderOrFormatRelistsWithoutReadingAgain)
{
    const QString input = writeFile("text.txt", "zebra apple apple mango mango mango\r\n");
    TestWindow t;
    typePath(t, 0, input);
    count(t);
    ASSERT_TRUE(t.ctx().session.wordsCounted);
    // With the input gone, any relisting that reread the file would raise a message, which the
    // final check rules out.
    ASSERT_TRUE(QFile::remove(input)); // a new reading would fail now

    for (int order : {0, 1}) {
        for (int format : {9, 3, 0}) {
            // The trace number packs both choices, e.g. 13 for order 1 and format 3.
            SCOPED_TRACE(order * 10 + format);
            t.c<QComboBox>("wordOrderCombo")->setCurrentIndex(order);
            t.c<QComboBox>("displayFormatCombo")->setCurrentIndex(format);
            // Both changes are listed, the second once the first listing has ended.
            waitForCount(t);
            const WindowContext ctx = t.ctx();
            EXPECT_EQ(ctx.host.outputText(),
                      ListingText(ctx.settings, ctx.session.counted, ctx.prompter));
        }
    }
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    // zebra, apple and mango: three distinct words.
    EXPECT_EQ(t.ctx().session.counted.table.wordCount(), 3);
    EXPECT_TRUE(t.c<QPushButton>("countButton")->isEnabled());
    EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
}

TEST_F(MainWindowTest, StopQuestionAnsweredNoLetsTheRunFinish)
{
    // The expectations below imply that bigFile(400) holds 500 distinct words, each 400 times.
    const QString input = bigFile(400);
    TestWindow t;
    typePath(t, 0, input);
    typePath(t, 1, dir.filePath("out.txt"));
    t.prompter.answers.push_back(Answer::No); // do you want to stop?
    t.c<QPushButton>("countButton")->click();
    // Asks the stop question while the run is going; the queued No makes it return false, and the
    // run completes.
    EXPECT_FALSE(t.w().askToStopCount());
    waitForCount(t);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt, GetProgramText(TextId::StopQuestion));
    EXPECT_EQ(t.prompter.messages[0].title, GetProgramText(TextId::Stop));
    EXPECT_EQ(t.prompter.messages[0].defaultAnswer, Answer::No);
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    EXPECT_EQ(t.ctx().session.counted.table.wordCount(), 500);
    EXPECT_EQ(t.ctx().session.counted.table.listedOccurrences(), 400 * 500);
}

TEST_F(MainWindowTest, StopQuestionAnsweredYesStopsTheRun)
{
    const QString input = bigFile(4000);
    TestWindow t;
    typePath(t, 0, input);
    typePath(t, 1, dir.filePath("out.txt"));
    // Answers are used in order: the first for the stop question, the second for the offer to list
    // what was found.
    t.prompter.answers = {Answer::Yes, Answer::No}; // stop? yes; list what was found? no
    t.c<QPushButton>("countButton")->click();
    EXPECT_TRUE(t.w().askToStopCount());
    waitForCount(t);
    ASSERT_EQ(t.prompter.messages.size(), 2);
    EXPECT_EQ(t.prompter.messages[1].title, "Counting interrupted");
    const WindowContext ctx = t.ctx();
    // Fewer than the full 2,000,000 occurrences shows that the run ended early.
    EXPECT_LT(ctx.session.counted.table.listedOccurrences(), 4000 * 500);
    // The listing ends with a note of how many words were found, with an s unless exactly one.
    EXPECT_TRUE(ctx.host.outputText().endsWith(
        QStringLiteral("Stopped with %1 word%2 found.")
            .arg(ctx.session.counted.table.wordCount())
            .arg(ctx.session.counted.table.wordCount() == 1 ? "" : "s")))
        << ctx.host.outputText().right(200).toStdString();
    EXPECT_FALSE(ctx.session.wordsCounted);
    EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
    EXPECT_TRUE(t.c<QPushButton>("inputBrowseButton")->isEnabled());
    // When the run is stopped and listing is declined, no output file is written.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}

TEST_F(MainWindowTest, ClipboardRun)
{
    TestWindow t;
    QGuiApplication::clipboard()->setText("Red fish, blue fish.\nOne fish, two fish.");
    t.c<QRadioButton>("clipboardSourceRadio")->click();
    // 40 bytes: 20 for the first sentence, 1 for the line feed and 19 for the second.
    EXPECT_EQ(t.c<QLabel>("clipboardSizeLabel")->text(), "40 bytes on the clipboard.");
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    const WindowContext ctx = t.ctx();
    EXPECT_EQ(ctx.host.outputText(), ListingText(ctx.settings, ctx.session.counted, ctx.prompter));
    EXPECT_TRUE(shownOutput(t).contains("fish"));
    // red, fish, blue, one and two, with case ignored.
    EXPECT_EQ(ctx.session.counted.table.wordCount(), 5);
    EXPECT_TRUE(t.c<QRadioButton>("clipboardSourceRadio")->isChecked());

    // The introduction box pastes the clipboard text into the output box, but never over a list.
    t.c<QPlainTextEdit>("introText")->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(t.c<QPlainTextEdit>("introText"), &press);
    // While a list is shown, Return in the introduction box leaves the list alone and puts a
    // message on the status bar.
    EXPECT_EQ(shownOutput(t),
              WidgetHost::toShown(ListingText(ctx.settings, ctx.session.counted, ctx.prompter)));
    EXPECT_TRUE(t.ctx().session.wordsCounted);
    EXPECT_FALSE(t.w().statusBar()->currentMessage().isEmpty());

    t.c<QPushButton>("clearResultsButton")->click();
    QApplication::sendEvent(t.c<QPlainTextEdit>("introText"), &press);
    // Once the results are cleared, the same key pastes the clipboard text exactly, with its bare
    // line feed.
    EXPECT_EQ(shownOutput(t), "Red fish, blue fish.\nOne fish, two fish.");
    EXPECT_FALSE(t.ctx().session.wordsCounted);
    // Pasted text is replaced by the next paste.
    QGuiApplication::clipboard()->setText("Green fish.");
    QApplication::sendEvent(t.c<QPlainTextEdit>("introText"), &press);
    EXPECT_EQ(shownOutput(t), "Green fish.");
}

TEST_F(MainWindowTest, ClipboardWithoutUsableText)
{
    struct Case {
        const char* name;
        std::function<void()> fill;
        const char* prompt;
    } cases[] = {
        {"an image",
         [] { QGuiApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32)); },
         "Clipboard is empty."},
        {"100001 characters", [] { QGuiApplication::clipboard()->setText(QString(100001, 'a')); },
         "There are 100,001 characters in the text on the clipboard.\r\n"
         "The maximum permitted is 100,000.  If possible,\r\n"
         "count word frequencies for this text using an input file."},
        {"control characters",
         [] { QGuiApplication::clipboard()->setText(QString("abc") + QChar(7)); },
         "The text on the clipboard does not consist\r\nsolely of natural language words."},
    };
    // Each case gets a fresh window, so messages and state from one case cannot leak into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow t;
        t.c<QPlainTextEdit>("resultsEdit")->setPlainText("kept?");
        c.fill();
        t.c<QRadioButton>("clipboardSourceRadio")->click();
        count(t);
        // Each unusable clipboard gives exactly one message, and the window returns to rest with
        // the caption restored and the browse button enabled.
        EXPECT_EQ(t.prompter.prompts(), QStringList{QString::fromUtf8(c.prompt)});
        EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
        EXPECT_TRUE(t.c<QPushButton>("outputBrowseButton")->isEnabled());
    }
}

TEST_F(MainWindowTest, CountButtonRefusals)
{
    TestWindow t;
    typePath(t, 1, "/no/such/folder/list.txt");
    // Messages raised while typing the path are dropped, so only the count's refusal is compared.
    t.prompter.messages.clear();
    count(t);
    EXPECT_EQ(t.prompter.prompts(), QStringList{"Output folder does not exist."});

    t.c<QPushButton>("clearOutputPathButton")->click();
    t.prompter.messages.clear();
    // A path of spaces counts as not specified and is cleared to empty.
    t.c<QLineEdit>("inputPathEdit")->setText("   ");
    count(t);
    EXPECT_EQ(t.prompter.prompts(), QStringList{"Input file not specified."});
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), "");
    EXPECT_TRUE(t.c<QPushButton>("outputBrowseButton")->isEnabled());
}

TEST_F(MainWindowTest, TheFileRowsNeverNameTheInputAsOutput)
{
    // As typed into the rows (a docx input leaves them untrimmed): the input stays whole, for
    // every kind of input; a pipe as output is refused instead of blocking the run.
    const QString docx = dir.filePath("in.docx");
    ASSERT_TRUE(WriteZip(
        docx, {{"word/document.xml", DocumentXml("<w:p><w:r><w:t>alpha beta</w:t></w:r></w:p>")}}));
    const QString text = writeFile("in.txt", "alpha beta\r\n");
    const QString html = writeFile("in.html", "<html><body><p>alpha beta</p></body></html>\r\n");
    // alias.txt is a symbolic link to the docx, so the same-file check must see through links.
    ASSERT_TRUE(QFile::link(docx, dir.filePath("alias.txt")));
    const QString fifo = dir.filePath("fifo.txt");
    // A named pipe opened for writing would block until a reader appears, so it has to be refused
    // before the run starts.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString input;
        QString output;
        const char* prompt;
    };
    const Case cases[] = {
        {docx, " " + docx + " ", "Output file cannot be the same as the input file."},
        {docx, dir.filePath("alias.txt"), "Output file cannot be the same as the input file."},
        {text, text + " ", "Output file cannot be the same as the input file."},
        {" " + html, dir.filePath("sub/../in.html"),
         "Output file cannot be the same as the input file."},
        {text, fifo, "Output file cannot be a pipe, a device or a socket."},
    };
    // The folder is made before any case runs, so sub/../in.html resolves to the HTML input.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(("input '" + c.input + "', output '" + c.output + "'").toStdString());
        // The input's bytes are compared after the refusal to show that it was not overwritten.
        const QByteArray original = ReadBytes(c.input.trimmed());
        TestWindow t;
        t.c<QLineEdit>("inputPathEdit")->setText(c.input);
        t.c<QLineEdit>("outputPathEdit")->setText(c.output);
        count(t);
        EXPECT_EQ(t.prompter.prompts(), QStringList{QString::fromUtf8(c.prompt)});
        EXPECT_EQ(ReadBytes(c.input.trimmed()), original);
        EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
    }
}

TEST_F(MainWindowTest, InputFileDeletedAfterItWasChosen)
{
    const QString input = writeFile("gone.txt", "some words here\r\n");
    TestWindow t;
    t.prompter.files.push_back(input);
    t.c<QPushButton>("inputBrowseButton")->click();
    ASSERT_EQ(t.prompter.fileRequests.size(), 1);
    EXPECT_EQ(t.prompter.fileRequests[0].title, "Specify input file");
    EXPECT_TRUE(t.prompter.fileRequests[0].fileMustExist);
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), input);
    ASSERT_TRUE(QFile::remove(input));
    t.prompter.messages.clear();
    count(t);
    EXPECT_EQ(t.prompter.prompts(), QStringList{"Input file does not exist."});
    // The missing path stays in the row, so the user can correct it.
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), input); // the path is kept
    EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
    EXPECT_TRUE(t.c<QPushButton>("inputBrowseButton")->isEnabled());
}

TEST_F(MainWindowTest, RememberedInputFileThatNoLongerExists)
{
    const QString input = writeFile("remembered.txt", "words to count\r\n");
    {
        TestWindow t;
        typePath(t, 0, input);
        // The saved state carries the input path into the windows built later.
        ASSERT_EQ(SaveState(t.ctx(), QString()), "");
    }
    {
        TestWindow t;
        EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), input); // still there: kept
    }
    ASSERT_TRUE(QFile::remove(input));
    TestWindow t;
    EXPECT_TRUE(t.started);
    // A remembered input that has since vanished is silently dropped at start-up, with no message.
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), "");
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    // The settings lie in the test's own configuration folder.
    EXPECT_TRUE(
        t.w().host().windowState().userSettingsFile.startsWith(UiEnvironment::configFolder()));
}

TEST_F(MainWindowTest, ClosingTheWindowDuringARunStopsItSafely)
{
    const QString input = bigFile(4000);
    TestWindow t;
    typePath(t, 0, input);
    typePath(t, 1, dir.filePath("out.txt"));
    t.prompter.answers = {Answer::Yes}; // stop?
    t.c<QPushButton>("countButton")->click();
    // Closing during a run asks the stop question; the scripted Yes ends the run, and no output
    // file is written.
    t.w().close();
    waitForCount(t);
    EXPECT_EQ(t.prompter.prompts(), QStringList{GetProgramText(TextId::StopQuestion)});
    EXPECT_FALSE(t.w().isVisible());
    EXPECT_LT(t.ctx().session.counted.table.listedOccurrences(), 4000 * 500);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}

TEST_F(MainWindowTest, ClosingSavesTheSettingsWhenAskedTo)
{
    const QString input = writeFile("kept.txt", "words\r\n");
    {
        TestWindow t;
        typePath(t, 0, input);
        // With SaveStateOnQuit set, closing saves the state and shows exactly one pop-up, and the
        // next window restores the path.
        t.w().settings().SaveStateOnQuit = 1;
        t.w().close();
        EXPECT_FALSE(t.w().isVisible());
        EXPECT_EQ(t.prompter.popUps.size(), 1);
    }
    TestWindow t;
    EXPECT_EQ(t.c<QLineEdit>("inputPathEdit")->text(), input);
}

TEST_F(MainWindowTest, CopyTakesTheSelectionOrEverything)
{
    TestWindow t;
    t.ctx().host.setOutputText("alpha beta\r\ngamma");
    QPlainTextEdit* box = t.c<QPlainTextEdit>("resultsEdit");
    QTextCursor cursor = box->textCursor();
    // Positions 6 to 10 select "beta", after the six characters of "alpha ".
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    t.w().refreshControls();
    ASSERT_TRUE(t.c<QPushButton>("copyResultsButton")->isEnabled());
    t.c<QPushButton>("copyResultsButton")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "beta");
    // Copying clears the selection, so the second click copies everything, with CR LF turned into
    // a line feed.
    EXPECT_FALSE(box->textCursor().hasSelection());
    t.c<QPushButton>("copyResultsButton")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "alpha beta\ngamma");
}

TEST_F(MainWindowTest, HousekeepingTickSetsTooltipsAndEnabledStates)
{
    TestWindow t;
    t.w().refreshControls();
    EXPECT_EQ(t.c<QPlainTextEdit>("resultsEdit")->toolTip(),
              GetProgramText(TextId::ListPlaceholder));
    EXPECT_EQ(t.c<QPushButton>("inputBrowseButton")->toolTip(),
              "Select an ANSI text file or a Word docx file");
    EXPECT_FALSE(t.c<QPushButton>("clearResultsButton")->isEnabled());
    // The path's total length equals length. At 70 characters the row has no tooltip; at 71 or
    // more the tooltip shows the full path.
    for (int length : {70, 71}) {
        SCOPED_TRACE(length);
        const QString path = "/" + QString(length - 1, 'a');
        t.c<QLineEdit>("outputPathEdit")->setText(path);
        // Non-empty output removes the placeholder tooltip and enables the clear button.
        t.ctx().host.setOutputText("text");
        t.w().refreshControls();
        EXPECT_EQ(t.c<QLineEdit>("outputPathEdit")->toolTip(), length >= 71 ? path : QString());
        EXPECT_TRUE(t.c<QPushButton>("clearOutputPathButton")->isEnabled());
        EXPECT_TRUE(t.c<QCheckBox>("noOutputFileCheck")->isEnabled());
        EXPECT_TRUE(t.c<QPlainTextEdit>("resultsEdit")->toolTip().isEmpty());
        EXPECT_TRUE(t.c<QPushButton>("clearResultsButton")->isEnabled());
    }
}

TEST_F(MainWindowTest, F1OnTheButtonsOpensHelp)
{
    TestWindow t;
    auto helpShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "KVT Help")
                return true;
        return false;
    };
    QKeyEvent f1(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    // F1 on the output box does not open help; F1 on a button does.
    QApplication::sendEvent(t.c<QPlainTextEdit>("resultsEdit"), &f1);
    EXPECT_FALSE(helpShown());
    QApplication::sendEvent(t.c<QPushButton>("countButton"), &f1);
    EXPECT_TRUE(helpShown());
}

// Every enabled button, at rest, after a run and in the middle of one: nothing may crash and
// the window must end at rest.
TEST_F(MainWindowTest, EveryButtonInEveryState)
{
    const QString input = bigFile(300);
    TestWindow t;
    typePath(t, 0, input);
    auto clickAll = [&] {
        for (QAbstractButton* b : t.w().findChildren<QAbstractButton*>()) {
            // The main window's own controls; the settings and help windows have their tests.
            if (b->window() != &t.w() || b->objectName() == "quitButton" || !b->isEnabled() ||
                !b->isVisible())
                continue;
            b->click();
        }
    };
    clickAll();
    count(t);
    clickAll();
    typePath(t, 0, input);
    t.c<QPushButton>("countButton")->click();
    // The third pass clicks whatever is enabled while the run is in progress.
    clickAll();
    waitForCount(t);
    EXPECT_EQ(t.w().host().caption("countButton"), GetProgramText(TextId::CountWords));
    // After every click, the window must end at rest and no longer busy.
    EXPECT_FALSE(t.w().isBusy());
    t.c<QPushButton>("quitButton")->click();
    EXPECT_FALSE(t.w().isVisible());
}

} // namespace
