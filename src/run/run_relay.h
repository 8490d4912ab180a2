#pragma once

#include "support/host.h"

#include <QElapsedTimer>
#include <QMutex>
#include <atomic>
#include <deque>
#include <functional>

#include "settings/settings.h"

class QObject;
struct CountingState;

// What the user can ask of a run from the window while it goes on. A stop also sets the run's
// own flag, which the scanner reads at every word.
struct RunControl {
    std::atomic_bool stop{false};           // asked before reading began: kept until it begins
    std::atomic_bool closeRequested{false}; // the window is closing: stop without asking
};

// The run's side of a count on a worker thread. What the run reports goes on, in order, to the
// window's host on the thread that owns `owner`; what the run asks about its own output it is
// answered here from what it wrote. A window that is closing is seen at the run's next stopping
// point.
class RunRelay : public Host {
public:
    // adoptSettings runs on the owner's thread with the run's settings whenever the run changed
    // one of them.
    RunRelay(Host& target, QObject* owner, RunControl& control, CountingState& state,
             const Settings& settings, std::function<void(const Settings&)> adoptSettings,
             const QString& clipboard);

    // --- answered here ---
    QString outputText() const override { return m_text; }
    qsizetype outputLength() const override { return m_text.size(); }
    bool suppressWords() const override { return m_suppressWords; }
    void setSuppressWords(bool checked) override { m_suppressWords = checked; }
    QString clipboardText() const override { return m_clipboard; }
    bool clipboardHasText() const override { return !m_clipboard.isEmpty(); }
    qint32 secondsElapsed() const override { return qint32(m_clock.elapsed() / 1000); }
    void processEvents() override;

    // --- passed on ---
    void setOutputText(const QString& text) override;
    void appendOutput(const QString& text) override;
    void setOutputCaret(qsizetype position) override;
    void setCaption(const QString& control, const QString& text) override;
    QString caption(const QString& control) const override;
    void setVisible(const QString& control, bool visible) override;
    bool isVisible(const QString& control) const override;
    void setEnabled(const QString& control, bool enabled) override;
    bool isEnabled(const QString& control) const override;
    using Host::settingChanged;
    void settingChanged(const char* field) override;
    void concealNumWords(bool conceal) override;
    void setFocusTo(const QString& control) override;
    void showSettingsWindow() override;

    void stateChanged(RunState state) override;
    void progress(const RunProgress& progress) override;
    void elapsedTimePaused(bool paused) override;
    void elapsedTimeStopped() override;
    void listingLine(qint32 n) override;
    void countersHidden() override;
    void summaryReady(const RunSummary& summary) override;
    void inputSizeShown(InputSizeKind kind, const QString& text) override;
    void settingsNeedAttention() override;

    // Delivers what is still queued; the worker calls it last.
    void flush();

private:
    void post(std::function<void(Host&)> event);
    void deliver();

    Host& m_target;
    QObject* m_owner;
    RunControl& m_control;
    CountingState& m_state;
    const Settings& m_settings;
    std::function<void(const Settings&)> m_adoptSettings;
    bool m_suppressWords;
    QString m_clipboard;
    QString m_text; // the output box as the run wrote it
    QElapsedTimer m_clock;

    QMutex m_mutex;
    std::deque<std::function<void(Host&)>> m_events;
    QString m_appended; // text appended after the last queued event, not yet queued
    bool m_deliveryPosted = false;

    QElapsedTimer m_sinceProgress;
    RunProgress m_progress;
    bool m_progressPending = false;
    quint32 m_progressCalls = 0; // touched by the run's thread alone
    qint32 m_line = 0;
    bool m_linePending = false;
};
