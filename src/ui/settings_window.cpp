/*
 * Provides the non-modal settings window, whose controls are tied to settings fields through each
 * control's "settingsField" property. Tick boxes and lists write the field at once and run
 * SettingsFieldChanged. Text boxes store every keystroke but take effect only when the box is
 * left, through the event filter. SettingsWindowHost wraps the host the window was given: it
 * answers for the controls of this window and forwards every other request, and each
 * settingChanged first calls showValues so the controls follow the settings. m_ctx repeats the
 * given context with this host in its place, so the shared logic in settings_changes reaches this
 * window's controls. m_showingValues keeps the signal handlers from writing back, and keeps
 * showValues from running inside itself, while the window fills its controls.
 */
#include "ui/settings_window.h"
#include "ui/host.h"

#include "settings/settings_fields.h"
#include "support/program_text.h"
#include "ui/common_words_choice.h"
#include "ui/host.h"
#include "ui/language_chooser.h"
#include "ui/settings_changes.h"
#include "ui_settings_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <limits>

// The host the settings window's logic runs with: the controls of this window by name, and
// the field changes it must show; everything else goes to the host the window was given.
class SettingsWindowHost : public Host {
public:
    // Holds references only; the window keeps this host in m_host, and the outer host must outlive
    // both.
    SettingsWindowHost(Host& outer, SettingsWindow& window) : m_outer(outer), m_window(window) {}

    // The window state is shared with the outer host, so flags such as settingByCode are seen by
    // both.
    WindowState& windowState() override { return m_outer.windowState(); }

    QString outputText() const override { return m_outer.outputText(); }
    qsizetype outputLength() const override { return m_outer.outputLength(); }
    void setOutputText(const QString& text) override { m_outer.setOutputText(text); }
    void appendOutput(const QString& text) override { m_outer.appendOutput(text); }
    void repaintOutput() override { m_outer.repaintOutput(); }

    // A control found here is set according to its widget type, and a found widget of any other
    // type ignores the text; only names not found here are forwarded.
    void setCaption(const QString& control, const QString& text) override
    {
        QWidget* w = own(control);
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (!w)
            m_outer.setCaption(control, text);
    }
    QString caption(const QString& control) const override
    {
        QWidget* w = own(control);
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return edit->text();
        // Button captions drop their '&' mnemonic markers, for example "&Close" gives "Close"; a
        // found widget of another type gives an empty string.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text().remove(QLatin1Char('&'));
        return w ? QString() : m_outer.caption(control);
    }
    void setVisible(const QString& control, bool visible) override
    {
        if (QWidget* w = own(control))
            w->setVisible(visible);
        else
            m_outer.setVisible(control, visible);
    }
    bool isVisible(const QString& control) const override
    {
        QWidget* w = own(control);
        // isHidden rather than isVisible: a control that was not hidden counts as visible even
        // while the window itself is closed.
        return w ? !w->isHidden() : m_outer.isVisible(control);
    }
    void setEnabled(const QString& control, bool enabled) override
    {
        if (QWidget* w = own(control))
            w->setEnabled(enabled);
        else
            m_outer.setEnabled(control, enabled);
    }
    bool isEnabled(const QString& control) const override
    {
        QWidget* w = own(control);
        return w ? w->isEnabled() : m_outer.isEnabled(control);
    }
    void repaint(const QString& control) override
    {
        if (QWidget* w = own(control))
            w->update();
        else
            m_outer.repaint(control);
    }

    bool suppressWords() const override { return m_outer.suppressWords(); }
    void setSuppressWords(bool checked) override { m_outer.setSuppressWords(checked); }
    // The window is refreshed before the outer host is told; showValues returns at once if it is
    // already running, so calls made during it do not recurse.
    void settingChanged(const char* field) override
    {
        m_window.showValues();
        m_outer.settingChanged(field);
    }

    QString clipboardText() const override { return m_outer.clipboardText(); }
    bool clipboardHasText() const override { return m_outer.clipboardHasText(); }
    void setClipboardText(const QString& text) override { m_outer.setClipboardText(text); }
    bool openUrl(const QString& address) override { return m_outer.openUrl(address); }

    void enableDisableButtons(bool enable) override { m_outer.enableDisableButtons(enable); }
    void concealNumWords(bool conceal) override { m_outer.concealNumWords(conceal); }
    void setTheFocus() override { m_outer.setTheFocus(); }
    // A control of this window gets the focus only when it is visible and enabled; otherwise
    // nothing happens and the request is not forwarded.
    void setFocusTo(const QString& control) override
    {
        QWidget* w = own(control);
        if (!w)
            m_outer.setFocusTo(control);
        else if (w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    }
    void clearOutput() override { m_outer.clearOutput(); }
    // The logic's request to show the settings window brings this window to the front.
    void showSettingsWindow() override
    {
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
    }
    // The main window's resets change settings through its own host: show them afterwards.
    void initializeVariables() override
    {
        m_outer.initializeVariables();
        m_window.showValues();
    }
    void initialize() override
    {
        m_outer.initialize();
        m_window.showValues();
    }
    qint32 secondsElapsed() const override { return m_outer.secondsElapsed(); }

private:
    // A control of the settings window; the logic may name an array member "name(1)".
    QWidget* own(const QString& control) const
    {
        // The window itself answers to its own object name; otherwise findChild searches every
        // descendant by object name.
        if (control == m_window.objectName())
            return &m_window;
        return m_window.findChild<QWidget*>(control);
    }

    Host& m_outer;
    SettingsWindow& m_window;
};

namespace {
// The window's left edge keeps this gap to the main window's settings button (300 twips).
constexpr int kLeftGap = 300 / 15;

// The comment-marker boxes, by field.
struct MarkerBinding {
    const char* field;
    bool start;
    int index;
};

// Each comment-marker field names which text it trims (start or end) and which of the two pairs it
// belongs to.
const MarkerBinding kMarkers[] = {
    {"StartComment0", true, 0},
    {"EndComment0", false, 0},
    {"StartComment1", true, 1},
    {"EndComment1", false, 1},
};

const MarkerBinding* markerOf(const SettingsField& field)
{
    for (const MarkerBinding& marker : kMarkers)
        if (std::strcmp(marker.field, field.name) == 0)
            return &marker;
    return nullptr;
}

void setTextIfDifferent(QLineEdit* box, const QString& text)
{
    // setText() moves the caret even when nothing changes.
    if (box->text() != text)
        box->setText(text);
}
} // namespace

// m_ctx refers to *m_host, which requires m_host to be constructed before m_ctx.
SettingsWindow::SettingsWindow(const WindowContext& ctx, QWidget* mainWindow)
    : QDialog(mainWindow), m_ui(new Ui::SettingsWindow),
      m_host(std::make_unique<SettingsWindowHost>(WindowHost(ctx), *this)), m_ctx{ctx.settings,
                                                                                  ctx.session,
                                                                                  *m_host,
                                                                                  ctx.prompter},
      m_mainWidget(mainWindow)
{
    m_ui->setupUi(this);
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Every text box uses the system's fixed-width font.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setFont(fixed);
    // A list of words to ignore may be long; the box's default limit would cut it.
    m_ui->wordsToIgnoreEdit->setMaxLength(std::numeric_limits<int>::max());

    // Each control names the settings field it shows.
    for (QWidget* control : findChildren<QWidget*>()) {
        // Controls without the property are skipped; a name that is not found stops debug builds
        // at the assert and is skipped otherwise.
        const QVariant name = control->property("settingsField");
        if (!name.isValid())
            continue;
        const SettingsField* field = findSettingsField(name.toString());
        Q_ASSERT(field);
        if (!field)
            continue;
        m_bindings.push_back({control, field});
        // The list is filled with low..high, so index i stands for the value low + i; for example,
        // with low 2 and high 5 the value 4 is at index 2.
        if (auto* list = qobject_cast<QComboBox*>(control))
            for (int n = field->low; n <= field->high; ++n)
                list->addItem(QString::number(n));
    }

    // Loading the window.
    m_ui->settingsStatusLabel->setText(QString());
    m_ui->settingsFileEdit->clear();
    m_ui->settingsFileEdit->setVisible(false);
    if (m_mainWidget) {
        // The window's title is the main window's settings button text without its '&' markers.
        if (auto* button =
                m_mainWidget->findChild<QAbstractButton*>(QStringLiteral("settingsButton")))
            setWindowTitle(button->text().remove(QLatin1Char('&')));
    }
    // Constructing the window always turns AllowCommentMarkers on.
    ctx.settings.AllowCommentMarkers = true;

    connectControls();
    // Signals are connected before the first showValues, whose m_showingValues flag makes them
    // return early while the controls are filled.
    showValues();
}

SettingsWindow::~SettingsWindow() = default;

WindowContext SettingsWindow::context() const
{
    return m_ctx;
}

void SettingsWindow::connectControls()
{
    for (const Binding& binding : m_bindings) {
        const SettingsField* field = binding.field;
        if (auto* box = qobject_cast<QCheckBox*>(binding.control)) {
            connect(box, &QCheckBox::toggled, this, [this, field](bool checked) {
                if (m_showingValues)
                    return;
                field->setValue(m_ctx.settings, checked ? 1 : 0);
                fieldChanged(field->name);
            });
        } else if (auto* list = qobject_cast<QComboBox*>(binding.control)) {
            connect(list, &QComboBox::currentIndexChanged, this, [this, field](int index) {
                // Index -1, which means no item is selected, is ignored; otherwise the stored
                // value is index + low.
                if (m_showingValues || index < 0)
                    return;
                field->setValue(m_ctx.settings, index + field->low);
                fieldChanged(field->name);
            });
        } else if (auto* box = qobject_cast<QLineEdit*>(binding.control)) {
            connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
                // Typing runs no change handling; that happens when the box is left or, for the
                // common-words file, when Enter is pressed. The Clear buttons follow every edit,
                // including those made by showValues.
                if (!m_showingValues)
                    field->text(m_ctx.settings) = text;
                updateClearButtons();
            });
            // The filter notices when the box loses focus; see eventFilter.
            box->installEventFilter(this);
        }
    }

    auto& u = *m_ui;
    // Enter in the box counts as leaving it.
    connect(u.commonWordsFileEdit, &QLineEdit::returnPressed, this,
            [this] { ::applyCommonWordsFile(m_ctx); });

    connect(u.closeButton, &QPushButton::clicked, this, &SettingsWindow::onCloseClicked);
    connect(u.saveSettingsButton, &QPushButton::clicked, this,
            [this] { ::saveOrLoadSettings(m_ctx, 0); });
    connect(u.loadSettingsButton, &QPushButton::clicked, this,
            [this] { ::saveOrLoadSettings(m_ctx, 1); });
    connect(u.resetButton, &QPushButton::clicked, this, [this] { ::resetSettings(m_ctx); });
    connect(u.quitButton, &QPushButton::clicked, this, &SettingsWindow::onQuitClicked);
    connect(u.clearCheckboxesButton, &QPushButton::clicked, this,
            [this] { ClearCheckboxes(m_ctx); });
    connect(u.browseCommonWordsButton, &QPushButton::clicked, this,
            [this] { onSelectCommonWordsClicked(0); });
    connect(u.chooseLanguageButton, &QPushButton::clicked, this,
            [this] { onSelectCommonWordsClicked(1); });
    connect(u.clearCommonWordsFileButton, &QPushButton::clicked, this,
            [this] { ::clearCommonWordsFile(m_ctx); });
    connect(u.clearWordsToIgnoreButton, &QPushButton::clicked, this,
            [this] { ::clearWordsToIgnore(m_ctx); });
}

void SettingsWindow::fieldChanged(const char* field)
{
    // The change handling runs through m_ctx, so its questions and focus moves address this
    // window.
    SettingsFieldChanged(m_ctx, field);
}

void SettingsWindow::showValues()
{
    // Guards against re-entry: settingChanged, called by handlers that react to the controls being
    // set, comes back here.
    if (m_showingValues)
        return;
    m_showingValues = true;
    const Settings& s = m_ctx.settings;
    for (const Binding& binding : m_bindings) {
        const SettingsField& field = *binding.field;
        if (auto* box = qobject_cast<QCheckBox*>(binding.control))
            box->setChecked(field.value(s) != 0);
        else if (auto* list = qobject_cast<QComboBox*>(binding.control))
            list->setCurrentIndex(field.value(s) - field.low);
        else if (auto* box = qobject_cast<QLineEdit*>(binding.control))
            setTextIfDifferent(box, field.textIn(s));
    }
    m_showingValues = false;
    // This runs after the flag is cleared, so the buttons reflect the values just shown.
    updateClearButtons();
}

void SettingsWindow::updateClearButtons()
{
    // The main window's housekeeping decides these once a second; here they follow each edit.
    const QString file = m_ui->commonWordsFileEdit->text();
    m_ui->clearCommonWordsFileButton->setEnabled(!file.isEmpty());
    m_ui->clearWordsToIgnoreButton->setEnabled(!m_ui->wordsToIgnoreEdit->text().isEmpty());
    // A long path does not fit the box: the tooltip shows it whole.
    m_ui->commonWordsFileEdit->setToolTip(file.size() >= 58 ? file : QString());
}

// --- public operations ---

void SettingsWindow::SetDefaultValues()
{
    ::SetDefaultValues(m_ctx);
}

bool SettingsWindow::ConfirmReread()
{
    // Runs through m_ctx, so the question is asked through this window's context.
    return ::ConfirmReread(m_ctx);
}

bool SettingsWindow::CheckAllowedExtraChars()
{
    // Runs through m_ctx, so the check sees this window's flags and reports through its prompter.
    return ::CheckAllowedExtraChars(m_ctx);
}

void SettingsWindow::onWordsToIgnoreLeft()
{
    ::applyWordsToIgnore(m_ctx);
}

// --- buttons ---

void SettingsWindow::onCloseClicked()
{
    // The window is only hidden, not destroyed; setTheFocus is forwarded, so the focus returns to
    // the outer host.
    hide();
    WindowHost(m_ctx).setTheFocus();
}

void SettingsWindow::reject()
{
    // QDialog sends Escape and the title bar's close button here, so both only hide the window.
    onCloseClicked();
}

void SettingsWindow::onQuitClicked()
{
    const Answer answer = m_ctx.prompter.ask({QStringLiteral("Really quit?"), Buttons::YesNo,
                                              Icon::None, QStringLiteral("Quit"), std::nullopt});
    // quitProgram may be empty; it is called only when it is set and the answer is Yes.
    if (answer == Answer::Yes && quitProgram)
        quitProgram();
}

LanguageChooser& SettingsWindow::languageChooser()
{
    // Built on first use and parented to this window, so Qt deletes it together with the window.
    if (!m_chooser) {
        const QString caption = m_ui->chooseLanguageButton->text().remove(QLatin1Char('&'));
        m_chooser = new LanguageChooser(LanguageNames(), caption, this);
    }
    return *m_chooser;
}

void SettingsWindow::onSelectCommonWordsClicked(int index)
{
    if (index == 0) {
        SelectOtherCommonWordsFile(m_ctx);
        return;
    }
    // The chooser opens over the button that called it.
    const QPoint at = m_ui->chooseLanguageButton->mapToGlobal(QPoint(0, 0));
    // The index is stored even when it is negative (nothing chosen), so a cancel leaves that value
    // in the session.
    m_ctx.session.lists.languageIndex = languageChooser().choose(at);
    if (m_ctx.session.lists.languageIndex < 0)
        return;
    CommonWordsLanguageSelected(m_ctx);
    // The settings window comes back to the front after the chooser closes.
    WindowHost(m_ctx).showSettingsWindow();
}

// --- events ---

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, the main window) is no leaving of
        // the box: the text stays as typed until the user moves on within this window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a pop-up does not apply the box's text.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_ui->wordsToIgnoreEdit) {
                ::applyWordsToIgnore(m_ctx);
            } else if (watched == m_ui->commonWordsFileEdit) {
                ::applyCommonWordsFile(m_ctx);
            } else {
                // Comment-marker boxes are trimmed on leaving; other bound text boxes only keep
                // what was typed.
                for (const Binding& binding : m_bindings)
                    if (binding.control == watched)
                        if (const MarkerBinding* marker = markerOf(*binding.field))
                            applyCommentMarker(m_ctx, marker->start, marker->index);
            }
        }
    }
    // The event is never consumed; the base class still handles it.
    return QDialog::eventFilter(watched, event);
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The values are shown again on every show, so changes made while the window was hidden
    // appear.
    showValues();
    placeBesideMainWindow();
    // Goes through m_host, so the Close button gets the focus only if it is visible and enabled.
    m_host->setFocusTo(QStringLiteral("closeButton"));
}

void SettingsWindow::placeBesideMainWindow()
{
    if (!m_mainWidget)
        return;
    // Top at the main window's output box, left just past its settings button.
    const QRect main = m_mainWidget->frameGeometry();
    // For example, with the main frame at (100, 50), the output box 120 down and a button 80 wide,
    // the window moves to (200, 170).
    int top = main.top();
    if (auto* output = m_mainWidget->findChild<QWidget*>(QStringLiteral("resultsEdit")))
        top += output->mapTo(m_mainWidget, QPoint(0, 0)).y();
    int left = main.left() + kLeftGap;
    if (auto* button = m_mainWidget->findChild<QWidget*>(QStringLiteral("settingsButton")))
        left += button->width();
    move(left, top);
}
