#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Work shared out between threads for the length of one call: the calling thread takes a share,
// the others are started for the call and joined before it returns, so no thread outlives it.
// With one thread nothing is started and the work runs as a plain loop.

// How many threads a pass over `items` things is worth: at most `jobs`, and one more only for
// every `perThread` items, so that a small table does not start threads.
inline int threadsFor(int jobs, size_t items, size_t perThread)
{
    const size_t worth = perThread == 0 ? items : items / perThread;
    return int(std::clamp<size_t>(worth, 1, size_t(std::max(jobs, 1))));
}

// Runs task(t) for every t in [0, tasks), each on whichever of `threads` threads is free next.
// An exception thrown by a task stops the tasks not yet begun and is rethrown here once every
// thread has ended (the one of the lowest task when several threw).
template <typename Task> void runTasks(int threads, size_t tasks, const Task& task)
{
    const size_t started = std::min<size_t>(size_t(std::max(threads, 1)), tasks);
    if (started <= 1) {
        for (size_t t = 0; t < tasks; ++t)
            task(t);
        return;
    }
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    std::exception_ptr error;
    size_t errorTask = tasks;
    const auto work = [&] {
        for (size_t t; !failed.load(std::memory_order_relaxed) && (t = next++) < tasks;) {
            try {
                task(t);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (t < errorTask) {
                    errorTask = t;
                    error = std::current_exception();
                }
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(started - 1);
    try {
        for (size_t h = 1; h < started; ++h)
            helpers.emplace_back(work);
    } catch (...) {
        // No thread to be had: the threads started and this one do the work.
    }
    work();
    for (std::thread& h : helpers)
        h.join();
    if (error)
        std::rethrow_exception(error);
}

// Runs work(part, begin, end) over [0, count) cut into `threads` consecutive ranges of (nearly)
// equal size, one for each thread.
template <typename Work> void parallelFor(int threads, size_t count, const Work& work)
{
    const size_t parts =
        std::clamp<size_t>(size_t(std::max(threads, 1)), 1, std::max<size_t>(count, 1));
    runTasks(int(parts), parts,
             [&](size_t part) { work(part, count * part / parts, count * (part + 1) / parts); });
}

// runTasks on threads of its own while the caller goes on with other work: started by the
// constructor, waited for by the destructor. The tasks catch what they throw.
class BackgroundTasks {
public:
    template <typename Task>
    BackgroundTasks(int threads, size_t tasks, Task task)
        : m_thread([threads, tasks, task = std::move(task)] { runTasks(threads, tasks, task); })
    {
    }
    ~BackgroundTasks() { m_thread.join(); }
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

private:
    std::thread m_thread;
};
