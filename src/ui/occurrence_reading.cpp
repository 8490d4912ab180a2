/*
 * Streams each occurrence that a counting run finds to a listener on a worker thread, writing no
 * output file and asking no one, and reports the end on this object's thread. The thread gets a
 * copy of the source, its own stop flag and the current generation. ReadingHost turns that flag
 * into the run's stopRequested and publishes progress as a percent. The finished call is queued
 * back, joins the thread, and is dropped if cancel has raised the generation since.
 */
#include "ui/occurrence_reading.h"

#include "run/counting_run.h"
#include "run/occurrence_run.h"
#include "support/text_host.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// The reading's host: the box is of no use, the progress is handed on.
class ReadingHost : public TextHost {
public:
    ReadingHost(std::atomic<int>& percent, const std::atomic<bool>& stop, CountingRun*& run)
        : m_percent(percent), m_stop(stop), m_run(run)
    {
    }
    void progress(const RunProgress& p) override
    {
        // Example: 300 of 1200 bytes read gives 25. An unknown size (total 0) gives -1, which is
        // also the value start sets.
        m_percent = p.totalBytes > 0
                        ? int(std::clamp<qint64>(p.bytesRead * 100 / p.totalBytes, 0, 100))
                        : -1;
    }
    void stopPoint() override
    {
        // The flag is acted on only at the run's stop points, and only once run points at the
        // reading, which is set after the run is built.
        if (m_stop && m_run)
            m_run->stopRequested = true;
    }

private:
    std::atomic<int>& m_percent;
    const std::atomic<bool>& m_stop;
    CountingRun*& m_run;
};

// Answers as the count's questions were answered, without asking: the encoding as detected, a
// large input read without an output file; keeps the first message that ends the reading.
class AnsweringPrompter : public Prompter {
public:
    Answer ask(const Message& message) override
    {
        if (message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel) {
            // The first Ok message that is neither a notice nor information is kept as the reason
            // the reading ended.
            if (firstMessage.isEmpty() && !message.notice && message.icon != Icon::Information)
                firstMessage = message.prompt;
            return Answer::Ok;
        }
        if (message.title == QLatin1String("UTF-8 or ANSI file?"))
            return message.prompt.startsWith(QLatin1String("This file seems to be UTF-8"))
                       ? Answer::Yes
                       : Answer::No;
        if (message.title == QLatin1String("Large input file"))
            return Answer::No;
        return Answer::Yes;
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void popUp(const QString&, int, int, int, int, int) override {}

    QString firstMessage;
};

} // namespace

OccurrenceReading::OccurrenceReading(QObject* parent) : QObject(parent) {}

OccurrenceReading::~OccurrenceReading()
{
    cancel();
}

void OccurrenceReading::cancel()
{
    stop();
    join();
    ++m_generation;
    m_running = false;
}

void OccurrenceReading::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void OccurrenceReading::stop()
{
    if (m_stop)
        *m_stop = true;
}

void OccurrenceReading::start(const Source& source, OccurrenceListener& listener)
{
    // Only one thread runs at a time: assigning to a still joinable std::thread would terminate
    // the program.
    cancel();
    m_running = true;
    m_percent = -1;
    // Each reading gets its own flag, and the thread holds a shared pointer to it, so the flag
    // outlives a later start.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    // The listener is held by reference and must stay alive until finished is emitted or cancel
    // returns.
    m_thread = std::thread([this, source = Source(source), &listener, stopFlag = m_stop,
                            generation = m_generation]() mutable {
        Settings& settings = source.settings;
        // Nothing is written: the output file is no part of a reading.
        settings.OutputFile.clear();
        settings.SuppressWords = true;
        CountingSession session;
        CountingRun* run = nullptr;
        ReadingHost host(m_percent, *stopFlag, run);
        AnsweringPrompter prompter;
        CountingRun reading(settings, source.lists, session, host, prompter);
        run = &reading;
        reading.inputs = source.inputs;
        reading.stopPointsWhileScanning = false;
        bool complete = false;
        try {
            complete = streamOccurrences(reading, listener, source.clipboardText);
        } catch (const std::exception&) {
            complete = false;
        }
        // A stopped reading is reported as incomplete even if streaming returned true.
        if (*stopFlag)
            complete = false;
        const QString message = prompter.firstMessage;
        m_running = false;
        QMetaObject::invokeMethod(
            this,
            [this, complete, message, generation] {
                if (generation != m_generation)
                    return;
                join();
                Q_EMIT finished(complete, message);
            },
            Qt::QueuedConnection);
    });
}
