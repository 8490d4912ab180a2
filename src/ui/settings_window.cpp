#include "ui/settings_window.h"

#include "settings/common_words.h"
#include "settings/settings_defaults.h"
#include "settings/settings_file.h"
#include "settings/words_to_ignore.h"
#include "ui/language_chooser.h"
#include "ui_settings_window.h"

#include <QDir>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QPushButton>

namespace {
// Offsets of the window's placement, converted from twips (15 to the pixel).
constexpr int kLeftGap = 300 / 15;

const QString kSettingsFilter = QStringLiteral("Settings files (*.kvt)");
}

SettingsWindow::SettingsWindow(const Context& ctx, QWidget* mainWindow)
    : QDialog(mainWindow), m_ui(new Ui::SettingsWindow), m_ctx(ctx), m_mainWidget(mainWindow)
{
    m_ui->setupUi(this);
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setFont(fixed);
    // A list of words to ignore may be long; the box's default limit would cut it.
    m_ui->txbWordsToIgnore->setMaxLength(std::numeric_limits<int>::max());

    for (int n = 2; n <= 9; ++n) {
        m_ui->cboShortWordSize->addItem(QString::number(n));
        m_ui->cboThresholdFrequency->addItem(QString::number(n));
    }

    auto& u = *m_ui;
    m_checks = {
        {u.chkCaseSignificant, &Settings::CaseSignificant, &SettingsWindow::wordRuleChanged},
        {u.chkAllowWordsWithHyphens, &Settings::AllowWordsWithHyphens, &SettingsWindow::extraCharRuleChanged},
        {u.chkAllowWordsWithApostrophes, &Settings::AllowWordsWithApostrophes, &SettingsWindow::extraCharRuleChanged},
        {u.chkAllowWordsWithNumerals, &Settings::AllowWordsWithNumerals, &SettingsWindow::extraCharRuleChanged},
        {u.chkDropFinalS, &Settings::DropFinalS, &SettingsWindow::wordRuleChanged},
        {u.chkOnly7bitASCII, &Settings::Only7bitASCII, nullptr},
        {u.chkIgnoreNoVowel, &Settings::IgnoreNoVowel, nullptr},
        {u.chkIgnoreShortWords, &Settings::IgnoreShortWords, &SettingsWindow::exclusionRuleChanged},
        {u.chkIgnoreInfrequentWords, &Settings::IgnoreInfrequentWords, &SettingsWindow::exclusionRuleChanged},
        {u.chkIgnoreCommonWords, &Settings::IgnoreCommonWords, &SettingsWindow::ignoreCommonWordsChanged},
        {u.chkAllowCommentMarkers, &Settings::AllowCommentMarkers, nullptr},
        {u.chkOutputWithCommas, &Settings::OutputWithCommas, nullptr},
        {u.chkWarnOnOverwrite, &Settings::WarnOnOverwrite, nullptr},
        {u.chkSaveStateOnQuit, &Settings::SaveStateOnQuit, nullptr},
    };
    for (const CheckField& check : std::as_const(m_checks))
        connect(check.box, &QCheckBox::toggled, this, [this, check] { checkToggled(check); });

    auto comboChanged = [this](QComboBox* combo, int Settings::*field) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            if (m_showingValues || index < 0)
                return;
            m_ctx.settings.*field = index + 2;
            if (m_ctx.state.blnStartUpCompleted)
                focusHideSettings();
        });
    };
    comboChanged(u.cboShortWordSize, &Settings::ShortWordSize);
    comboChanged(u.cboThresholdFrequency, &Settings::ThresholdFrequency);

    m_commentBoxes[0] = u.txbStartComment_0;
    m_commentBoxes[1] = u.txbEndComment_0;
    m_commentBoxes[2] = u.txbStartComment_1;
    m_commentBoxes[3] = u.txbEndComment_1;
    for (int i = 0; i < 4; ++i) {
        QLineEdit* box = m_commentBoxes[i];
        QString& field = i % 2 == 0 ? m_ctx.settings.StartComment[i / 2]
                                    : m_ctx.settings.EndComment[i / 2];
        connect(box, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
            if (!m_showingValues)
                field = text;
        });
        box->installEventFilter(this);
    }

    connect(u.txbWordsToIgnore, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showingValues)
            m_ctx.settings.WordsToIgnore = text;
        updateClearButtons();
    });
    u.txbWordsToIgnore->installEventFilter(this);

    connect(u.txbCommonWordsFile, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showingValues)
            m_ctx.settings.CommonWordsFile = text;
        updateClearButtons();
    });
    connect(u.txbCommonWordsFile, &QLineEdit::returnPressed, this,
            &SettingsWindow::txbCommonWordsFile_LostFocus);
    u.txbCommonWordsFile->installEventFilter(this);

    connect(u.cmdClose, &QPushButton::clicked, this, &SettingsWindow::cmdClose_Click);
    connect(u.cmdSaveLoadState_0, &QPushButton::clicked, this, [this] { cmdSaveLoadState_Click(0); });
    connect(u.cmdSaveLoadState_1, &QPushButton::clicked, this, [this] { cmdSaveLoadState_Click(1); });
    connect(u.cmdInitialize, &QPushButton::clicked, this, &SettingsWindow::cmdInitialize_Click);
    connect(u.cmdQuit, &QPushButton::clicked, this, &SettingsWindow::cmdQuit_Click);
    connect(u.cmdSetOrClearCheckboxes_0, &QPushButton::clicked, this,
            [this] { cmdSetOrClearCheckboxes_Click(0); });
    connect(u.cmdSelectCommonWordsFile_0, &QPushButton::clicked, this,
            [this] { cmdSelectCommonWordsFile_Click(0); });
    connect(u.cmdSelectCommonWordsFile_1, &QPushButton::clicked, this,
            [this] { cmdSelectCommonWordsFile_Click(1); });
    connect(u.cmdClearCommonWordsFile, &QPushButton::clicked, this,
            &SettingsWindow::cmdClearCommonWordsFile_Click);
    connect(u.cmdClearWordsToIgnore, &QPushButton::clicked, this,
            &SettingsWindow::cmdClearWordsToIgnore_Click);

    // Loading the window.
    u.lblParameters->setText(QString());
    u.txbParametersFile->clear();
    u.txbParametersFile->setVisible(false);
    if (m_mainWidget) {
        if (auto* button = m_mainWidget->findChild<QPushButton*>(QStringLiteral("cmdSetParameters")))
            setWindowTitle(button->text().remove(QLatin1Char('&')));
    }
    m_ctx.settings.AllowCommentMarkers = 1;
    showValues();
}

SettingsWindow::~SettingsWindow() = default;

// --- showing values ---

void SettingsWindow::showValues()
{
    m_showingValues = true;
    const Settings& s = m_ctx.settings;
    for (const CheckField& check : std::as_const(m_checks))
        check.box->setChecked(s.*check.field != 0);
    m_ui->cboShortWordSize->setCurrentIndex(s.ShortWordSize - 2);
    m_ui->cboThresholdFrequency->setCurrentIndex(s.ThresholdFrequency - 2);
    m_ui->txbCommonWordsFile->setText(s.CommonWordsFile);
    m_ui->txbWordsToIgnore->setText(s.WordsToIgnore);
    m_ui->txbStartComment_0->setText(s.StartComment[0]);
    m_ui->txbEndComment_0->setText(s.EndComment[0]);
    m_ui->txbStartComment_1->setText(s.StartComment[1]);
    m_ui->txbEndComment_1->setText(s.EndComment[1]);
    m_showingValues = false;
    updateClearButtons();
}

void SettingsWindow::updateClearButtons()
{
    const QString file = m_ui->txbCommonWordsFile->text();
    m_ui->cmdClearCommonWordsFile->setEnabled(!file.isEmpty());
    m_ui->cmdClearWordsToIgnore->setEnabled(!m_ui->txbWordsToIgnore->text().isEmpty());
    // A long path does not fit the box: show it whole as the tooltip.
    m_ui->txbCommonWordsFile->setToolTip(file.size() >= 58 ? file : QString());
}

// --- check boxes ---

const SettingsWindow::CheckField& SettingsWindow::checkField(QCheckBox* box) const
{
    for (const CheckField& check : m_checks)
        if (check.box == box)
            return check;
    Q_UNREACHABLE();
}

void SettingsWindow::checkToggled(const CheckField& check)
{
    if (m_showingValues)
        return;
    m_ctx.settings.*check.field = check.box->isChecked() ? 1 : 0;
    if (check.onChange)
        (this->*check.onChange)(check.box);
}

void SettingsWindow::setCheck(QCheckBox* box, int value)
{
    // toggled() runs checkToggled, exactly as a click does; no signal when nothing changes.
    box->setChecked(value != 0);
}

bool SettingsWindow::ConfirmReread()
{
    const Answer answer = m_ctx.prompter.ask(
        {QStringLiteral("Changing this entails reading the file anew.  Is this OK?"),
         Buttons::YesNo, Icon::None, QString(), std::nullopt});
    if (answer != Answer::Yes)
        return false;
    m_ctx.state.blnWordsGot = false;
    return true;
}

void SettingsWindow::wordRuleChanged(QCheckBox* box)
{
    if (!m_ctx.state.blnStartUpCompleted || m_ctx.state.blnSettingByCode)
        return;
    if (m_ctx.state.blnWordsGot && !ConfirmReread()) {
        m_ctx.state.blnSettingByCode = true;
        box->setChecked(!box->isChecked());
        m_ctx.state.blnSettingByCode = false;
    }
}

void SettingsWindow::extraCharRuleChanged(QCheckBox* box)
{
    if (!m_ctx.state.blnStartUpCompleted || m_ctx.state.blnSettingByCode)
        return;
    wordRuleChanged(box);
    // Also after a refusal: the box is back as it was, and so is the check's verdict.
    CheckAllowedExtraChars();
}

void SettingsWindow::exclusionRuleChanged(QCheckBox*)
{
    if (m_ctx.state.blnStartUpCompleted)
        focusHideSettings();
}

void SettingsWindow::ignoreCommonWordsChanged(QCheckBox*)
{
    chkIgnoreCommonWords_Click();
}

void SettingsWindow::focusHideSettings()
{
    if (m_ui->cmdClose->isVisible() && m_ui->cmdClose->isEnabled())
        m_ui->cmdClose->setFocus();
}

void SettingsWindow::SetDefaultValues()
{
    const Settings before = m_ctx.settings;
    ::SetDefaultValues(m_ctx);
    const Settings after = m_ctx.settings;

    // The defaults are set box by box, each change handled as a click would be, in this order.
    auto& u = *m_ui;
    QCheckBox* const order[] = {
        u.chkCaseSignificant, u.chkIgnoreInfrequentWords, u.chkIgnoreShortWords,
        u.chkAllowWordsWithHyphens, u.chkAllowWordsWithApostrophes, u.chkAllowWordsWithNumerals,
        u.chkDropFinalS, u.chkOutputWithCommas, u.chkAllowCommentMarkers, u.chkWarnOnOverwrite,
        u.chkSaveStateOnQuit, u.chkOnly7bitASCII, u.chkIgnoreNoVowel};
    for (QCheckBox* box : order)
        m_ctx.settings.*checkField(box).field = before.*checkField(box).field;
    m_ctx.settings.ThresholdFrequency = before.ThresholdFrequency;
    m_ctx.settings.ShortWordSize = before.ShortWordSize;
    showValues();
    for (QCheckBox* box : order)
        setCheck(box, after.*checkField(box).field);
    u.cboThresholdFrequency->setCurrentIndex(after.ThresholdFrequency - 2);
    u.cboShortWordSize->setCurrentIndex(after.ShortWordSize - 2);
    m_ctx.settings = after;
    showValues();
}

void SettingsWindow::cmdSetOrClearCheckboxes_Click(int index)
{
    const int value = index == 0 ? 0 : 1;
    auto& u = *m_ui;
    m_ctx.state.blnClearingCheckboxes = true;
    for (QCheckBox* box :
         {u.chkAllowWordsWithHyphens, u.chkAllowWordsWithApostrophes, u.chkAllowWordsWithNumerals,
          u.chkCaseSignificant, u.chkDropFinalS, u.chkIgnoreInfrequentWords, u.chkIgnoreShortWords,
          u.chkOutputWithCommas, u.chkWarnOnOverwrite, u.chkSaveStateOnQuit, u.chkOnly7bitASCII,
          u.chkIgnoreNoVowel})
        setCheck(box, value);
    m_ctx.state.blnClearingCheckboxes = false;
    u.lblParameters->setText(QString());
}

// --- buttons ---

void SettingsWindow::cmdClose_Click()
{
    hide();
    m_ctx.host.setTheFocus();
}

void SettingsWindow::reject()
{
    cmdClose_Click();
}

void SettingsWindow::cmdQuit_Click()
{
    const Answer answer = m_ctx.prompter.ask({QStringLiteral("Really quit?"), Buttons::YesNo,
                                              Icon::None, QStringLiteral("Quit"), std::nullopt});
    if (answer == Answer::Yes && mainWindow.cmdQuit_Click)
        mainWindow.cmdQuit_Click();
}

void SettingsWindow::cmdInitialize_Click()
{
    if (mainWindow.Initialize)
        mainWindow.Initialize();
    Settings& s = m_ctx.settings;
    s.WordOrder = 0;
    m_ctx.host.settingChanged("WordOrder");
    s.DisplayFormat = 0;
    m_ctx.host.settingChanged("DisplayFormat");
    s.ShowPerCent = 0;
    m_ctx.host.settingChanged("ShowPerCent");
    s.SuppressWords = 1;
    m_ctx.host.setSuppressWords(true);
    SetDefaultValues();
    setCheck(m_ui->chkIgnoreCommonWords, 0);
    m_ui->lblParameters->setText(QStringLiteral("Program reinitialized."));
    m_ui->txbParametersFile->setVisible(false);
    show();
}

void SettingsWindow::cmdSaveLoadState_Click(int index)
{
    FileRequest request;
    request.kind = index == 0 ? FileRequest::Save : FileRequest::Open;
    request.title = index == 0 ? QStringLiteral("Specify file to save settings to")
                               : QStringLiteral("Specify file to load settings from.");
    request.filter = kSettingsFilter;
    request.folder = QDir::currentPath();
    request.overwritePrompt = index == 0;
    request.fileMustExist = index == 1;
    const std::optional<QString> chosen = m_ctx.prompter.chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return;

    auto& u = *m_ui;
    u.lblParameters->setText(QString());
    u.txbParametersFile->setText(*chosen);
    u.txbParametersFile->setVisible(true);

    if (index == 0) {
        const QString r = SaveState(m_ctx, *chosen);
        if (r.isEmpty()) {
            u.lblParameters->setText(QStringLiteral("Settings saved to"));
        } else {
            m_ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Save settings"));
            u.lblParameters->setText(QStringLiteral("Error saving to"));
        }
        return;
    }

    // Loaded values change the boxes without questions or checks of the words to ignore.
    m_ctx.state.blnSettingByCode = true;
    const QString r = RestoreSavedState(m_ctx, *chosen);
    showValues();
    m_ctx.state.blnSettingByCode = false;
    if (mainWindow.settingsLoaded)
        mainWindow.settingsLoaded();
    if (r.isEmpty()) {
        u.lblParameters->setText(QStringLiteral("Settings loaded from"));
    } else {
        m_ctx.prompter.tell(r, Icon::Exclamation, QStringLiteral("Load settings"));
        u.lblParameters->setText(QStringLiteral("Error loading from"));
        if (mainWindow.InitializeVariables)
            mainWindow.InitializeVariables();
        showValues();
    }
}

// --- common words ---

LanguageChooser& SettingsWindow::languageChooser()
{
    if (!m_chooser) {
        m_chooser = new LanguageChooser(LanguageNames(),
                                        m_ui->cmdSelectCommonWordsFile_1->text().remove(QLatin1Char('&')),
                                        this);
    }
    return *m_chooser;
}

void SettingsWindow::cmdSelectCommonWordsFile_Click(int index)
{
    CountingState& st = m_ctx.state;
    if (index == 1) {
        const QPoint at = m_ui->cmdSelectCommonWordsFile_1->mapToGlobal(QPoint(0, 0));
        st.intLanguageSelected = languageChooser().choose(at);
        if (st.intLanguageSelected < 0)
            return;
        st.strCommonWordsFile =
            QDir(ProgramFolder()).filePath(CommonWordsFileNames().at(st.intLanguageSelected));
    } else {
        FileRequest request;
        request.kind = FileRequest::Open;
        request.title = QStringLiteral("Specify file of common words to ignore");
        request.filter = QStringLiteral("Any file containing only text (*)");
        request.folder = QDir::currentPath();
        request.fileMustExist = true;
        const std::optional<QString> chosen = m_ctx.prompter.chooseFile(request);
        if (!chosen || chosen->isEmpty()) {
            focusHideSettings();
            show();
            return;
        }
        st.strCommonWordsFile = NormalizePathCase(*chosen);
    }
    m_ctx.settings.CommonWordsFile = st.strCommonWordsFile;
    showValues();
    AttemptToReadCommonWords(m_ctx);
    m_ctx.host.concealNumWords(true);
    if (st.blnCommonWordsLoaded) {
        m_ctx.state.blnSettingByCode = true;
        m_ctx.settings.IgnoreCommonWords = 1;
        m_ctx.state.blnSettingByCode = false;
    }
    showValues();
    if (index == 0)
        focusHideSettings();
    show();
}

void SettingsWindow::chkIgnoreCommonWords_Click()
{
    CountingState& st = m_ctx.state;
    if (!st.blnStartUpCompleted || st.blnReadingWords || m_ctx.state.blnSettingByCode)
        return;
    if (m_ui->chkIgnoreCommonWords->isChecked()) {
        if (!st.strCommonWordsFile.isEmpty()) {
            if (st.blnCommonWordsLoaded) {
                m_ctx.prompter.tell(
                    QStringLiteral("This file has already been loaded.  Click on 'Clear' "
                                   "and re-select the file if it has been changed on disk."),
                    Icon::None, QStringLiteral("Common words loaded"));
            } else {
                AttemptToReadCommonWords(m_ctx);
                m_ctx.host.concealNumWords(true);
                showValues();
            }
        } else {
            m_ctx.prompter.tell(QStringLiteral("Please specify the file containing common words."),
                                Icon::None,
                                m_ui->chkIgnoreCommonWords->text().remove(QLatin1Char('&')));
            m_ctx.state.blnSettingByCode = true;
            m_ui->chkIgnoreCommonWords->setChecked(false);
            m_ctx.state.blnSettingByCode = false;
        }
    }
    if (isVisible())
        focusHideSettings();
}

void SettingsWindow::cmdClearCommonWordsFile_Click()
{
    m_ui->txbCommonWordsFile->clear();
    m_ctx.state.strCommonWordsFile.clear();
    setCheck(m_ui->chkIgnoreCommonWords, 0);
    m_ctx.state.blnCommonWordsLoaded = false;
}

void SettingsWindow::txbCommonWordsFile_LostFocus()
{
    if (!m_ui->chkIgnoreCommonWords->isChecked())
        return;
    const QString text = m_ui->txbCommonWordsFile->text().trimmed();
    m_ui->txbCommonWordsFile->setText(text);
    CountingState& st = m_ctx.state;
    if (text == st.strCommonWordsFile)
        return;
    st.strCommonWordsFile = text;
    st.blnCommonWordsLoaded = false;
    st.blnWordsGot = false;
    chkIgnoreCommonWords_Click();
}

// --- words to ignore and comment markers ---

bool SettingsWindow::CheckAllowedExtraChars()
{
    return ::CheckAllowedExtraChars(m_ctx);
}

void SettingsWindow::txbWordsToIgnore_LostFocus()
{
    ::txbWordsToIgnore_LostFocus(m_ctx);
    showValues();
}

void SettingsWindow::cmdClearWordsToIgnore_Click()
{
    ::cmdClearWordsToIgnore_Click(m_ctx);
    showValues();
    m_ui->cmdClose->setFocus();
}

void SettingsWindow::txbComment_LostFocus(QLineEdit* box)
{
    box->setText(box->text().trimmed());
    m_ctx.state.blnWordsGot = false;
}

// --- events ---

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, the main window) is no leaving of
        // the box: the text stays as typed until the user moves on within this window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_ui->txbWordsToIgnore)
                txbWordsToIgnore_LostFocus();
            else if (watched == m_ui->txbCommonWordsFile)
                txbCommonWordsFile_LostFocus();
            else if (auto* box = qobject_cast<QLineEdit*>(watched))
                txbComment_LostFocus(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    placeBesideMainWindow();
    focusHideSettings();
}

void SettingsWindow::placeBesideMainWindow()
{
    if (!m_mainWidget)
        return;
    const QRect main = m_mainWidget->frameGeometry();
    int top = main.top();
    if (auto* output = m_mainWidget->findChild<QWidget*>(QStringLiteral("txbOutput")))
        top += output->mapTo(m_mainWidget, QPoint(0, 0)).y();
    int left = main.left() + kLeftGap;
    if (auto* button = m_mainWidget->findChild<QWidget*>(QStringLiteral("cmdSetParameters")))
        left += button->width();
    move(left, top);
}
