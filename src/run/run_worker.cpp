/*
 * Runs each job on a new QThread; a queued finished handler on m_context clears it, then calls
 * done on the owner's thread.
 */
#include "run/run_worker.h"

#include <QThread>

RunWorker::RunWorker() = default;

RunWorker::~RunWorker()
{
    wait();
    delete m_thread;
}

void RunWorker::start(std::function<void()> job, std::function<void()> done)
{
    Q_ASSERT(!m_thread);
    m_thread = QThread::create(std::move(job));
    QObject::connect(
        m_thread, &QThread::finished, &m_context,
        [this, done = std::move(done)] {
            m_thread->deleteLater();
            // Cleared before done runs, so isRunning is false there and done may start the next
            // job.
            m_thread = nullptr;
            done();
        },
        Qt::QueuedConnection);
    m_thread->start();
}

void RunWorker::wait()
{
    if (m_thread)
        m_thread->wait();
}
