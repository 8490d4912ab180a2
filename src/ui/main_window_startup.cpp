// Start-up of the main window and saving the settings.
#include "ui/main_window.h"

#include "input/docx_extraction.h"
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

bool MainWindow::Form_Load()
{
    const Context ctx = context();
    m_state.blnStartUpCompleted = false;

    if (!LoadProgramText(*m_prompter, QStringLiteral("kvt.dat")))
        return false;

    // Fixed values and defaults, before the window is shown.
    m_ui->optInFile->setChecked(true);
    m_state.intMaxPermittedWordLength = 30;
    m_state.lngMaxClipboardLength = 100000;
    m_state.strAllPossibleExtraChars = QStringLiteral("'0123456789-_@:/.\\");
    m_state.strProhibitedInitialOrFinalChars = QStringLiteral("-'.:,()+");
    m_state.strNeverAllowedChars = QStringLiteral("+;<>\"");
    QStringList intro;
    for (int n : TextId::IntroParagraphs)
        intro << GetProgramText(n);
    m_ui->txbIntro->setPlainText(intro.join(QStringLiteral("\n\n")));
    m_state.lngMaxTextBoxLength = 65000;
    m_ui->lblOnlineDocumentation->setToolTip(
        QStringLiteral("Click here for the online user manual at ") +
        ResolveProgramAddress(GetProgramText(TextId::ManualAddress)) + QLatin1Char('.'));
    m_ui->lblVantrelSystems->setToolTip(
        QStringLiteral("Click here to call up the Vantrel Systems website at ") +
        ResolveProgramAddress(GetProgramText(TextId::MakerAddress)) + QLatin1Char('.'));
    SetDefaultCommonWordsFile(ctx);
    fillLists();
    InitializeVariables();
    m_ui->cmdFile_1->setEnabled(true);
    m_ui->txbFile_1->setEnabled(true);
    m_state.strCurrentFolder = QDir::homePath() + QLatin1Char('/');

    m_host->concealNumWords(true);
    m_ui->lblTwirler->setText(QStringLiteral(" "));
    show();
    UpdateCopyButton();

    if (!RestoreSavedState(ctx, QString()).isEmpty()) {
        InitializeVariables();
        fillLists();
        SetFileToolTip(0);
        SetFileToolTip(1);
    }
    showSettings();
    m_ui->chkUTF8->setChecked(false);

    // The input file remembered from last time.
    const QString input = m_settings.InputFile;
    if (!checkInputFile(input)) {
        m_ui->txbFile_0->clear();
    } else if (IsDocxFile(input)) {
        if (!m_state.strCommonWordsFile.isEmpty()) {
            if (m_settings.IgnoreCommonWords ||
                m_prompter->ask({GetProgramText(TextId::LeaveOutCommonWords) +
                                     QStringLiteral("\r\n") + m_state.strCommonWordsFile,
                                 Buttons::YesNo, Icon::None,
                                 GetProgramText(TextId::CommonWordsTitle), Answer::Yes}) ==
                    Answer::Yes)
                AttemptToReadCommonWords(ctx);
        }
        m_ui->chkUTF8->setChecked(true);
    } else {
        if (checkTextFileIsUtf8(input))
            m_ui->chkUTF8->setChecked(true);
        OfferCommonWordsForInputFile(ctx);
    }

    m_host->concealNumWords(true);
    m_timer1.start();
    SetTheFocus();
    m_state.blnStartUpCompleted = true;
    return true;
}

void MainWindow::locateUserSettingsFile()
{
    try {
        m_state.strUserSettingsFile = GetUserSettingsFilePath();
    } catch (const RunError&) {
        // No settings folder can be made: restoring fails and the defaults stay; saving reports
        // the error.
        m_state.strUserSettingsFile.clear();
    }
}

void MainWindow::cmdSaveState_Click()
{
    ::cmdSaveState_Click(context());
}
