#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QThread;

// Runs one job at a time on a thread of its own. `done` runs afterwards on the thread that owns
// the worker, after everything the job posted to that thread.
class RunWorker {
public:
    RunWorker();
    ~RunWorker(); // waits for a job still running

    bool isRunning() const { return m_thread != nullptr; }
    void start(std::function<void()> job, std::function<void()> done);
    // Blocks until the job has ended; `done` then still waits for the owner's event loop.
    void wait();

private:
    QObject m_context; // lives on the owner's thread: where `done` is called
    QThread* m_thread = nullptr;
};
