#include "run/parallel_text_counting.h"

#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "run/chunk_boundaries.h"
#include "run/counting_run.h"
#include "run/run_feedback.h"
#include "support/run_error.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How the state that crosses lines is found at a chunk's start: each chunk is counted from the
// state of a line outside any region (no comment, tag, script or CDATA open) and, as the chunks
// are merged in order, counted again from the state the chunk before it ended in whenever that
// is another. A region rarely spans a chunk's first line, so a recount is rare; a comment left
// open over several chunks is recounted chunk by chunk. The HTML head is found before the file
// is cut (the first chunk ends after it) and its charset applies to every later chunk. A chunk's
// table is merged as soon as the chunks before it are: memory holds a table per chunk in work,
// never a copy of the text.

namespace {

// No chunk is smaller than this unless the run's chunk size says so; a file that fits in one
// is read in one go.
constexpr qint64 kSmallestChunk = qint64(256) << 10;
// Chunks per job, so that a job that is slowed down holds up the others less.
constexpr qint64 kChunksPerJob = 3;

struct Chunk {
    qint64 start = 0;
    qint64 end = 0;
    // The open region it was counted from, and the one open at its end.
    int startRegion = -1;
    int endRegion = -1;
    std::unique_ptr<WordTable> table;
    qint32 wordsMet = 0;
    bool counted = false;  // a count of it is done
    bool finished = false; // and read it to its end
    std::exception_ptr error;
    // While it is counted, for the progress shown.
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint32> distinctWords{0};
};

class ParallelTextCount;

// What a chunk's count reports: the run's stop flag. The words it finds are shown as its table
// is merged, when it is known which of them are new to the run.
class ChunkFeedback final : public CountingFeedback {
public:
    explicit ChunkFeedback(const StopFlag& stop) : m_stop(stop) {}
    bool stopRequested() const override { return m_stop; }
    const std::atomic<bool>* stopFlag() const override { return &m_stop; }

private:
    const StopFlag& m_stop;
};

// The lines of one chunk.
class ChunkLines final : public LineCounting {
public:
    ChunkLines(WordScanner& scanner, WordTable& table, CountingFeedback& feedback, Chunk& chunk,
               const StopFlag& stop, const std::atomic<bool>& abort)
        : LineCounting(scanner, table, feedback), m_chunk(chunk), m_stop(stop), m_abort(abort)
    {
    }
    void beforeLine(qint64 bytesRead) override
    {
        m_chunk.bytesRead.store(bytesRead, std::memory_order_relaxed);
        m_chunk.distinctWords.store(table.wordCount(), std::memory_order_relaxed);
    }
    bool stopped() const override { return m_stop || m_abort; }

private:
    Chunk& m_chunk;
    const StopFlag& m_stop;
    const std::atomic<bool>& m_abort;
};

class ParallelTextCount {
public:
    ParallelTextCount(CountingRun& run, const QString& path, const TextLineRules& rules,
                      const std::vector<qint64>& starts, qint64 size, qint64 barTotal);
    ~ParallelTextCount();
    // Counts the chunks and merges them into the run's table.
    void count();

private:
    struct Task {
        size_t chunk;
        int startRegion;
    };
    void work(WordScanner& scanner);
    void countChunk(WordScanner& scanner, size_t index, int startRegion);
    // Progress and the stop point, to the host.
    void report();
    void finishWorkers();

    CountingRun& m_run;
    const QString m_path;
    TextLineRules m_firstRules; // the first chunk's: with the HTML head
    TextLineRules m_laterRules;
    const qint64 m_barTotal;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::vector<std::unique_ptr<WordScanner>> m_scanners;
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_chunkDone;
    std::deque<Task> m_tasks;
    size_t m_mergeFront = 0; // the chunks before it are merged
    size_t m_ahead = 0;      // chunks counted at most this far past the merge front
    bool m_closing = false;
    std::atomic<bool> m_abort{false};
    qint32 m_distinctReported = 0;
};

ParallelTextCount::ParallelTextCount(CountingRun& run, const QString& path,
                                     const TextLineRules& rules, const std::vector<qint64>& starts,
                                     qint64 size, qint64 barTotal)
    : m_run(run), m_path(path), m_firstRules(rules), m_laterRules(rules), m_barTotal(barTotal)
{
    // The chunks after the first begin past the head, read with the charset it declared.
    const bool headPassed = rules.head.line && *rules.head.line >= 0;
    m_laterRules.head = HtmlHeadPlace{};
    m_laterRules.decode = rules.decode || (headPassed && rules.head.utf8);
    for (size_t i = 0; i < starts.size(); ++i) {
        auto chunk = std::make_unique<Chunk>();
        chunk->start = starts[i];
        chunk->end = i + 1 < starts.size() ? starts[i + 1] : size;
        m_chunks.push_back(std::move(chunk));
        m_tasks.push_back(Task{i, -1});
    }
    const size_t workers = qMin<size_t>(size_t(qMax(run.jobs, 1)), m_chunks.size());
    m_ahead = workers + 2;
    for (size_t i = 0; i < workers; ++i) {
        auto scanner = std::make_unique<WordScanner>();
        scanner->setRules(run.scanner().rules());
        scanner->setRegions(run.scanner().regions());
        m_scanners.push_back(std::move(scanner));
    }
}

ParallelTextCount::~ParallelTextCount()
{
    finishWorkers();
}

void ParallelTextCount::finishWorkers()
{
    m_abort = true;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_workReady.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
}

void ParallelTextCount::work(WordScanner& scanner)
{
    for (;;) {
        Task task{};
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [&] {
                return m_closing ||
                       (!m_tasks.empty() && m_tasks.front().chunk < m_mergeFront + m_ahead);
            });
            if (m_closing)
                return;
            task = m_tasks.front();
            m_tasks.pop_front();
        }
        countChunk(scanner, task.chunk, task.startRegion);
        m_chunkDone.notify_one();
    }
}

void ParallelTextCount::countChunk(WordScanner& scanner, size_t index, int startRegion)
{
    Chunk& chunk = *m_chunks[index];
    auto table = std::make_unique<WordTable>();
    bool finished = false;
    std::exception_ptr error;
    scanner.setOpenRegion(startRegion);
    scanner.setWordsMet(0);
    // A stop asked for before the chunk began leaves it unread.
    if (!m_run.stopRequested && !m_abort) {
        try {
            FileChunkDevice device(m_path, chunk.start, chunk.end);
            if (!device.open())
                throw RunError{ErrorNumber::PathFileAccessError, device.errorString()};
            ChunkFeedback feedback(m_run.stopRequested);
            ChunkLines lines(scanner, *table, feedback, chunk, m_run.stopRequested, m_abort);
            CountTextLines(device, index == 0 ? m_firstRules : m_laterRules, lines);
            finished = !m_run.stopRequested && !m_abort;
        } catch (...) {
            error = std::current_exception();
        }
    }
    std::lock_guard lock(m_mutex);
    chunk.startRegion = startRegion;
    chunk.endRegion = scanner.openRegion();
    chunk.wordsMet = scanner.wordsMet();
    chunk.table = std::move(table);
    chunk.finished = finished;
    chunk.error = error;
    chunk.counted = true;
}

void ParallelTextCount::report()
{
    qint64 bytesRead = 0;
    // The words of the merged chunks and of those in work are not added up until they are
    // merged: the largest of the tables stands for them, a number never above the true one.
    qint32 distinct = m_run.count.table.wordCount();
    for (const std::unique_ptr<Chunk>& chunk : m_chunks) {
        bytesRead += chunk->bytesRead.load(std::memory_order_relaxed);
        distinct = qMax(distinct, chunk->distinctWords.load(std::memory_order_relaxed));
    }
    RunHost& host = m_run.host;
    if (distinct / 10 > m_distinctReported / 10) {
        m_distinctReported = distinct;
        host.distinctWordsFound(distinct / 10 * 10);
    }
    host.progress(RunProgress{bytesRead, m_barTotal, distinct});
    host.stopPoint();
}

void ParallelTextCount::count()
{
    for (const std::unique_ptr<WordScanner>& scanner : m_scanners)
        m_threads.emplace_back([this, s = scanner.get()] { work(*s); });

    WordTable& table = m_run.count.table;
    // The words new to the run are shown as they are merged, in the order one thread finds them.
    RunFeedback merging(m_run);
    qint32 wordsMet = 0;
    int endRegion = -1;
    bool ended = false;
    while (!ended) {
        {
            std::unique_lock lock(m_mutex);
            m_chunkDone.wait_for(lock, std::chrono::milliseconds(50),
                                 [&] { return m_chunks[m_mergeFront]->counted; });
        }
        report();
        // The chunks counted, in order.
        for (;;) {
            Chunk* chunk = nullptr;
            {
                std::lock_guard lock(m_mutex);
                if (m_chunks[m_mergeFront]->counted)
                    chunk = m_chunks[m_mergeFront].get();
            }
            if (!chunk)
                break;
            const int trueStart = m_mergeFront == 0 ? -1 : m_chunks[m_mergeFront - 1]->endRegion;
            if (!chunk->error && chunk->startRegion != trueStart) {
                // Counted from a state it does not begin in: again, from the right one (a
                // stopped run lists the chunks before it).
                if (m_run.stopRequested) {
                    ended = true;
                    break;
                }
                chunk->bytesRead = 0;
                chunk->distinctWords = 0;
                {
                    std::lock_guard lock(m_mutex);
                    chunk->counted = false;
                    chunk->table.reset();
                    m_tasks.push_front(Task{m_mergeFront, trueStart});
                }
                m_workReady.notify_one();
                break;
            }
            table.merge(*chunk->table, merging);
            chunk->table.reset();
            wordsMet = checkedAdd(wordsMet, chunk->wordsMet);
            endRegion = chunk->endRegion;
            if (chunk->error) {
                finishWorkers();
                m_run.scanner().setWordsMet(checkedAdd(m_run.scanner().wordsMet(), wordsMet));
                m_run.count.totalOccurrences = m_run.scanner().wordsMet();
                std::rethrow_exception(chunk->error);
            }
            {
                std::lock_guard lock(m_mutex);
                ++m_mergeFront;
            }
            m_workReady.notify_all();
            if (!chunk->finished || m_mergeFront == m_chunks.size()) {
                ended = true;
                break;
            }
        }
    }
    finishWorkers();
    m_run.scanner().setOpenRegion(endRegion);
    m_run.scanner().setWordsMet(checkedAdd(m_run.scanner().wordsMet(), wordsMet));
    m_run.count.totalOccurrences = m_run.scanner().wordsMet();
    report();
}

} // namespace

bool CountTextInChunks(CountingRun& run, QFile& file, const TextLineRules& rules, qint64 barTotal)
{
    if (run.jobs <= 1 || run.stopPointsWhileScanning || file.isSequential())
        return false;
    const bool hasHead = rules.head.line && *rules.head.line >= 0;
    // A head that never ends takes the whole file.
    if (!rules.head.line || (hasHead && rules.head.bodyLineStart < 0))
        return false;
    const qint64 size = file.size();
    const qint64 smallest = qMin(run.chunkBytes, kSmallestChunk);
    const qint64 chunkBytes = qBound(smallest, size / (run.jobs * kChunksPerJob), run.chunkBytes);
    if (size <= chunkBytes)
        return false;
    const std::vector<qint64> starts =
        ChunkStarts(file, size, chunkBytes, hasHead ? rules.head.bodyLineStart : 0);
    if (starts.size() < 2)
        return false;
    ParallelTextCount count(run, file.fileName(), rules, starts, size, barTotal);
    count.count();
    return true;
}
