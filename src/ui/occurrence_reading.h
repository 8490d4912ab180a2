#pragma once

#include "engine/word_lists.h"
#include "settings/settings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class OccurrenceListener;

// A second reading of the counted inputs on a thread of its own (streamOccurrences), for the
// concordance pane and the statistics panel: its progress can be read at any time and Stop asks
// it to end. The listener is called on that thread. Questions take the answer that lets the
// reading go on, as the count's were answered; the first message that ends it is kept.
class OccurrenceReading : public QObject {
    Q_OBJECT
public:
    // What is read: the settings and lists of the count, its inputs (several, or the settings'
    // input file), the clipboard's text when that was the source.
    struct Source {
        Settings settings;
        WordLists lists;
        QStringList inputs;
        QString clipboardText;
    };

    explicit OccurrenceReading(QObject* parent = nullptr);
    ~OccurrenceReading() override;

    // Starts reading source; listener must live until finished is emitted (or this is gone).
    void start(const Source& source, OccurrenceListener& listener);
    void stop();
    // Stops the reading and waits for its end (its finished signal is then not emitted).
    void cancel();
    bool isRunning() const { return m_running; }
    // Of the input being read: 0..100, or -1 when its size is not known.
    int percent() const { return m_percent; }

Q_SIGNALS:
    // On this object's thread: the reading ended, complete or not; message says why not when
    // it was refused.
    void finished(bool complete, const QString& message);

private:
    void join();

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_percent{-1};
    std::shared_ptr<std::atomic<bool>> m_stop;
    // Which reading a finished signal belongs to: that of one cancelled is not emitted.
    quint64 m_generation = 0;
};
