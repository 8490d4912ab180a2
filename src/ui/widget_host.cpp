/*
 * Carries out the Host interface on the main window's widgets, which are found by object name and
 * cached. The output box keeps two copies of its text: m_text in the CR LF form the run writes,
 * and the QPlainTextEdit, which shows plain newlines. Appended text goes into m_text at once and
 * into the widget in batches on a single-shot timer; typing by the user marks m_text stale, and it
 * is read back from the widget only when next needed. Run states, progress and counters become
 * captions, visibility and calls on MainWindow, and most window-level requests are handed straight
 * to it.
 */
#include "ui/widget_host.h"

#include "results/line_format.h"
#include "results/run_summary.h"
#include "run/progress.h"
#include "support/program_text.h"
#include "ui/accessibility.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>

namespace {
// A button's caption as the user reads it: mnemonic markers removed.
QString withoutMnemonic(const QString& text)
{
    // A '&' followed by another character is dropped and that character kept, so "&&" gives one
    // '&' and "Co&unt" gives "Count"; a lone '&' at the end stays.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The output box takes appended text at most this often.
constexpr int kBatchMilliseconds = 50;

// Doubling each '&' stops a caption such as "A & B" from underlining a letter; withoutMnemonic
// undoes it when the caption is read back.
QString escapeMnemonic(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

WidgetHost::WidgetHost(MainWindow& window)
    : m_window(window), m_output(window.findChild<QPlainTextEdit*>(QStringLiteral("resultsEdit")))
{
    // textChanged fires for the program's writes as well as the user's; m_writing is set around
    // the host's own writes, so only typing reaches outputEditedByUser.
    QObject::connect(m_output, &QPlainTextEdit::textChanged, m_output, [this] {
        if (!m_writing)
            outputEditedByUser();
    });
    // Parented to the output box, so it goes when the box goes. It is single shot, and
    // appendOutput starts it only when no batch is pending, which gives at most one flush per 50
    // ms.
    m_batchTimer = new QTimer(m_output);
    m_batchTimer->setSingleShot(true);
    m_batchTimer->setInterval(kBatchMilliseconds);
    QObject::connect(m_batchTimer, &QTimer::timeout, m_output, [this] { flushOutput(); });
}

QWidget* WidgetHost::widget(const QString& control) const
{
    // QPointer entries turn null when their widget is destroyed, and a null entry is looked up
    // again. A name that is not found is cached as null too, so each later call looks it up and
    // warns again.
    auto it = m_controls.constFind(control);
    if (it != m_controls.constEnd() && *it)
        return *it;
    QWidget* w = m_window.control(control);
    if (!w)
        qWarning("kvtcount: no control named %s", qPrintable(control));
    m_controls.insert(control, w);
    return w;
}

// Every "\n" becomes "\r\n": "a\nb" gives "a\r\nb".
QString WidgetHost::toLogical(const QString& shown)
{
    QString s = shown;
    return s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// CR LF pairs are replaced before lone CRs: "a\r\nb\rc" gives "a\nb\nc". In the other order each
// CR LF would become two line breaks.
QString WidgetHost::toShown(const QString& logical)
{
    QString s = logical;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void WidgetHost::outputEditedByUser()
{
    // Typing goes after what the box shows: what waited for it is shown first.
    flushOutput();
    // From here m_text is out of date until syncOutput reads the widget back.
    m_outputStale = true;
}

void WidgetHost::syncOutput() const
{
    // Text still waiting for the box is already in the kept text; the widget is read back only
    // after the user typed into it, which flushed the waiting text first.
    if (!m_outputStale)
        return;
    // The widget holds only "\n", so every line end comes back as CR LF, including one the run
    // wrote as a lone CR.
    m_text = toLogical(m_output->toPlainText());
    m_outputStale = false;
}

QString WidgetHost::outputText() const
{
    syncOutput();
    return m_text;
}

qsizetype WidgetHost::outputLength() const
{
    syncOutput();
    return m_text.size();
}

void WidgetHost::setOutputText(const QString& text)
{
    // Waiting batches belong to the text being replaced, so they are dropped with it.
    m_unshown.clear();
    m_batchTimer->stop();
    m_text = text;
    m_outputStale = false;
    // Keeps the textChanged handler from taking this write for a user edit.
    m_writing = true;
    m_output->setPlainText(toShown(text));
    m_writing = false;
}

void WidgetHost::appendOutput(const QString& text)
{
    // Reads back any typing first, so extending m_text does not lose what the user wrote.
    syncOutput();
    m_text += text;
    m_unshown += text;
    // An active timer is not restarted, so a steady stream of appends is still flushed every 50 ms
    // rather than only after a pause.
    if (!m_batchTimer->isActive())
        m_batchTimer->start();
}

void WidgetHost::flushOutput()
{
    m_batchTimer->stop();
    if (m_unshown.isEmpty())
        return;
    m_writing = true;
    // Inserting at the end adds only the new text instead of resetting the whole document. The
    // caret is then left at the end and scrolled into view.
    QTextCursor cursor(m_output->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toShown(m_unshown));
    m_output->setTextCursor(cursor);
    m_writing = false;
    m_unshown.clear();
    m_output->ensureCursorVisible();
}

void WidgetHost::setOutputCaret(qsizetype position)
{
    // Flushing and then syncing makes both copies hold the same text before the logical position
    // is mapped.
    flushOutput();
    syncOutput();
    // The widget holds one character where the kept text has CR LF.
    const qsizetype end = qMin(qMax<qsizetype>(position, 0), m_text.size());
    qsizetype shown = end;
    for (qsizetype i = 0; i + 1 < end; ++i)
        if (m_text[i] == QLatin1Char('\r') && m_text[i + 1] == QLatin1Char('\n'))
            --shown;
    QTextCursor cursor = m_output->textCursor();
    // QTextDocument counts one character beyond the last caret position, hence the minus one.
    cursor.setPosition(qMin<qsizetype>(shown, m_output->document()->characterCount() - 1));
    m_output->setTextCursor(cursor);
    m_output->ensureCursorVisible();
}

void WidgetHost::repaintOutput()
{
    m_output->viewport()->update();
}

void WidgetHost::setCaption(const QString& control, const QString& text)
{
    QWidget* w = widget(control);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        setLabelValue(label, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // The count button keeps a mnemonic on whatever caption it shows.
        const bool mnemonic = button->objectName() == QLatin1String("countButton");
        button->setText(mnemonic && !text.isEmpty() ? QLatin1Char('&') + escapeMnemonic(text)
                                                    : escapeMnemonic(text));
        if (mnemonic)
            button->setAccessibleName(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        // The output box goes through setOutputText, so that m_text and the waiting batches stay
        // consistent with it.
        if (box == m_output)
            setOutputText(text);
        else
            box->setPlainText(toShown(text));
    }
}

QString WidgetHost::caption(const QString& control) const
{
    QWidget* w = widget(control);
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    // For a plain button, escaping and then stripping gives back the text setCaption was given;
    // for the count button the added '&' is removed as well: "&Count" reads back as "Count".
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return withoutMnemonic(button->text());
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box == m_output ? outputText() : toLogical(box->toPlainText());
    return QString();
}

void WidgetHost::setVisible(const QString& control, bool visible)
{
    if (QWidget* w = widget(control))
        w->setVisible(visible);
}

bool WidgetHost::isVisible(const QString& control) const
{
    QWidget* w = widget(control);
    // isHidden reflects the widget's own flag, so a control inside a hidden window still reports
    // visible.
    return w && !w->isHidden();
}

void WidgetHost::setEnabled(const QString& control, bool enabled)
{
    if (QWidget* w = widget(control))
        w->setEnabled(enabled);
}

bool WidgetHost::isEnabled(const QString& control) const
{
    QWidget* w = widget(control);
    return w && w->isEnabled();
}

void WidgetHost::repaint(const QString& control)
{
    // Painted by the next event pump, at most ~10 ms later; a synchronous paint per counter
    // update would slow the run down.
    if (QWidget* w = widget(control))
        w->update();
}

bool WidgetHost::suppressWords() const
{
    // The control named here is taken to be a QCheckBox; its checked state is what suppressWords
    // reports.
    return static_cast<QCheckBox*>(widget(QStringLiteral("hideWordsWhileCountingCheck")))
        ->isChecked();
}

void WidgetHost::setSuppressWords(bool checked)
{
    static_cast<QCheckBox*>(widget(QStringLiteral("hideWordsWhileCountingCheck")))
        ->setChecked(checked);
}

void WidgetHost::settingChanged(const char* field)
{
    (void)field;
    // The field name is not used: any change shows the settings again as a whole.
    m_window.showSettings();
}

QString WidgetHost::clipboardText() const
{
    // Only plain text counts: an image or other data reads as no text.
    return QGuiApplication::clipboard()->text();
}

bool WidgetHost::clipboardHasText() const
{
    return !clipboardText().isEmpty();
}

void WidgetHost::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool WidgetHost::openUrl(const QString& address)
{
    // fromUserInput also takes bare host names and local file paths, not only full URLs.
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void WidgetHost::enableDisableButtons(bool enable)
{
    m_window.EnableDisableButtons(enable);
}

void WidgetHost::setTheFocus()
{
    m_window.SetTheFocus();
}

void WidgetHost::clearOutput()
{
    m_window.onClearResultsClicked();
}

void WidgetHost::showSettingsWindow()
{
    m_window.openSettingsWindow();
}

void WidgetHost::setFocusTo(const QString& control)
{
    // A control of the main window, else of another window of the program.
    QWidget* w = m_window.control(control);
    // Top-level windows are searched in the order Qt lists them, and the first match wins. Focus
    // is given only to a control that is visible and enabled; otherwise nothing happens.
    if (!w) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            w = top->findChild<QWidget*>(control);
            if (w)
                break;
        }
    }
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void WidgetHost::initializeVariables()
{
    m_window.InitializeVariables();
}

void WidgetHost::initialize()
{
    m_window.Initialize();
}

qint32 WidgetHost::secondsElapsed() const
{
    return m_window.elapsedTime().seconds;
}

void WidgetHost::summaryReady(const RunSummary& summary)
{
    // Fills in the three counters, empties and hides the total-occurrences label, stops the clock
    // and repaints the counters' frame.
    const CounterTexts texts = FormatCounters(summary);
    setCaption(QStringLiteral("wordCountLabel"), texts.words);
    setVisible(QStringLiteral("wordCountLabel"), true);
    setCaption(QStringLiteral("ignoredCountLabel"), texts.ignored);
    setVisible(QStringLiteral("ignoredCountLabel"), true);
    setCaption(QStringLiteral("occurrencesLabel"), texts.occurrences);
    setCaption(QStringLiteral("totalOccurrencesLabel"), QString());
    setVisible(QStringLiteral("occurrencesLabel"), true);
    setVisible(QStringLiteral("totalOccurrencesLabel"), false);
    m_window.stopElapsedTime();
    repaint(QStringLiteral("Frame2"));
}

void WidgetHost::stateChanged(RunState state)
{
    // The main window hears of the new state first; each case below then adjusts the controls.
    m_window.runStateChanged(state);
    const QString countButton = QStringLiteral("countButton");
    switch (state) {
    case RunState::Preparing:
        // Without an output file the output file's button waits until the run has ended.
        if (m_window.settings().OutputFile.isEmpty())
            setEnabled(QStringLiteral("outputBrowseButton"), false);
        setVisible(QStringLiteral("elapsedTimeLabel"), true);
        setCaption(QStringLiteral("elapsedTimeLabel"), QStringLiteral("Time elapsed: 0s"));
        m_window.elapsedTime() = MainWindow::ElapsedTime{true, 0};
        m_progress = RunProgress{};
        m_barShown = false;
        m_window.startElapsedTime();
        break;
    case RunState::Reading:
        setCaption(countButton, GetProgramText(TextId::Stop));
        m_window.EnableDisableButtons(false);
        break;
    case RunState::Closing:
        setCaption(countButton, GetProgramText(TextId::Stop));
        setEnabled(countButton, false);
        break;
    case RunState::Listing:
        setEnabled(countButton, true);
        break;
    case RunState::Stopping:
        break;
    case RunState::Idle:
        m_window.EnableDisableButtons(true);
        setCaption(countButton, GetProgramText(TextId::CountWords));
        setCaption(QStringLiteral("spinnerLabel"), QStringLiteral(" "));
        m_window.restoreFocusAfterRun();
        m_window.stopElapsedTime();
        // A run shorter than 4 seconds leaves no elapsed time on screen.
        if (m_window.elapsedTime().seconds < 4)
            setCaption(QStringLiteral("elapsedTimeLabel"), QString());
        m_window.elapsedTime().running = false;
        // The progress bar is erased only if progress() set one up during this run.
        if (m_barShown)
            m_window.eraseProgressBar();
        m_barShown = false;
        break;
    }
}

void WidgetHost::progress(const RunProgress& progress)
{
    m_progress = progress;
    // Set up once per run, at the first report that knows the total size; m_barShown is reset in
    // Preparing and Idle.
    if (progress.totalBytes > 0 && !m_barShown) {
        m_barShown = true;
        m_window.setTotalNumOccurrencesForFileProgressBar();
    }
}

void WidgetHost::elapsedTimePaused(bool paused)
{
    // A pause hides the label and stops the clock from counting; resuming shows it again.
    m_window.elapsedTime().running = !paused;
    setVisible(QStringLiteral("elapsedTimeLabel"), !paused);
}

void WidgetHost::elapsedTimeStopped()
{
    m_window.stopElapsedTime();
    m_window.elapsedTime().running = false;
}

void WidgetHost::listingLine(qint32 n)
{
    // A positive n picks the spinner character; zero or less blanks the label with a space.
    setCaption(QStringLiteral("spinnerLabel"),
               n > 0 ? QString(TwirlerChar(n)) : QStringLiteral(" "));
    repaint(QStringLiteral("spinnerLabel"));
}

void WidgetHost::distinctWordsFound(qint32 count)
{
    // The clock's tick writes the number; from the tenth word on the label shows it.
    (void)count;
    // Only the label's visibility and a repaint happen here; its number is written elsewhere.
    setVisible(QStringLiteral("wordCountLabel"), true);
    repaint(QStringLiteral("wordCountLabel"));
}

void WidgetHost::countersHidden()
{
    concealNumWords(false);
}

void WidgetHost::inputSizeShown(InputSizeKind kind, const QString& text)
{
    switch (kind) {
    case InputSizeKind::File:
        // Each kind of input has a size label of its own.
        setCaption(QStringLiteral("fileSizeLabel"), text);
        break;
    case InputSizeKind::DocumentText:
        setCaption(QStringLiteral("xmlSizeLabel"), text);
        break;
    case InputSizeKind::Clipboard:
        setCaption(QStringLiteral("clipboardSizeLabel"), text);
        break;
    }
}

void WidgetHost::settingsNeedAttention()
{
    m_window.openSettingsWindow();
}
