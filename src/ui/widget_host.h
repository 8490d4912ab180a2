#pragma once

#include "ui/host.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

class MainWindow;
class QPlainTextEdit;
class QWidget;

// The Host over the main window: controls are found by their object names ("wordCountLabel",
// "outputBrowseButton"). The output box is kept with CR LF line ends as the run writes them, while
// the widget shows plain lines.
class WidgetHost : public Host {
public:
    explicit WidgetHost(MainWindow& window);

    QString outputText() const override;
    qsizetype outputLength() const override;
    void setOutputText(const QString& text) override;
    void appendOutput(const QString& text) override;
    void repaintOutput() override;
    void setOutputCaret(qsizetype position) override;

    void setCaption(const QString& control, const QString& text) override;
    QString caption(const QString& control) const override;
    void setVisible(const QString& control, bool visible) override;
    bool isVisible(const QString& control) const override;
    void setEnabled(const QString& control, bool enabled) override;
    bool isEnabled(const QString& control) const override;
    void repaint(const QString& control) override;

    bool suppressWords() const override;
    void setSuppressWords(bool checked) override;
    void settingChanged(const char* field) override;

    QString clipboardText() const override;
    bool clipboardHasText() const override;
    void setClipboardText(const QString& text) override;
    bool openUrl(const QString& address) override;

    void enableDisableButtons(bool enable) override;
    void setTheFocus() override;
    void clearOutput() override;
    void showSettingsWindow() override;
    void setFocusTo(const QString& control) override;
    void initializeVariables() override;
    void initialize() override;
    qint32 secondsElapsed() const override;

    void stateChanged(RunState state) override;
    void progress(const RunProgress& progress) override;
    void elapsedTimePaused(bool paused) override;
    void elapsedTimeStopped() override;
    void listingLine(qint32 n) override;
    void distinctWordsFound(qint32 count) override;
    void countersHidden() override;
    void summaryReady(const RunSummary& summary) override;
    void inputSizeShown(InputSizeKind kind, const QString& text) override;
    void settingsNeedAttention() override;

    // What the running count reported last.
    const RunProgress& lastProgress() const { return m_progress; }

    // Shows at once the text appended since the box was last updated.
    void flushOutput();

    // The user typed into the output box: the kept text is read back from the widget.
    void outputEditedByUser();
    // The output box's text as the logic sees it, with CR LF line ends.
    static QString toLogical(const QString& shown);
    static QString toShown(const QString& logical);

private:
    QWidget* widget(const QString& control) const;
    void syncOutput() const;

    MainWindow& m_window;
    RunProgress m_progress;
    bool m_barShown = false;
    QPlainTextEdit* m_output;
    mutable QHash<QString, QPointer<QWidget>> m_controls;
    mutable QString m_text;
    mutable bool m_outputStale = false;
    bool m_writing = false;
    // Appended text waits here and goes into the box in one step per batch, at most about twenty
    // times a second: a box updated for each new word takes the window's thread whole.
    QString m_unshown;
    QTimer* m_batchTimer;
};
