// Start-up of the main window and saving the settings.
#include "ui/main_window.h"

#include "input/document_kind.h"
#include "input/input_file_check.h"
#include "input/text_file_type.h"
#include "settings/settings_file.h"
#include "support/program_text.h"
#include "support/run_error.h"
#include "ui/common_words_choice.h"
#include "ui/settings_changes.h"
#include "ui/widget_host.h"

#include "ui_main_window.h"

#include <QDir>
#include <QScreen>

// Returns false only when the program text cannot be loaded. startUpCompleted stays false until
// the end, so checkInputFile below leaves the UTF8 setting alone when the remembered input is
// missing.
bool MainWindow::start()
{
    const WindowContext ctx = context();
    m_session.startUpCompleted = false;

    // Every GetProgramText call below, for the introduction, the tooltips and the common-words
    // question, reads the text loaded here.
    if (!LoadProgramText(*m_prompter, QStringLiteral("kvt.dat")))
        return false;

    // Fixed values and defaults, before the window is shown.
    m_ui->fileSourceRadio->setChecked(true);
    QStringList intro;
    for (int n : TextId::IntroParagraphs)
        intro << GetProgramText(n);
    m_ui->introText->setPlainText(intro.join(QStringLiteral("\n\n")));
    m_ui->onlineDocsLabel->setToolTip(QStringLiteral("Click here for the online user manual at ") +
                                      ResolveProgramAddress(GetProgramText(TextId::ManualAddress)) +
                                      QLatin1Char('.'));
    m_ui->vendorLabel->setToolTip(
        QStringLiteral("Click here to call up the Vantrel Systems website at ") +
        ResolveProgramAddress(GetProgramText(TextId::MakerAddress)) + QLatin1Char('.'));
    SetDefaultCommonWordsFile(ctx);
    fillLists();
    InitializeVariables();
    m_ui->outputBrowseButton->setEnabled(true);
    m_ui->outputPathEdit->setEnabled(true);
    // The dialogs start in the home folder until an input moves it; checkInputFile below may
    // already do so.
    m_session.counting.currentFolder = QDir::homePath() + QLatin1Char('/');

    m_host->concealNumWords(true);
    m_ui->spinnerLabel->setText(QStringLiteral(" "));
    // The window is fitted first so that a saved geometry overrides the fit. Both happen before
    // show, so the window first appears where it stays.
    fitToScreen();
    restoreWindowState();
    show();
    UpdateCopyButton();

    if (!RestoreSavedState(ctx, QString()).isEmpty()) {
        InitializeVariables();
        fillLists();
        SetFileToolTip(0);
        SetFileToolTip(1);
    }
    showSettings();
    // Unticked here, then ticked only for a .docx input or for a text file detected as UTF-8.
    m_ui->utf8Check->setChecked(false);

    // The input file remembered from last time.
    const QString input = m_settings.InputFile;
    if (!checkInputFile(input)) {
        m_ui->inputPathEdit->clear();
    } else if (const DocumentKind kind = documentKindOf(input); kind != DocumentKind::Text) {
        if (!m_session.lists.commonWordsFile.isEmpty()) {
            if (m_settings.IgnoreCommonWords ||
                m_prompter->ask({GetProgramText(TextId::LeaveOutCommonWords) +
                                     QStringLiteral("\r\n") + m_session.lists.commonWordsFile,
                                 Buttons::YesNo, Icon::None,
                                 GetProgramText(TextId::CommonWordsTitle), Answer::Yes}) ==
                    Answer::Yes)
                AttemptToReadCommonWords(ctx);
        }
        if (kind == DocumentKind::Docx)
            m_ui->utf8Check->setChecked(true);
    } else {
        // The UTF-8 detection is kept even when the check refuses the file.
        const TextFileCheck check = checkTextFile(input);
        if (check.utf8)
            m_ui->utf8Check->setChecked(true);
        if (check.accepted)
            OfferCommonWordsForInputFile(ctx);
    }

    m_host->concealNumWords(true);
    m_timer1.start();
    SetTheFocus();
    m_session.startUpCompleted = true;
    return true;
}

void MainWindow::fitToScreen()
{
    // On a small or magnified screen the window takes the free area, down to its least size;
    // room is left for the window manager's frame.
    const QRect free = screen()->availableGeometry();
    // Example: a free area of 1280x720 and a 1400x900 window give 1264x672, unless the least size
    // hint is larger. With the frame added, that fills the free area exactly, so the window is
    // moved to the area's top-left.
    const QSize frame(16, 48);
    const QSize fitting = size().boundedTo(free.size() - frame).expandedTo(minimumSizeHint());
    if (fitting != size())
        resize(fitting);
    if (!free.contains(QRect(pos(), fitting + frame)))
        move(free.topLeft());
}

void MainWindow::locateUserSettingsFile()
{
    // On a RunError the path is left empty, so windowStateFile returns an empty path and
    // saveWindowState writes nothing.
    try {
        m_host->windowState().userSettingsFile = GetUserSettingsFilePath();
    } catch (const RunError&) {
        // No settings folder can be made: restoring fails and the defaults stay; saving reports
        // the error.
        m_host->windowState().userSettingsFile.clear();
    }
}

// The leading :: reaches the namespace-scope saveState, not a member function of that name.
void MainWindow::onSaveStateClicked()
{
    ::saveState(context());
}
