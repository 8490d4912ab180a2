/*
 * Drives the main window: its widgets are tied to m_settings, and counts and re-listings run on a
 * worker thread while the window stays usable. A run is a Count that copies the settings, word
 * lists and session, so the worker never touches the window's own copies. startCount hands the
 * work to the worker, and the done callback ends in finishCount, which moves the counted words and
 * flags back and releases the window. m_busy gates drops, clicks and closing during a run. A quit
 * during a run becomes a stop request, and the window closes once finishCount sees that request.
 */
#include "ui/main_window.h"

#include "input/clipboard_source.h"
#include "input/docx_extraction.h"
#include "input/input_file_check.h"
#include "input/input_list.h"
#include "input/text_file_type.h"
#include "results/line_format.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "run/clipboard_counting.h"
#include "run/counting_run.h"
#include "run/progress.h"
#include "run/run_relay.h"
#include "run/thread_prompter.h"
#include "support/files.h"
#include "support/program_text.h"
#include "ui/accessibility.h"
#include "ui/control_fonts.h"
#include "ui/qt_prompter.h"
#include "ui/settings_changes.h"
#include "ui/widget_host.h"

#include "ui_main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTextCursor>
#include <QThread>
#include <QUrl>
#include <limits>
#include <utility>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// How long a notice stays in the status bar.
constexpr int kNoticeMilliseconds = 10000;

bool openWithDesktop(const QString& address)
{
    // fromUserInput turns a bare path or an address without a scheme into a URL, so both local
    // documents and web addresses open.
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool isActivationKey(QEvent* event)
{
    // Return, Enter and Space count as a click on the filtered controls, so the labels and intro
    // text can be used from the keyboard.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void setCheckedIfDifferent(QAbstractButton* box, bool checked)
{
    // A box whose state already matches is left alone, so its toggled handler does not run. That
    // handler writes m_settings and, for the source radios, clears the results.
    if (box->isChecked() != checked)
        box->setChecked(checked);
}

void setIndexIfDifferent(QComboBox* list, int index)
{
    // Out-of-range indexes, -1 among them, leave the list as it is.
    if (list->currentIndex() != index && index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

// The desktop's fixed-pitch font; where the desktop names none, any monospace family.
QFont fixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // QFontInfo reports the font actually resolved. If it is not fixed-pitch, the fallback
    // families are tried in order, helped by the TypeWriter hint.
    if (!QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("Courier New")});
        font.setStyleHint(QFont::TypeWriter);
    }
    // Either way the font asks for a fixed-pitch match.
    font.setFixedPitch(true);
    return font;
}

void setTextIfDifferent(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}
} // namespace

MainWindow::MainWindow(Prompter* prompter, QWidget* parent)
    : QMainWindow(parent), m_ui(new Ui::MainWindow)
{
    installAccessibleLabels();
    m_ui->setupUi(this);
    m_host = std::make_unique<WidgetHost>(*this);
    // The caller may supply a prompter. Otherwise the window makes a QtPrompter and owns it
    // through m_ownPrompter, and m_prompter points to whichever one is in use.
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    // RunPrompter reaches m_prompter through prompter(), so it has to be created after m_prompter
    // is set.
    m_runPrompter = std::make_unique<RunPrompter>(*this);
    // m_timer1 refreshes tooltips and enabled states once a second. m_timer2 advances the
    // elapsed-time display and runs only between startElapsedTime and stopElapsedTime.
    m_timer1.setInterval(1000);
    m_timer2.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &MainWindow::refreshControls);
    connect(&m_timer2, &QTimer::timeout, this, &MainWindow::showProgressTick);
    applyFonts();
    connectControls();
    connectResultsTable();
    setUpDesktopConventions();
    setUpResultWindows();
}

MainWindow::~MainWindow() = default;

WindowContext MainWindow::context()
{
    // Built afresh on each call from references to the window's members, so code given the context
    // changes the window's own settings and session.
    return WindowContext{m_settings, m_session, *m_host, *m_prompter};
}

Host& MainWindow::host()
{
    return *m_host;
}

QWidget* MainWindow::control(const QString& name) const
{
    // findChild searches only descendants, so the window itself is matched by its own object name.
    if (name == objectName())
        return const_cast<MainWindow*>(this);
    return findChild<QWidget*>(name);
}

QLineEdit* MainWindow::fileBox(int i) const
{
    // Index 0 is the input row; any other index gives the output row.
    return i == 0 ? m_ui->inputPathEdit : m_ui->outputPathEdit;
}

QAbstractButton* MainWindow::fileButton(int i) const
{
    return i == 0 ? m_ui->inputBrowseButton : m_ui->outputBrowseButton;
}

QAbstractButton* MainWindow::clearFileButton(int i) const
{
    return i == 0 ? m_ui->clearInputPathButton : m_ui->clearOutputPathButton;
}

void MainWindow::applyFonts()
{
    // The design's Arial and Courier New: the desktop's own sans-serif and fixed-pitch fonts.
    SetControlFonts(this, QApplication::font(), false, true);
    QFont fixed = fixedPitchFont();
    m_ui->resultsEdit->setFont(fixed);
    m_ui->inputPathEdit->setFont(fixed);
    m_ui->outputPathEdit->setFont(fixed);
    // The two web links look like links, and are links to a screen reader.
    for (QLabel* link : {m_ui->onlineDocsLabel, m_ui->vendorLabel}) {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        // The palette's Link colour becomes the text colour, so the labels follow the style's link
        // colour.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
        link->setPalette(palette);
    }
}

void MainWindow::connectControls()
{
    auto& ui = *m_ui;
    connect(ui.countButton, &QPushButton::clicked, this, &MainWindow::onCountClicked);
    // toggled fires both for the radio turned off and for the one turned on. Only the one turned
    // on acts, so each change of source is handled once.
    connect(ui.fileSourceRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_settings.source = Source::File;
        onFileSourceClicked();
    });
    connect(ui.clipboardSourceRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_settings.source = Source::Clipboard;
        onClipboardSourceClicked();
    });
    // The path boxes write m_settings on every edit, so the settings always hold what the boxes
    // show.
    connect(ui.inputPathEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_settings.InputFile = t; });
    connect(ui.outputPathEdit, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_settings.OutputFile = t; });
    for (int i = 0; i < 2; ++i) {
        // A path box's Clear button is there while the box holds a path.
        connect(
            fileBox(i), &QLineEdit::textChanged, clearFileButton(i),
            [button = clearFileButton(i)](const QString& t) { button->setEnabled(!t.isEmpty()); });
        connect(fileButton(i), &QAbstractButton::clicked, this, [this, i] { onBrowseClicked(i); });
        connect(clearFileButton(i), &QAbstractButton::clicked, this,
                [this, i] { onClearPathClicked(i); });
        // The filter catches F1 on the browse buttons and the focus leaving a path box.
        fileBox(i)->installEventFilter(this);
        fileButton(i)->installEventFilter(this);
    }
    connect(ui.inputFolderButton, &QAbstractButton::clicked, this,
            &MainWindow::onInputFolderClicked);
    setAcceptDrops(true);
    connect(ui.utf8Check, &QCheckBox::toggled, this, [this](bool on) { m_settings.UTF8 = on; });
    connect(ui.noOutputFileCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.DisableOutputToFile = on; });
    connect(ui.showPercentCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.ShowPerCent = on; });
    connect(ui.hideWordsWhileCountingCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.SuppressWords = on;
        onHideWordsClicked();
    });
    // The index is -1 while a list is emptied or has no current item; ignoring it keeps WordOrder
    // and DisplayFormat at valid values.
    connect(ui.wordOrderCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_settings.WordOrder = WordOrder(i);
        onListOptionChanged();
    });
    connect(ui.displayFormatCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_settings.DisplayFormat = i;
        onListOptionChanged();
    });
    connect(ui.settingsButton, &QPushButton::clicked, this, &MainWindow::openSettingsWindow);
    connect(ui.saveStateButton, &QPushButton::clicked, this, &MainWindow::onSaveStateClicked);
    connect(ui.clearResultsButton, &QPushButton::clicked, this, &MainWindow::onClearResultsClicked);
    connect(ui.copyResultsButton, &QPushButton::clicked, this, &MainWindow::CopyOutputToClipboard);
    connect(ui.helpButton, &QPushButton::clicked, this, &MainWindow::onHelpClicked);
    connect(ui.quitButton, &QPushButton::clicked, this, &MainWindow::onQuitClicked);
    // Both are filtered: mouse events reach the viewport, while key events reach the text box
    // itself.
    ui.introText->viewport()->installEventFilter(this);
    ui.introText->installEventFilter(this);
    ui.onlineDocsLabel->installEventFilter(this);
    ui.vendorLabel->installEventFilter(this);
    ui.helpButton->installEventFilter(this);
    ui.countButton->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto& ui = *m_ui;
    const bool click = event->type() == QEvent::MouseButtonRelease || isActivationKey(event);

    // F1 is taken on key release on these four buttons and consumed, so the buttons do not see it.
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        (watched == ui.helpButton || watched == ui.countButton || watched == ui.inputBrowseButton ||
         watched == ui.outputBrowseButton)) {
        onHelpClicked();
        return true;
    }
    if ((watched == ui.introText->viewport() || watched == ui.introText) && click) {
        onIntroClicked();
        return watched == ui.introText; // keys are eaten, clicks still place the caret
    }
    if (watched == ui.onlineDocsLabel && click) {
        // The address is resolved at each click, and the event is consumed whether or not the link
        // opened.
        OpenLink(*m_prompter, openWithDesktop,
                 ResolveProgramAddress(GetProgramText(TextId::ManualAddress)));
        return true;
    }
    if (watched == ui.vendorLabel && click) {
        OpenLink(*m_prompter, openWithDesktop,
                 ResolveProgramAddress(GetProgramText(TextId::MakerAddress)));
        return true;
    }
    if (event->type() == QEvent::FocusOut &&
        (watched == ui.inputPathEdit || watched == ui.outputPathEdit)) {
        // Leaving the box, not the window: switching to another program is no "lost focus".
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup taking the focus, such as the box's own context menu, does not count as leaving
        // the box either.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            onPathEditLeft(watched == ui.inputPathEdit ? 0 : 1);
    }
    // Everything not consumed above goes on to the base class, so the watched widgets still get
    // their events.
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the resets

void MainWindow::fillLists()
{
    // Blocking the lists' signals while they are refilled keeps their handlers from writing
    // m_settings or re-listing for each intermediate index; the settings are set directly below.
    const QSignalBlocker blockOrder(m_ui->wordOrderCombo);
    const QSignalBlocker blockFormat(m_ui->displayFormatCombo);
    m_ui->wordOrderCombo->clear();
    m_ui->wordOrderCombo->addItems(WordOrderItems());
    m_ui->displayFormatCombo->clear();
    m_ui->displayFormatCombo->addItems(DisplayFormatItems());
    m_settings.WordOrder = WordOrder::Alphabetical;
    m_settings.DisplayFormat = 0;
    m_ui->wordOrderCombo->setCurrentIndex(int(m_settings.WordOrder));
    m_ui->displayFormatCombo->setCurrentIndex(m_settings.DisplayFormat);
}

void MainWindow::InitializeVariables()
{
    m_session.counting.macAdviceShown = false;
    m_session.wordsCounted = false;
    // Checking the file radio fires its handler only when it was not already checked.
    m_ui->fileSourceRadio->setChecked(true);
    for (QLabel* label : {m_ui->clipboardSizeLabel, m_ui->fileSizeLabel, m_ui->xmlSizeLabel})
        label->clear();
    locateUserSettingsFile();
    m_ui->spinnerLabel->setText(QStringLiteral(" "));
    Initialize();
}

void MainWindow::Initialize()
{
    m_ui->inputPathEdit->clear();
    m_ui->outputPathEdit->clear();
    m_ui->utf8Check->setChecked(false);
    m_settings.WordsToIgnore.clear();
    SetDefaultValues(context());
    m_ui->hideWordsWhileCountingCheck->setChecked(false);
    m_settings.CommonWordsFile.clear();
    applyWordsToIgnore(context());
    UpdateDisableOutputOption();
}

void MainWindow::showSettings()
{
    // Setting the boxes below fires their handlers. This flag stops any re-entry, and
    // onListOptionChanged ignores list changes while it is set.
    if (m_showingSettings)
        return;
    m_showingSettings = true;
    auto& ui = *m_ui;
    // Only the radio that should be on is set; the radio group turns the other one off.
    setCheckedIfDifferent(m_settings.source == Source::File
                              ? static_cast<QAbstractButton*>(ui.fileSourceRadio)
                              : ui.clipboardSourceRadio,
                          true);
    setTextIfDifferent(ui.inputPathEdit, m_settings.InputFile);
    setTextIfDifferent(ui.outputPathEdit, m_settings.OutputFile);
    setCheckedIfDifferent(ui.utf8Check, m_settings.UTF8 != 0);
    setCheckedIfDifferent(ui.noOutputFileCheck, m_settings.DisableOutputToFile != 0);
    setCheckedIfDifferent(ui.showPercentCheck, m_settings.ShowPerCent != 0);
    setCheckedIfDifferent(ui.hideWordsWhileCountingCheck, m_settings.SuppressWords != 0);
    setIndexIfDifferent(ui.wordOrderCombo, int(m_settings.WordOrder));
    setIndexIfDifferent(ui.displayFormatCombo, m_settings.DisplayFormat);
    m_showingSettings = false;
    // Called after the flag is cleared, so the settings window's own handling is not suppressed.
    showSettingsWindowValues();
}

// ---------------------------------------------------------------------------------------------
// The window during and between runs

bool MainWindow::SetFocusIfPossible(QAbstractButton* button)
{
    // A hidden or disabled button cannot take the focus, and false tells the caller to try the
    // next one.
    if (!button->isVisible() || !button->isEnabled())
        return false;
    button->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::SetTheFocus()
{
    if (!isVisible())
        return;
    // A control that holds the focus keeps it: the keyboard user goes on from where they are.
    QWidget* focused = focusWidget();
    const bool focusUsable = focused && focused != this && focused->isVisible() &&
                             focused->isEnabled() && focused->focusPolicy() != Qt::NoFocus;
    // Otherwise the Input file button takes the focus, or the count button when that is not
    // possible.
    if (!focusUsable && !SetFocusIfPossible(m_ui->inputBrowseButton))
        SetFocusIfPossible(m_ui->countButton);
    m_ui->spinnerLabel->setText(QStringLiteral(" "));
    // The Clear buttons follow their boxes again, since EnableDisableButtons may have changed
    // them.
    for (int i = 0; i < 2; ++i)
        clearFileButton(i)->setEnabled(!fileBox(i)->text().isEmpty());
}

void MainWindow::restoreFocusAfterRun()
{
    // The controls disabled during the run lost the focus; it goes back where the run started.
    if (m_focusBeforeRun && m_focusBeforeRun->isVisible() && m_focusBeforeRun->isEnabled())
        m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
    // Cleared so the next run records its own starting point.
    m_focusBeforeRun.clear();
    SetTheFocus();
}

void MainWindow::EnableDisableButtons(bool enable)
{
    auto& ui = *m_ui;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.inputBrowseButton, ui.inputFolderButton, ui.inputPathEdit, ui.clearInputPathButton,
             ui.clearOutputPathButton, ui.outputBrowseButton, ui.outputPathEdit,
             ui.noOutputFileCheck, ui.utf8Check})
        w->setEnabled(enable);
    // Copy stays usable whatever enable is; UpdateCopyButton later sets it from the run state and
    // the output.
    ui.copyResultsButton->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.helpButton, ui.saveStateButton,
                                                      ui.settingsButton, ui.clearResultsButton})
        w->setEnabled(enable);
    EnableDisableComboBoxes(enable);
    EnableDisableRadioButtons(enable);
    update();
}

void MainWindow::EnableDisableComboBoxes(bool enable)
{
    m_ui->wordOrderCombo->setEnabled(enable);
    m_ui->displayFormatCombo->setEnabled(enable);
}

void MainWindow::EnableDisableRadioButtons(bool enable)
{
    m_ui->clipboardSourceRadio->setEnabled(enable);
    m_ui->fileSourceRadio->setEnabled(enable);
}

void MainWindow::onClearResultsClicked()
{
    m_host->setOutputText(QString());
    // During a run (the count button reads Stop) only the text goes; the counters and counted
    // words stay with the run.
    if (m_host->caption(QStringLiteral("countButton")) == GetProgramText(TextId::Stop))
        return;
    clearResults();
    if (m_session.startUpCompleted)
        SetTheFocus();
}

void MainWindow::clearResults()
{
    // The counters and the counted words belong to the list: they go with it.
    m_host->setOutputText(QString());
    // With true the elapsed time is emptied too.
    m_host->concealNumWords(true);
    m_session.wordsCounted = false;
    showCountedWordsInTable();
}

void MainWindow::refreshControls()
{
    auto& ui = *m_ui;
    // Whether a run is going on is read from the count button's caption.
    const bool running =
        m_host->caption(QStringLiteral("countButton")) == GetProgramText(TextId::Stop);
    const bool outputEmpty = m_host->outputLength() == 0;
    const QString input = ui.inputPathEdit->text();
    const QString output = ui.outputPathEdit->text();

    ui.resultsEdit->setToolTip(!running && outputEmpty ? GetProgramText(TextId::ListPlaceholder)
                                                       : QString());
    ui.clearOutputPathButton->setEnabled(!output.isEmpty());
    ui.inputBrowseButton->setToolTip(
        input.isEmpty() ? QStringLiteral("Select an ANSI text file or a Word docx file")
                        : QString());
    ui.outputBrowseButton->setToolTip(
        output.isEmpty() && !input.isEmpty()
            ? QStringLiteral("Specify a file to which to write the word "
                             "counts; recommended for large files.")
            : QString());
    ui.noOutputFileCheck->setEnabled(!output.isEmpty());
    ui.utf8Check->setToolTip(!ui.utf8Check->isChecked() && !input.isEmpty()
                                 ? QStringLiteral("Check this if the file is known to be UTF-8 "
                                                  "encoded; this is normally done automatically "
                                                  "when the file is processed.")
                                 : QString());
    UpdateCopyButton();
    ui.clearResultsButton->setEnabled(!running && !outputEmpty);
    for (int i = 0; i < 2; ++i) {
        const QString path = fileBox(i)->text();
        // A path of 71 characters or more shows in full as the tooltip, while a shorter one gets
        // none.
        fileBox(i)->setToolTip(path.size() >= 71 ? path : QString());
    }
}

void MainWindow::UpdateCopyButton()
{
    QPushButton* button = m_ui->copyResultsButton;
    button->setText(GetProgramText(TextId::CopyButton));
    button->setEnabled(m_host->caption(QStringLiteral("countButton")) != QLatin1String("Stop") &&
                       m_host->outputLength() > 0);
    QFont font = button->font();
    font.setBold(false);
    button->setFont(font);
    button->setVisible(true);
}

void MainWindow::CopyOutputToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // selectedText separates paragraphs with U+2029, which becomes a line feed so the lines paste
    // as lines. Without a selection the whole list is copied.
    clipboard->clear();
    QTextCursor cursor = m_ui->resultsEdit->textCursor();
    QString text;
    if (cursor.hasSelection()) {
        text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    } else {
        text = m_ui->resultsEdit->toPlainText();
    }
    clipboard->setText(text);
    // The selection is removed once it has been copied.
    cursor.clearSelection();
    m_ui->resultsEdit->setTextCursor(cursor);
}

void MainWindow::onFileSourceClicked()
{
    // A new source makes the earlier counts stale, so shown results go with them.
    m_session.wordsCounted = false;
    if (m_session.resultsShown)
        clearResults();
    m_ui->clipboardSizeLabel->clear();
}

void MainWindow::onClipboardSourceClicked()
{
    m_session.wordsCounted = false;
    if (m_session.resultsShown)
        clearResults();
    ShowClipboardSize(*m_host);
}

void MainWindow::onIntroClicked()
{
    // During a run the output box belongs to the run.
    if (isBusy())
        return;
    // A list or text of the user's own is not replaced by a stray click: only an empty box, or
    // the clipboard text pasted before, takes the clipboard text.
    if (m_host->outputLength() > 0 && m_host->outputText() != m_pastedClipboardText) {
        showNotice(QStringLiteral("Clear the textbox first to paste the clipboard text into it."));
        return;
    }
    m_session.wordsCounted = false;
    GetClipboardContent(*m_host, *m_prompter, true);
    m_session.resultsShown = false;
    // Remembered so that a later click may replace this pasted text, though not text the user put
    // there.
    m_pastedClipboardText = m_host->outputText();
}

void MainWindow::showNotice(const QString& text)
{
    QString line = text.trimmed();
    // The status bar shows one line: each CRLF becomes a space.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    statusBar()->showMessage(line, kNoticeMilliseconds);
}

void MainWindow::showNoticeOnce(const QString& text)
{
    // m_noticesShown is never emptied here, so each distinct text is shown once while the window
    // lives.
    if (m_noticesShown.contains(text))
        return;
    m_noticesShown.insert(text);
    showNotice(text);
}

void MainWindow::onHideWordsClicked()
{
    if (!m_ui->hideWordsWhileCountingCheck->isChecked()) {
        m_ui->hideWordsWhileCountingCheck->setToolTip(
            QStringLiteral("The program will run faster if this checkbox is checked."));
        // A hint, not a question: it never holds up a count, and comes once a session.
        if (m_session.startUpCompleted && !std::exchange(m_displayWordsHintShown, true))
            showNotice(
                QStringLiteral("The program will run faster if words are not displayed as found."));
    } else {
        m_ui->hideWordsWhileCountingCheck->setToolTip(QString());
    }
}

void MainWindow::onListOptionChanged()
{
    // There is nothing to re-list before a count, and showSettings changes the lists itself.
    if (m_showingSettings || !m_session.wordsCounted)
        return;
    reListWords();
}

// What a count asks goes to the window's prompter, except notices: those go to the status bar,
// so that nothing holds up a count that nobody watches.
class MainWindow::RunPrompter : public Prompter {
public:
    explicit RunPrompter(MainWindow& window) : m_window(window) {}
    Answer ask(const Message& message) override
    {
        // Questions go to the window's prompter unchanged. A notice is shown once in the status
        // bar and answered Ok at once.
        if (!message.notice)
            return m_window.prompter().ask(message);
        m_window.showNoticeOnce(message.prompt);
        return Answer::Ok;
    }
    std::optional<QString> input(const InputRequest& request) override
    {
        return m_window.prompter().input(request);
    }
    std::optional<QString> chooseFile(const FileRequest& request) override
    {
        return m_window.prompter().chooseFile(request);
    }
    void popUp(const QString& text, int width, int height, int milliseconds, int top,
               int left) override
    {
        m_window.prompter().popUp(text, width, height, milliseconds, top, left);
    }

private:
    MainWindow& m_window;
};

// A count in progress: its settings and word lists are copies, so the window can be used (and
// its settings changed for the next count) while it runs.
struct MainWindow::Count {
    // Members are built in declaration order: relay takes control and settings, and run takes
    // settings, lists, session, relay and prompter, all declared before them. Moving a member
    // would hand out references to unbuilt objects. The clipboard text is taken at this moment
    // when the source is the clipboard.
    Count(MainWindow& window)
        : settings(window.m_settings), lists(window.m_session.lists),
          session(window.m_session.counting), prompter(*window.m_runPrompter, &window),
          relay(
              *window.m_host, &window, control, settings,
              [&window](RunSetting setting, const Settings& run) {
                  window.adoptRunSetting(setting, run);
              },
              window.m_settings.source == Source::Clipboard ? window.m_host->clipboardText()
                                                            : QString()),
          run(settings, lists, session, relay, prompter)
    {
        // The relay watches the run's own stop flag.
        relay.setRunStop(run.stopRequested);
        // A big text file is counted on every core.
        run.jobs = QThread::idealThreadCount();
        // Copies of the window's flags; finishCount copies them back.
        run.wordsCounted = window.m_session.wordsCounted;
        run.resultsShown = window.m_session.resultsShown;
    }
    Settings settings;
    WordLists lists;
    CountingSession session;
    RunControl control;
    ThreadPrompter prompter;
    RunRelay relay;
    CountingRun run;
    // The run lists the window's counted words again: they come back when it ends.
    bool listsCountedWords = false;
};

void MainWindow::reListWords()
{
    // A change made while the words are being listed is listed when that listing ends.
    if (m_run && m_relisting) {
        m_relistAgain = true;
        return;
    }
    if (isBusy() || !m_session.wordsCounted)
        return;
    // The same counts listed again, on the worker thread: meanwhile the count button stops the
    // listing and nothing else may start a run over the table being listed. Busy first: the
    // controls disabled next lose the focus, and a path box that loses it checks its file unless
    // the window is busy.
    ++m_busy;
    m_focusBeforeRun = focusWidget();
    EnableDisableButtons(false);
    m_host->setCaption(QStringLiteral("countButton"), GetProgramText(TextId::Stop));
    m_runState = RunState::Listing;
    // Set before startCount, which moves the window's counted words into the run only while
    // relisting.
    m_relisting = true;
    startCount(
        [](CountingRun& run) {
            ListingJob job{run.settings, run.count, run.host, run.prompter, run.stopRequested};
            job.threads = run.jobs;
            try {
                ListWords(job);
            } catch (const RunError& e) {
                ReportRunError(job.errorReport(), e, RunActivity::Listing);
            }
        },
        [this] {
            m_host->setCaption(QStringLiteral("countButton"), GetProgramText(TextId::CountWords));
            EnableDisableButtons(true);
            // Cleared before finishCount, which resets m_run and lowers m_busy; by then
            // reListWords can start a queued re-listing.
            m_relisting = false;
            restoreFocusAfterRun();
            finishCount();
            if (std::exchange(m_relistAgain, false))
                reListWords();
        });
}

void MainWindow::onCountClicked()
{
    // While a run exists the button never starts another.
    if (m_run) {
        // The button stops a count while it reads or lists; otherwise it waits.
        if (m_runState == RunState::Reading || m_runState == RunState::Listing)
            askToStopCount();
        return;
    }
    // After a No from the overwrite question nothing starts and m_busy is not raised.
    if (isBusy() || !confirmReplacingOutputFile())
        return;
    m_focusBeforeRun = focusWidget();
    ++m_busy;
    // Folders are walked on the worker thread: a big tree takes a while.
    QStringList inputs = m_settings.source == Source::File ? m_inputs : QStringList();
    startCount(
        [inputs = std::move(inputs)](CountingRun& run) {
            if (!inputs.isEmpty())
                run.inputs = expandInputs(inputs);
            runCount(run);
        },
        [this] { finishCount(); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags are offered only when idle and carrying URLs.
    if (!isBusy() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Only local paths are kept; links to remote resources are dropped.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty() || isBusy())
        return;
    event->acceptProposedAction();
    // A single file is opened as the input. A folder, or several paths, go to takeInputs with a
    // label such as the folder path or "3 files".
    if (paths.size() == 1 && !QFileInfo(paths.first()).isDir())
        openInputFile(paths.first());
    else
        takeInputs(paths, paths.size() == 1 ? paths.first()
                                            : QStringLiteral("%1 files").arg(paths.size()));
}

bool MainWindow::confirmReplacingOutputFile()
{
    // Spaces around the path are ignored for every check below.
    const QString path = m_settings.OutputFile.trimmed();
    // With the warning ticked the count asks itself; a file chosen in the save dialog, or
    // written by an earlier count, has been agreed to.
    if (path.isEmpty() || m_settings.DisableOutputToFile || m_settings.WarnOnOverwrite ||
        path == m_confirmedOutputFile)
        return true;
    // An output the count refuses (the input itself, a pipe or a device) is not offered for
    // replacing: the count says why it will not write there.
    if (IsSpecialFile(path) ||
        (m_settings.source == Source::File && IsSameFile(m_settings.InputFile.trimmed(), path)))
        return true;
    // No is the default answer, so Enter does not replace the file.
    if (FileExists(path) &&
        m_prompter->ask({QStringLiteral("The file %1 exists already.\r\nReplace it with the "
                                        "list of words?")
                             .arg(path),
                         Buttons::YesNo, Icon::Question, QStringLiteral("Output file"),
                         Answer::No}) != Answer::Yes)
        return false;
    // Remembered, so the next count with the same path does not ask again.
    m_confirmedOutputFile = path;
    return true;
}

void MainWindow::startCount(std::function<void(CountingRun&)> work, std::function<void()> done)
{
    m_run = std::make_unique<Count>(*this);
    showCountedWordsInTable();
    if (m_relisting) {
        m_run->run.count = std::move(m_session.counted);
        m_run->listsCountedWords = true;
    }
    // A raw pointer is safe here: m_run is reset only in finishCount, at the end of the done
    // callback.
    Count* count = m_run.get();
    m_worker.start(
        [count, work = std::move(work)] {
            work(count->run);
            // The flush runs on the worker after the work, so everything the run relayed is passed
            // on before done runs.
            count->relay.flush();
        },
        std::move(done));
}

bool MainWindow::askToStopCount()
{
    if (!m_run || !ConfirmStop(*m_prompter))
        return false;
    // The count may have ended while the question was up: there is nothing left to stop.
    if (!m_run)
        return false;
    // Both flags are set: control.stop is read through the relay, and stopRequested by the run.
    m_run->control.stop = true;
    m_run->run.stopRequested = true;
    return true;
}

void MainWindow::finishCount()
{
    // Output still held back by the host is shown before the table is updated.
    m_host->flushOutput();
    // The window keeps the words of the last count; a count refused before it began reading
    // leaves those of the count before.
    CountingRun& run = m_run->run;
    if (run.tableReplaced || m_run->listsCountedWords)
        m_session.counted = std::move(run.count);
    if (run.tableReplaced) {
        m_session.clipboardText = run.clipboardText;
        m_session.countedPhrases = run.settings.CountPhrases;
    }
    m_session.wordsCounted = run.wordsCounted;
    m_session.resultsShown = run.resultsShown;
    // The run's counting session replaces the window's, so state it gathered carries over to the
    // next count.
    m_session.counting = m_run->session;
    // m_run is reset before the table is shown and busy is lowered, so isBusy and reListWords see
    // no run.
    m_run.reset();
    showCountedWordsInTable();
    m_runState = RunState::Idle;
    --m_busy;
    // A quit asked for during the run is carried out now that the window is idle.
    finishPendingClose();
}

void MainWindow::adoptRunSetting(RunSetting setting, const Settings& run)
{
    // Only the one field named is copied, so other settings the user changed during the run stay.
    switch (setting) {
    case RunSetting::Utf8:
        m_settings.UTF8 = run.UTF8;
        break;
    case RunSetting::Only7bitAscii:
        m_settings.Only7bitASCII = run.Only7bitASCII;
        break;
    case RunSetting::OutputFile:
        m_settings.OutputFile = run.OutputFile;
        break;
    case RunSetting::OutputFileDisabled:
        m_settings.DisableOutputToFile = run.DisableOutputToFile;
        break;
    case RunSetting::InputFile:
        m_settings.InputFile = run.InputFile;
        break;
    case RunSetting::Source:
        m_settings.source = run.source;
        break;
    }
}

void MainWindow::showProgressTick()
{
    if (!m_elapsed.running)
        return;
    // The seconds stop at the qint32 maximum instead of wrapping.
    if (m_elapsed.seconds < std::numeric_limits<qint32>::max())
        ++m_elapsed.seconds;
    const ProgressTexts texts =
        ProgressTickTexts(m_host->lastProgress(), m_elapsed.seconds,
                          m_settings.source == Source::Clipboard, kProgressBarWidth);
    // An empty time text leaves the label as it is.
    if (!texts.timeElapsed.isEmpty())
        setLabelValue(m_ui->elapsedTimeLabel, texts.timeElapsed);
    setLabelValue(m_ui->wordCountLabel, texts.wordsFoundSoFar);
    if (!texts.bar.isEmpty()) {
        setLabelValue(m_ui->totalOccurrencesLabel, texts.bar);
        m_ui->totalOccurrencesLabel->update();
    }
}

void MainWindow::startElapsedTime()
{
    m_timer2.start();
}

void MainWindow::stopElapsedTime()
{
    m_timer2.stop();
}

void MainWindow::setTotalNumOccurrencesForFileProgressBar()
{
    QLabel* label = m_ui->totalOccurrencesLabel;
    // The total-occurrences label doubles as the progress bar: left-aligned, bold and fixed-pitch
    // so the bar's characters line up. eraseProgressBar restores right alignment and the
    // application font, and hides the label.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = fixedPitchFont();
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    label->setVisible(true);
    label->setText(EmptyProgressBarText(kProgressBarWidth));
    label->update();
}

void MainWindow::eraseProgressBar()
{
    QLabel* label = m_ui->totalOccurrencesLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = QApplication::font();
    font.setPointSize(10);
    label->setFont(font);
    label->setVisible(false);
    label->clear();
    label->update();
}

// ---------------------------------------------------------------------------------------------
// Help, settings, quitting

void MainWindow::onHelpClicked()
{
    openHelpWindow();
}

void MainWindow::onQuitClicked()
{
    if (isBusy()) {
        // Quitting during a run is a request to stop it; the window closes when it has ended.
        if (askToStopCount()) {
            // The request is kept on both the run and the window. finishCount calls
            // finishPendingClose, which calls onQuitClicked again with the window idle, and that
            // closes it.
            m_run->run.closeRequested = true;
            m_closeRequested = true;
        }
        return;
    }
    close();
}

void MainWindow::finishPendingClose()
{
    // Still busy: the next finishCount comes back here.
    if (!m_closeRequested || isBusy())
        return;
    m_closeRequested = false;
    onQuitClicked();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // After one accepted close has saved and shut down, a further close event is accepted at once
    // without saving again.
    if (m_quitting) {
        event->accept();
        return;
    }
    // The close box, the Quit button and the desktop closing the window all end here.
    if (isBusy()) {
        // The window stays open and the quit becomes a question about stopping the run.
        event->ignore();
        onQuitClicked();
        return;
    }
    if (m_settings.SaveStateOnQuit)
        onSaveStateClicked();
    saveWindowState();
    m_quitting = true;
    // Timers stop so no tick reaches a closing window, and the settings and help windows are
    // closed with it.
    m_timer1.stop();
    m_timer2.stop();
    for (QWidget* w : {m_settingsWindow.data(), m_helpWindow.data()})
        if (w)
            w->close();
    event->accept();
}
