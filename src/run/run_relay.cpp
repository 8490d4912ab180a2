/*
 * Carries a run's host calls from another thread to the owner's thread. Each call becomes an event
 * queued under m_mutex, and a single queued invocation on owner delivers the whole batch to
 * target. Appended text, progress and listing lines are merged instead of queued: appends build up
 * in one string, and only the latest progress and line are kept. Progress is looked at only on
 * every 64th call, and delivery is asked for at most once per 50 ms. m_deliveryPosted keeps at
 * most one delivery waiting, and flush posts one for anything still held.
 */
#include "run/run_relay.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>

namespace {
// The window is told of progress at most this often.
constexpr qint64 kProgressIntervalMs = 50;
// Calls 1 to 63 are dropped unless they report 0 bytes read; the 64th is stored.
constexpr quint32 kProgressCallsPerLook = 64;
} // namespace

RunRelay::RunRelay(RunHost& target, QObject* owner, RunControl& control, const Settings& settings,
                   std::function<void(RunSetting, const Settings&)> adoptSetting,
                   const QString& clipboard)
    : m_target(target), m_owner(owner), m_control(control), m_settings(settings),
      m_adoptSetting(std::move(adoptSetting)), m_suppressWords(settings.SuppressWords != 0),
      m_clipboard(clipboard)
{
    // m_sinceProgress throttles progress and listing lines together.
    m_clock.start();
    m_sinceProgress.start();
}

void RunRelay::post(std::function<void(RunHost&)> event)
{
    QMutexLocker lock(&m_mutex);
    // Text appended so far is queued ahead of the new event, so the window gets both in the order
    // the run made them.
    if (!m_appended.isEmpty()) {
        m_events.push_back([text = std::move(m_appended)](RunHost& h) { h.appendOutput(text); });
        m_appended.clear();
    }
    // An empty event still moves pending text into the queue and asks for delivery.
    if (event)
        m_events.push_back(std::move(event));
    requestDelivery();
}

void RunRelay::requestDelivery()
{
    // Called with the lock held. Later reports join the posted delivery, which takes everything
    // pending when it runs.
    if (m_deliveryPosted)
        return;
    m_deliveryPosted = true;
    QMetaObject::invokeMethod(
        m_owner, [this] { deliver(); }, Qt::QueuedConnection);
}

void RunRelay::deliver()
{
    std::deque<std::function<void(RunHost&)>> events;
    QString appended;
    RunProgress progress;
    bool progressPending = false;
    qint32 line = 0;
    bool linePending = false;
    {
        // Everything is swapped out and the flag cleared under the lock. The target is then called
        // without the mutex, and reports made meanwhile post a new delivery.
        QMutexLocker lock(&m_mutex);
        events.swap(m_events);
        appended.swap(m_appended);
        progress = m_progress;
        progressPending = m_progressPending;
        m_progressPending = false;
        line = m_line;
        linePending = m_linePending;
        m_linePending = false;
        m_deliveryPosted = false;
    }
    // Queued events go first, then the text appended after the last of them, then the latest
    // progress and line.
    for (auto& event : events)
        event(m_target);
    if (!appended.isEmpty())
        m_target.appendOutput(appended);
    if (progressPending)
        m_target.progress(progress);
    if (linePending)
        m_target.listingLine(line);
}

void RunRelay::flush()
{
    QMutexLocker lock(&m_mutex);
    if (!m_events.empty() || !m_appended.isEmpty() || m_progressPending || m_linePending)
        requestDelivery();
}

void RunRelay::setOutputText(const QString& text)
{
    m_text = text;
    {
        QMutexLocker lock(&m_mutex);
        m_appended.clear(); // replaced before the window saw it
    }
    post([text](RunHost& h) { h.setOutputText(text); });
}

void RunRelay::appendOutput(const QString& text)
{
    m_text += text;
    QMutexLocker lock(&m_mutex);
    m_appended += text;
    requestDelivery();
}

void RunRelay::setOutputCaret(qsizetype position)
{
    post([position](RunHost& h) { h.setOutputCaret(position); });
}

void RunRelay::settingChanged(RunSetting setting)
{
    // The settings are copied when the change is reported; on delivery, m_adoptSetting gets that
    // copy before the target hears of the change.
    post([this, setting, settings = m_settings](RunHost& h) {
        if (m_adoptSetting)
            m_adoptSetting(setting, settings);
        h.settingChanged(setting);
    });
}

void RunRelay::stateChanged(RunState state)
{
    // The run clears its flag as it starts reading; a stop asked for before still holds.
    if (state == RunState::Reading && m_control.stop.exchange(false) && m_runStop)
        *m_runStop = true;
    post([state](RunHost& h) { h.stateChanged(state); });
}

void RunRelay::progress(const RunProgress& progress)
{
    // Reported after every line: most reports are dropped before they cost a lock.
    if (++m_progressCalls % kProgressCallsPerLook != 0 && progress.bytesRead != 0)
        return;
    QMutexLocker lock(&m_mutex);
    m_progress = progress;
    m_progressPending = true;
    // The latest progress is always stored. Delivery is asked for only when none is waiting and 50
    // ms have passed; otherwise the progress goes with the next delivery or flush.
    if (m_deliveryPosted || m_sinceProgress.elapsed() < kProgressIntervalMs)
        return;
    m_sinceProgress.restart();
    requestDelivery();
}

void RunRelay::distinctWordsFound(qint32 count)
{
    // The window shows the number on its clock's tick: only the first report matters to it.
    if (count == 10)
        post([count](RunHost& h) { h.distinctWordsFound(count); });
}

void RunRelay::elapsedTimePaused(bool paused)
{
    post([paused](RunHost& h) { h.elapsedTimePaused(paused); });
}

void RunRelay::elapsedTimeStopped()
{
    post([](RunHost& h) { h.elapsedTimeStopped(); });
}

void RunRelay::listingLine(qint32 n)
{
    // One line after another: only the last one matters to the window.
    QMutexLocker lock(&m_mutex);
    m_line = n;
    m_linePending = true;
    if (m_deliveryPosted || (n != 0 && m_sinceProgress.elapsed() < kProgressIntervalMs))
        return;
    m_sinceProgress.restart();
    requestDelivery();
}

void RunRelay::countersHidden()
{
    post([](RunHost& h) { h.countersHidden(); });
}

void RunRelay::summaryReady(const RunSummary& summary)
{
    post([summary](RunHost& h) { h.summaryReady(summary); });
}

void RunRelay::inputSizeShown(InputSizeKind kind, const QString& text)
{
    post([kind, text](RunHost& h) { h.inputSizeShown(kind, text); });
}

void RunRelay::settingsNeedAttention()
{
    post([](RunHost& h) { h.settingsNeedAttention(); });
}
