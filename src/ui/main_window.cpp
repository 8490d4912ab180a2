#include "ui/main_window.h"

#include "engine/word_extraction.h"
#include "input/clipboard_source.h"
#include "input/docx_extraction.h"
#include "input/input_file_check.h"
#include "input/text_file_type.h"
#include "results/line_format.h"
#include "results/listing.h"
#include "results/run_error_report.h"
#include "run/clipboard_counting.h"
#include "run/counting_run.h"
#include "run/progress.h"
#include "run/run_relay.h"
#include "run/run_state_copy.h"
#include "run/thread_prompter.h"
#include "support/files.h"
#include "support/program_text.h"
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
#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCursor>
#include <QUrl>
#include <limits>
#include <utility>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool openWithDesktop(const QString& address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

bool isActivationKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void setCheckedIfDifferent(QAbstractButton* box, bool checked)
{
    if (box->isChecked() != checked)
        box->setChecked(checked);
}

void setIndexIfDifferent(QComboBox* list, int index)
{
    if (list->currentIndex() != index && index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

// The desktop's fixed-pitch font; where the desktop names none, any monospace family.
QFont fixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
        font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("Courier New")});
        font.setStyleHint(QFont::TypeWriter);
    }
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
    m_ui->setupUi(this);
    m_host = std::make_unique<WidgetHost>(*this);
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_timer1.setInterval(1000);
    m_timer2.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &MainWindow::showProgressTick);
    applyFonts();
    connectControls();
}

MainWindow::~MainWindow() = default;

Context MainWindow::context()
{
    return Context{m_settings, m_state, *m_host, *m_prompter};
}

Host& MainWindow::host()
{
    return *m_host;
}

QWidget* MainWindow::control(const QString& name) const
{
    if (name == objectName())
        return const_cast<MainWindow*>(this);
    return findChild<QWidget*>(name);
}

QLineEdit* MainWindow::fileBox(int i) const
{
    return i == 0 ? m_ui->txbFile_0 : m_ui->txbFile_1;
}

QAbstractButton* MainWindow::fileButton(int i) const
{
    return i == 0 ? m_ui->cmdFile_0 : m_ui->cmdFile_1;
}

QAbstractButton* MainWindow::clearFileButton(int i) const
{
    return i == 0 ? m_ui->cmdClearFile_0 : m_ui->cmdClearFile_1;
}

void MainWindow::applyFonts()
{
    // The design's Arial and Courier New: the desktop's own sans-serif and fixed-pitch fonts.
    SetControlFonts(this, QApplication::font(), false, true);
    QFont fixed = fixedPitchFont();
    m_ui->txbOutput->setFont(fixed);
    m_ui->txbFile_0->setFont(fixed);
    m_ui->txbFile_1->setFont(fixed);
    // The two web links look like links.
    for (QLabel* link : {m_ui->lblOnlineDocumentation, m_ui->lblVantrelSystems}) {
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
        link->setPalette(palette);
    }
}

void MainWindow::connectControls()
{
    auto& ui = *m_ui;
    connect(ui.cmdListWords, &QPushButton::clicked, this, &MainWindow::cmdListWords_Click);
    connect(ui.optInFile, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_settings.source = Source::File;
        optInFile_Click();
    });
    connect(ui.optOnClipboard, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        m_settings.source = Source::Clipboard;
        optOnClipboard_Click();
    });
    connect(ui.txbFile_0, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_settings.InputFile = t; });
    connect(ui.txbFile_1, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_settings.OutputFile = t; });
    for (int i = 0; i < 2; ++i) {
        connect(fileButton(i), &QAbstractButton::clicked, this, [this, i] { cmdFile_Click(i); });
        connect(clearFileButton(i), &QAbstractButton::clicked, this,
                [this, i] { cmdClearFile_Click(i); });
        fileBox(i)->installEventFilter(this);
        fileButton(i)->installEventFilter(this);
    }
    connect(ui.chkUTF8, &QCheckBox::toggled, this, [this](bool on) { m_settings.UTF8 = on; });
    connect(ui.chkDisableOutputToFile, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.DisableOutputToFile = on; });
    connect(ui.chkShowPerCent, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.ShowPerCent = on; });
    connect(ui.chkSuppressWords, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.SuppressWords = on;
        chkSuppressWords_Click();
    });
    connect(ui.cboWordOrder, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_settings.WordOrder = WordOrder(i);
        cboList_Click();
    });
    connect(ui.cboDisplayFormat, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_settings.DisplayFormat = i;
        cboList_Click();
    });
    connect(ui.cmdSetParameters, &QPushButton::clicked, this, &MainWindow::openSettingsWindow);
    connect(ui.cmdSaveState, &QPushButton::clicked, this, &MainWindow::cmdSaveState_Click);
    connect(ui.cmdClearOutput, &QPushButton::clicked, this, &MainWindow::cmdClearOutput_Click);
    connect(ui.cmdCopyOutput, &QPushButton::clicked, this, &MainWindow::CopyOutputToClipboard);
    connect(ui.cmdHelp, &QPushButton::clicked, this, &MainWindow::cmdHelp_Click);
    connect(ui.cmdQuit, &QPushButton::clicked, this, &MainWindow::cmdQuit_Click);
    ui.txbIntro->viewport()->installEventFilter(this);
    ui.txbIntro->installEventFilter(this);
    ui.lblOnlineDocumentation->installEventFilter(this);
    ui.lblVantrelSystems->installEventFilter(this);
    ui.cmdHelp->installEventFilter(this);
    ui.cmdListWords->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto& ui = *m_ui;
    const bool click = event->type() == QEvent::MouseButtonRelease || isActivationKey(event);

    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        (watched == ui.cmdHelp || watched == ui.cmdListWords || watched == ui.cmdFile_0 ||
         watched == ui.cmdFile_1)) {
        cmdHelp_Click();
        return true;
    }
    if ((watched == ui.txbIntro->viewport() || watched == ui.txbIntro) && click) {
        txbIntro_Click();
        return watched == ui.txbIntro; // keys are eaten, clicks still place the caret
    }
    if (watched == ui.lblOnlineDocumentation && click) {
        OpenLink(*m_prompter, openWithDesktop,
                 ResolveProgramAddress(GetProgramText(TextId::ManualAddress)));
        return true;
    }
    if (watched == ui.lblVantrelSystems && click) {
        OpenLink(*m_prompter, openWithDesktop,
                 ResolveProgramAddress(GetProgramText(TextId::MakerAddress)));
        return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == ui.txbFile_0 || watched == ui.txbFile_1)) {
        // Leaving the box, not the window: switching to another program is no "lost focus".
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txbFile_LostFocus(watched == ui.txbFile_0 ? 0 : 1);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the resets

void MainWindow::fillLists()
{
    const QSignalBlocker blockOrder(m_ui->cboWordOrder);
    const QSignalBlocker blockFormat(m_ui->cboDisplayFormat);
    m_ui->cboWordOrder->clear();
    m_ui->cboWordOrder->addItems(WordOrderItems());
    m_ui->cboDisplayFormat->clear();
    m_ui->cboDisplayFormat->addItems(DisplayFormatItems());
    m_settings.WordOrder = WordOrder::Alphabetical;
    m_settings.DisplayFormat = 0;
    m_ui->cboWordOrder->setCurrentIndex(int(m_settings.WordOrder));
    m_ui->cboDisplayFormat->setCurrentIndex(m_settings.DisplayFormat);
}

void MainWindow::InitializeVariables()
{
    m_state.MacWarningShown = false;
    m_state.blnWordsGot = false;
    m_ui->optInFile->setChecked(true);
    for (QLabel* label : {m_ui->lblSizeOfClipboardContents, m_ui->lblFilesize, m_ui->lblXMLsize})
        label->clear();
    locateUserSettingsFile();
    m_state.intWithinComment = -1;
    m_ui->lblTwirler->setText(QStringLiteral(" "));
    m_state.lngMaxClipboardLength = 100000;
    Initialize();
    m_state.intProgressBarWidth = 37;
}

void MainWindow::Initialize()
{
    m_ui->txbFile_0->clear();
    m_ui->txbFile_1->clear();
    m_ui->chkUTF8->setChecked(false);
    m_settings.WordsToIgnore.clear();
    SetDefaultValues(context());
    m_ui->chkSuppressWords->setChecked(false);
    m_settings.CommonWordsFile.clear();
    SetCommentMarkers(m_state, QStringLiteral("C"));
    txbWordsToIgnore_LostFocus(context());
    UpdateDisableOutputOption();
}

void MainWindow::showSettings()
{
    if (m_showingSettings)
        return;
    m_showingSettings = true;
    auto& ui = *m_ui;
    setCheckedIfDifferent(m_settings.source == Source::File
                              ? static_cast<QAbstractButton*>(ui.optInFile)
                              : ui.optOnClipboard,
                          true);
    setTextIfDifferent(ui.txbFile_0, m_settings.InputFile);
    setTextIfDifferent(ui.txbFile_1, m_settings.OutputFile);
    setCheckedIfDifferent(ui.chkUTF8, m_settings.UTF8 != 0);
    setCheckedIfDifferent(ui.chkDisableOutputToFile, m_settings.DisableOutputToFile != 0);
    setCheckedIfDifferent(ui.chkShowPerCent, m_settings.ShowPerCent != 0);
    setCheckedIfDifferent(ui.chkSuppressWords, m_settings.SuppressWords != 0);
    setIndexIfDifferent(ui.cboWordOrder, int(m_settings.WordOrder));
    setIndexIfDifferent(ui.cboDisplayFormat, m_settings.DisplayFormat);
    m_showingSettings = false;
    showSettingsWindowValues();
}

// ---------------------------------------------------------------------------------------------
// The window during and between runs

bool MainWindow::SetFocusIfPossible(QAbstractButton* button)
{
    if (!button->isVisible() || !button->isEnabled())
        return false;
    button->setFocus(Qt::OtherFocusReason);
    return true;
}

void MainWindow::SetTheFocus()
{
    if (!isVisible())
        return;
    if (!SetFocusIfPossible(m_ui->cmdFile_0))
        SetFocusIfPossible(m_ui->cmdListWords);
    m_ui->lblTwirler->setText(QStringLiteral(" "));
    for (int i = 0; i < 2; ++i)
        clearFileButton(i)->setEnabled(!fileBox(i)->text().isEmpty());
}

void MainWindow::EnableDisableButtons(bool blnX)
{
    auto& ui = *m_ui;
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cmdFile_0, ui.txbFile_0, ui.cmdClearFile_0,
                                                      ui.cmdClearFile_1, ui.cmdFile_1, ui.txbFile_1,
                                                      ui.chkDisableOutputToFile, ui.chkUTF8})
        w->setEnabled(blnX);
    ui.cmdCopyOutput->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.cmdHelp, ui.cmdSaveState,
                                                      ui.cmdSetParameters, ui.cmdClearOutput})
        w->setEnabled(blnX);
    EnableDisableComboBoxes(blnX);
    EnableDisableRadioButtons(blnX);
    update();
}

void MainWindow::EnableDisableComboBoxes(bool blnEnable)
{
    m_ui->cboWordOrder->setEnabled(blnEnable);
    m_ui->cboDisplayFormat->setEnabled(blnEnable);
}

void MainWindow::EnableDisableRadioButtons(bool blnEnable)
{
    m_ui->optOnClipboard->setEnabled(blnEnable);
    m_ui->optInFile->setEnabled(blnEnable);
}

void MainWindow::cmdClearOutput_Click()
{
    m_host->setOutputText(QString());
    if (m_host->caption(QStringLiteral("cmdListWords")) == GetProgramText(TextId::Stop))
        return;
    ConcealNumWords(*m_host, true);
    m_state.blnWordsGot = false;
    if (m_state.blnStartUpCompleted)
        SetTheFocus();
}

void MainWindow::Timer1_Timer()
{
    auto& ui = *m_ui;
    const bool running =
        m_host->caption(QStringLiteral("cmdListWords")) == GetProgramText(TextId::Stop);
    const bool outputEmpty = m_host->outputLength() == 0;
    const QString input = ui.txbFile_0->text();
    const QString output = ui.txbFile_1->text();

    ui.txbOutput->setToolTip(!running && outputEmpty ? GetProgramText(TextId::ListPlaceholder)
                                                     : QString());
    ui.cmdClearFile_1->setEnabled(!output.isEmpty());
    ui.cmdFile_0->setToolTip(input.isEmpty()
                                 ? QStringLiteral("Select an ANSI text file or a Word docx file")
                                 : QString());
    ui.cmdFile_1->setToolTip(output.isEmpty() && !input.isEmpty()
                                 ? QStringLiteral("Specify a file to which to write the word "
                                                  "counts; recommended for large files.")
                                 : QString());
    ui.chkDisableOutputToFile->setEnabled(!output.isEmpty());
    ui.chkUTF8->setToolTip(!ui.chkUTF8->isChecked() && !input.isEmpty()
                               ? QStringLiteral("Check this if the file is known to be UTF-8 "
                                                "encoded; this is normally done automatically "
                                                "when the file is processed.")
                               : QString());
    UpdateCopyButton();
    ui.cmdClearOutput->setEnabled(!running && !outputEmpty);
    for (int i = 0; i < 2; ++i) {
        const QString path = fileBox(i)->text();
        fileBox(i)->setToolTip(path.size() >= 71 ? path : QString());
    }
}

void MainWindow::UpdateCopyButton()
{
    QPushButton* button = m_ui->cmdCopyOutput;
    button->setText(GetProgramText(TextId::CopyButton));
    button->setEnabled(m_host->caption(QStringLiteral("cmdListWords")) != QLatin1String("Stop") &&
                       m_host->outputLength() > 0);
    QFont font = button->font();
    font.setBold(false);
    button->setFont(font);
    button->setVisible(true);
}

void MainWindow::CopyOutputToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QTextCursor cursor = m_ui->txbOutput->textCursor();
    QString text;
    if (cursor.hasSelection()) {
        text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    } else {
        text = m_ui->txbOutput->toPlainText();
    }
    clipboard->setText(text);
    cursor.clearSelection();
    m_ui->txbOutput->setTextCursor(cursor);
}

void MainWindow::optInFile_Click()
{
    m_state.blnWordsGot = false;
    if (m_state.blnResultsDisplayed)
        m_host->setOutputText(QString());
    m_ui->lblSizeOfClipboardContents->clear();
    SetTheFocus();
}

void MainWindow::optOnClipboard_Click()
{
    m_state.blnWordsGot = false;
    if (m_state.blnResultsDisplayed)
        m_host->setOutputText(QString());
    ShowClipboardSize(context());
    SetTheFocus();
}

void MainWindow::txbIntro_Click()
{
    // During a run the output box belongs to the run.
    if (isBusy())
        return;
    m_state.blnWordsGot = false;
    GetClipboardContent(context(), true);
}

void MainWindow::chkSuppressWords_Click()
{
    if (!m_ui->chkSuppressWords->isChecked()) {
        m_ui->chkSuppressWords->setToolTip(
            QStringLiteral("The program will run faster if this checkbox is checked."));
        m_prompter->tell(
            QStringLiteral("The program will run faster if words are not displayed as found."),
            Icon::Information, QStringLiteral("Display words"));
    } else {
        m_ui->chkSuppressWords->setToolTip(QString());
    }
    SetTheFocus();
}

void MainWindow::cboList_Click()
{
    if (m_showingSettings || !m_state.blnWordsGot)
        return;
    reListWords();
    SetTheFocus();
}

// A count in progress: its settings and state are copies, so the window can be used (and its
// settings changed for the next count) while it runs.
struct MainWindow::Count {
    Count(MainWindow& window)
        : settings(window.m_settings), state(CopyStateForRun(window.m_state)),
          prompter(*window.m_prompter, &window),
          relay(
              *window.m_host, &window, control, state, settings,
              [&window](const Settings& run) { window.adoptRunSettings(run); },
              window.m_settings.source == Source::Clipboard ? window.m_host->clipboardText()
                                                            : QString())
    {
    }
    Settings settings;
    CountingState state;
    RunControl control;
    ThreadPrompter prompter;
    RunRelay relay;
};

void MainWindow::reListWords()
{
    // A change made while the words are being listed is listed when that listing ends.
    if (m_run && m_relisting) {
        m_relistAgain = true;
        return;
    }
    if (isBusy() || !m_state.blnWordsGot)
        return;
    // The same counts listed again, on the worker thread: meanwhile the count button stops the
    // listing and nothing else may start a run over the table being listed.
    ++m_busy;
    EnableDisableButtons(false);
    m_host->setCaption(QStringLiteral("cmdListWords"), GetProgramText(TextId::Stop));
    m_state.blnStop = false;
    m_run = std::make_unique<Count>(*this);
    m_run->state.table = std::move(m_state.table);
    m_runState = RunState::Listing;
    m_relisting = true;
    Count* run = m_run.get();
    m_worker.start(
        [run] {
            const Context ctx{run->settings, run->state, run->relay, run->prompter};
            try {
                ListWords(ctx);
            } catch (const RunError& e) {
                ReportRunError(ctx, e, RunActivity::Listing);
            }
            run->relay.flush();
        },
        [this] {
            m_host->setCaption(QStringLiteral("cmdListWords"), GetProgramText(TextId::CountWords));
            EnableDisableButtons(true);
            m_relisting = false;
            finishCount();
            if (std::exchange(m_relistAgain, false))
                reListWords();
        });
}

void MainWindow::cmdListWords_Click()
{
    if (m_run) {
        // The button stops a count while it reads or lists; otherwise it waits.
        if (m_runState == RunState::Reading || m_runState == RunState::Listing)
            askToStopCount();
        return;
    }
    if (isBusy())
        return;
    ++m_busy;
    m_state.blnStop = false;
    m_run = std::make_unique<Count>(*this);
    Count* run = m_run.get();
    m_worker.start(
        [run] {
            const Context ctx{run->settings, run->state, run->relay, run->prompter};
            ::cmdListWords_Click(ctx);
            run->relay.flush();
        },
        [this] { finishCount(); });
}

bool MainWindow::askToStopCount()
{
    if (!m_run || !ConfirmStop(*m_prompter))
        return false;
    if (m_run) {
        m_run->control.stop = true;
        m_run->state.blnStop = true;
    }
    return true;
}

void MainWindow::finishCount()
{
    AdoptRunResults(m_state, m_run->state);
    m_run.reset();
    m_runState = RunState::Idle;
    --m_busy;
    finishPendingClose();
}

void MainWindow::waitForCountThread()
{
    m_worker.wait();
}

void MainWindow::adoptRunSettings(const Settings& run)
{
    m_settings.UTF8 = run.UTF8;
    m_settings.Only7bitASCII = run.Only7bitASCII;
    m_settings.OutputFile = run.OutputFile;
    m_settings.DisableOutputToFile = run.DisableOutputToFile;
    m_settings.InputFile = run.InputFile;
    m_settings.source = run.source;
}

void MainWindow::showProgressTick()
{
    CountingState& st = m_state;
    if (!st.blnElapsedTimeRunning)
        return;
    if (st.lngSecondsElapsed < std::numeric_limits<qint32>::max())
        ++st.lngSecondsElapsed;
    const ProgressTexts texts =
        ProgressTickTexts(m_host->lastProgress(), st.lngSecondsElapsed,
                          m_settings.source == Source::Clipboard, st.intProgressBarWidth);
    if (!texts.timeElapsed.isEmpty())
        m_ui->lblTimeElapsed->setText(texts.timeElapsed);
    m_ui->lblNumberOfWords->setText(texts.wordsFoundSoFar);
    if (!texts.bar.isEmpty()) {
        m_ui->lblTotalNumOccurrences->setText(texts.bar);
        m_ui->lblTotalNumOccurrences->update();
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
    QLabel* label = m_ui->lblTotalNumOccurrences;
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = fixedPitchFont();
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    label->setVisible(true);
    label->setText(EmptyProgressBarText(m_state.intProgressBarWidth));
    label->update();
}

void MainWindow::eraseProgressBar()
{
    QLabel* label = m_ui->lblTotalNumOccurrences;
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

void MainWindow::cmdHelp_Click()
{
    openHelpWindow();
}

void MainWindow::cmdQuit_Click()
{
    if (isBusy()) {
        // Quitting during a run is a request to stop it; the window closes when it has ended.
        if (m_run) {
            if (askToStopCount()) {
                m_run->state.blnCloseRequested = true;
                m_state.blnCloseRequested = true;
            }
            return;
        }
        const Context ctx = context();
        RequestStop(ctx);
        if (m_state.blnStop)
            m_state.blnCloseRequested = true;
        return;
    }
    close();
}

void MainWindow::finishPendingClose()
{
    if (!m_state.blnCloseRequested || isBusy())
        return;
    m_state.blnCloseRequested = false;
    cmdQuit_Click();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    // The close box, the Quit button and the desktop closing the window all end here.
    if (isBusy()) {
        event->ignore();
        cmdQuit_Click();
        return;
    }
    if (m_settings.SaveStateOnQuit)
        cmdSaveState_Click();
    m_quitting = true;
    m_timer1.stop();
    m_timer2.stop();
    for (QWidget* w : {m_settingsWindow.data(), m_helpWindow.data()})
        if (w)
            w->close();
    event->accept();
}
