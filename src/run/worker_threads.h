#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Threads that take their work from one queue guarded by one lock, and how they end: told that
// the queue is closing (and that work in progress is to be dropped), woken, and joined. The
// owner keeps the queue itself; its workers wait on workReady until there is work or closing.
class WorkerThreads {
public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { finish(); }

    template <class Work> void start(Work work) { m_threads.emplace_back(std::move(work)); }
    // Ends every thread; returns once they have ended.
    void finish()
    {
        abort = true;
        {
            std::lock_guard lock(mutex);
            closing = true;
        }
        workReady.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

    std::mutex mutex;
    std::condition_variable workReady;
    bool closing = false;           // under mutex
    std::atomic<bool> abort{false}; // work in progress is to be dropped

private:
    std::vector<std::thread> m_threads;
};
