#pragma once

#include "support/run_host.h"
#include "support/stop_flag.h"

#include <QElapsedTimer>
#include <QMutex>
#include <atomic>
#include <deque>
#include <functional>

#include "settings/settings.h"

class QObject;

// A stop asked for from the window. It also sets the run's own flag, which the scanner reads at
// every word; one asked for before reading began is kept until it begins (the run clears its
// flag as it starts reading).
struct RunControl {
    std::atomic_bool stop{false};
};

// The run's side of a count on a worker thread. What the run reports goes on, in order, to the
// window's run host on the thread that owns `owner`; what the run asks about its own output it is
// answered here from what it wrote.
class RunRelay : public RunHost {
public:
    // adoptSetting runs on the owner's thread with the run's settings whenever the run changed
    // one of them, to take that one over.
    RunRelay(RunHost& target, QObject* owner, RunControl& control, const Settings& settings,
             std::function<void(RunSetting, const Settings&)> adoptSetting,
             const QString& clipboard);

    // --- answered here ---
    QString outputText() const override { return m_text; }
    qsizetype outputLength() const override { return m_text.size(); }
    bool suppressWords() const override { return m_suppressWords; }
    void setSuppressWords(bool checked) override { m_suppressWords = checked; }
    QString clipboardText() const override { return m_clipboard; }
    qint32 secondsElapsed() const override { return qint32(m_clock.elapsed() / 1000); }

    // --- passed on ---
    void setOutputText(const QString& text) override;
    void appendOutput(const QString& text) override;
    void setOutputCaret(qsizetype position) override;
    void settingChanged(RunSetting setting) override;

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

    // The run's own stop flag, which a stop asked for before reading began sets once it begins.
    void setRunStop(StopFlag& runStop) { m_runStop = &runStop; }

    // Delivers what is still queued; the worker calls it last.
    void flush();

private:
    void post(std::function<void(RunHost&)> event);
    // Asks the owner's thread to deliver what is queued, unless it is asked already. The mutex
    // is held.
    void requestDelivery();
    void deliver();

    RunHost& m_target;
    QObject* m_owner;
    RunControl& m_control;
    StopFlag* m_runStop = nullptr;
    const Settings& m_settings;
    std::function<void(RunSetting, const Settings&)> m_adoptSetting;
    bool m_suppressWords;
    QString m_clipboard;
    QString m_text; // the output box as the run wrote it
    QElapsedTimer m_clock;

    QMutex m_mutex;
    std::deque<std::function<void(RunHost&)>> m_events;
    QString m_appended; // text appended after the last queued event, not yet queued
    bool m_deliveryPosted = false;

    QElapsedTimer m_sinceProgress;
    RunProgress m_progress;
    bool m_progressPending = false;
    quint32 m_progressCalls = 0; // touched by the run's thread alone
    qint32 m_line = 0;
    bool m_linePending = false;
};
