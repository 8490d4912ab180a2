#include "run/parallel_text_counting.h"

#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "run/chunk_boundaries.h"
#include "run/counting_run.h"
#include "run/run_feedback.h"
#include "run/worker_threads.h"
#include "support/run_error.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// How the state that crosses lines is found at a chunk's start: each chunk is counted from the
// state of a line outside any region (no comment, tag, script or CDATA open) and, as the chunks
// are confirmed in order, counted again from the state the chunk before it ended in whenever that
// is another. A region rarely spans a chunk's first line, so a recount is rare; a comment left
// open over several chunks is recounted chunk by chunk. The HTML head is found before the file
// is cut (the first chunk ends after it) and its charset applies to every later chunk.
//
// How the chunks' tables are added up, off the run's thread and side by side: the words are
// shared out into parts by their hash, and each part's table takes the words of that part from
// every confirmed chunk in text order, on whichever worker is free, noting which of them it
// meets for the first time. The run's thread then only appends those, chunk by chunk in text
// order, to the run's table (the order one thread meets them in, shown as they come), and at
// the end adds the parts' frequencies to their entries. Chunk tables are used again, their
// memory kept: memory holds a table per chunk in work and the parts, never a copy of the text.

namespace {

// Chunks per job, so that a job that is slowed down holds up the others less.
constexpr qint64 kChunksPerJob = 3;

// A chunk's table and where its words go in the parts; kept from chunk to chunk.
struct ChunkTable {
    WordTable words;
    // The entries of part p are byPart[partStart[p]..partStart[p + 1]), in table order.
    std::vector<qint32> byPart;
    std::vector<qint32> partStart;
    // Each entry's part, and its entry in the part's table when the part met it first here
    // (else 0); index 0 unused.
    std::vector<quint8> partOf;
    std::vector<qint32> newInPart;

    // Sorts the entries into parts (after the count).
    void shareOut(size_t parts);
};

// The part of the words a hash falls in, of parts.
size_t partOfHash(quint32 hash, size_t parts)
{
    return size_t((quint64(hash) * parts) >> 32);
}

void ChunkTable::shareOut(size_t parts)
{
    const qint32 n = words.wordCount();
    partOf.resize(size_t(n) + 1);
    newInPart.assign(size_t(n) + 1, 0);
    partStart.assign(parts + 1, 0);
    for (qint32 e = 1; e <= n; ++e) {
        const size_t p = partOfHash(WordIndex::keyOf(words.word(e)).hash, parts);
        partOf[size_t(e)] = quint8(p);
        ++partStart[p + 1];
    }
    for (size_t p = 0; p < parts; ++p)
        partStart[p + 1] += partStart[p];
    byPart.resize(size_t(n));
    std::vector<qint32> next(partStart.begin(), partStart.end() - 1);
    for (qint32 e = 1; e <= n; ++e)
        byPart[size_t(next[partOf[size_t(e)]]++)] = e;
}

// The words of one part, from the chunks merged so far.
struct Part {
    WordTable words;
    // The run table's entry of each of its entries, as far as the run's thread appended them.
    std::vector<qint32> runEntry{0};
    size_t nextChunk = 0; // the chunks before it are merged
    bool busy = false;
};

struct Chunk {
    qint64 start = 0;
    qint64 end = 0;
    // The open region it was counted from, and the one open at its end.
    int startRegion = -1;
    int endRegion = -1;
    std::unique_ptr<ChunkTable> table;
    qint32 wordsMet = 0;
    bool counted = false;  // a count of it is done
    bool finished = false; // and read it to its end
    std::exception_ptr error;
    // While it is counted, for the progress shown.
    std::atomic<qint64> bytesRead{0};
    std::atomic<qint32> distinctWords{0};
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
    // Counts the chunks and adds them up into the run's table.
    void count();

private:
    struct Task {
        size_t chunk;
        int startRegion;
    };
    void work(WordScanner& scanner);
    void countChunk(WordScanner& scanner, size_t index, int startRegion);
    // Merges the words of part p of chunk c into the part's table.
    void mergePart(size_t p, size_t c);
    // With the lock held: confirms the counted chunks whose start state is right, in order, and
    // sends back those counted from another; ends the chunks to add up after one left unread.
    void confirmCounted();
    // Appends the words that chunk c met first to the run's table, as one thread would.
    void appendNewWords(size_t c, CountingFeedback& feedback);
    // Adds the parts' frequencies to the run's table, once every chunk is in them.
    void addFrequencies();
    // A table for a chunk: a spare one emptied (its memory kept), or a new one.
    std::unique_ptr<ChunkTable> takeTable();
    // Progress and the stop point, to the host.
    void report();

    CountingRun& m_run;
    const QString m_path;
    TextLineRules m_firstRules; // the first chunk's: with the HTML head
    TextLineRules m_laterRules;
    const qint64 m_barTotal;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    std::vector<std::unique_ptr<WordScanner>> m_scanners;
    std::vector<Part> m_parts;
    // The run's table held no word: new words are appended without a lookup.
    bool m_runTableWasEmpty = false;

    WorkerThreads m_crew;
    std::condition_variable m_chunkDone;
    std::deque<Task> m_tasks;
    // Tables of chunks added up, kept for the chunks to come.
    std::vector<std::unique_ptr<ChunkTable>> m_spareTables;
    size_t m_confirmed = 0; // the chunks before it are counted from the right state
    size_t m_end = 0;       // the chunks to add up: all, or those before a stop or an error
    size_t m_appended = 0;  // the chunks before it are in the run's table (but for frequencies)
    size_t m_ahead = 0;     // chunks counted at most this far past m_appended
    std::exception_ptr m_failure; // of a merge on a worker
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
    m_end = m_chunks.size();
    const size_t workers = qMin<size_t>(size_t(qMax(run.jobs, 1)), m_chunks.size());
    // Two chunks a worker past the first chunk not yet added up: a chunk that is slow to count
    // (the machine's other load) holds up no other worker, at the cost of a few more tables.
    m_ahead = 2 * workers + 2;
    for (size_t i = 0; i < workers; ++i) {
        auto scanner = std::make_unique<WordScanner>();
        scanner->setRules(run.scanner().rules());
        scanner->setRegions(run.scanner().regions());
        m_scanners.push_back(std::move(scanner));
    }
    // As many parts as workers (at most 256, the parts an entry can name).
    m_parts.resize(qMin<size_t>(workers, 256));
    m_runTableWasEmpty = run.count.table.wordCount() == 0;
}

ParallelTextCount::~ParallelTextCount()
{
    m_crew.finish();
}

void ParallelTextCount::work(WordScanner& scanner)
{
    for (;;) {
        std::optional<Task> count;
        size_t part = 0;
        size_t chunk = 0;
        {
            std::unique_lock lock(m_crew.mutex);
            // Merging the parts first frees the tables of the chunks counted.
            const auto partReady = [&] {
                for (size_t p = 0; p < m_parts.size(); ++p) {
                    if (!m_parts[p].busy && m_parts[p].nextChunk < m_confirmed) {
                        part = p;
                        return true;
                    }
                }
                return false;
            };
            const auto countReady = [&] {
                return !m_tasks.empty() && m_tasks.front().chunk < m_appended + m_ahead;
            };
            m_crew.workReady.wait(lock,
                                  [&] { return m_crew.closing || partReady() || countReady(); });
            if (m_crew.closing)
                return;
            if (partReady()) {
                m_parts[part].busy = true;
                chunk = m_parts[part].nextChunk;
            } else {
                count = m_tasks.front();
                m_tasks.pop_front();
            }
        }
        if (count)
            countChunk(scanner, count->chunk, count->startRegion);
        else
            mergePart(part, chunk);
        m_chunkDone.notify_one();
    }
}

std::unique_ptr<ChunkTable> ParallelTextCount::takeTable()
{
    std::unique_ptr<ChunkTable> table;
    {
        std::lock_guard lock(m_crew.mutex);
        if (!m_spareTables.empty()) {
            table = std::move(m_spareTables.back());
            m_spareTables.pop_back();
        }
    }
    if (!table)
        return std::make_unique<ChunkTable>();
    table->words.clearKeepingStorage();
    return table;
}

void ParallelTextCount::countChunk(WordScanner& scanner, size_t index, int startRegion)
{
    Chunk& chunk = *m_chunks[index];
    std::unique_ptr<ChunkTable> table;
    bool finished = false;
    std::exception_ptr error;
    scanner.setOpenRegion(startRegion);
    scanner.setWordsMet(0);
    try {
        table = takeTable();
        // A stop asked for before the chunk began leaves it unread.
        if (!m_run.stopRequested && !m_crew.abort) {
            FileChunkDevice device(m_path, chunk.start, chunk.end);
            if (!device.open())
                throw RunError{ErrorNumber::PathFileAccessError, device.errorString()};
            StopOnlyFeedback feedback(m_run.stopRequested);
            ChunkLines lines(scanner, table->words, feedback, chunk, m_run.stopRequested,
                             m_crew.abort);
            CountTextLines(device, index == 0 ? m_firstRules : m_laterRules, lines);
            finished = !m_run.stopRequested && !m_crew.abort;
        }
    } catch (...) {
        error = std::current_exception();
    }
    try {
        if (table)
            table->shareOut(m_parts.size());
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    std::lock_guard lock(m_crew.mutex);
    chunk.startRegion = startRegion;
    chunk.endRegion = scanner.openRegion();
    chunk.wordsMet = scanner.wordsMet();
    chunk.table = std::move(table);
    if (!chunk.table) // no memory for one: the chunk's error says so
        finished = false;
    chunk.finished = finished;
    chunk.error = error;
    chunk.counted = true;
    confirmCounted();
}

void ParallelTextCount::confirmCounted()
{
    while (m_confirmed < m_end && m_chunks[m_confirmed]->counted) {
        Chunk& chunk = *m_chunks[m_confirmed];
        const int trueStart = m_confirmed == 0 ? -1 : m_chunks[m_confirmed - 1]->endRegion;
        if (!chunk.error && chunk.startRegion != trueStart) {
            // Counted from a state it does not begin in: again, from the right one (a stopped
            // run lists the chunks before it).
            if (m_run.stopRequested) {
                m_end = m_confirmed;
                break;
            }
            chunk.bytesRead = 0;
            chunk.distinctWords = 0;
            chunk.counted = false;
            if (chunk.table)
                m_spareTables.push_back(std::move(chunk.table));
            m_tasks.push_front(Task{m_confirmed, trueStart});
            break;
        }
        ++m_confirmed;
        if (!chunk.finished || chunk.error)
            m_end = m_confirmed;
    }
    m_crew.workReady.notify_all();
}

void ParallelTextCount::mergePart(size_t p, size_t c)
{
    Part& part = m_parts[p];
    // A chunk that found no memory for a table holds no words.
    ChunkTable* table = m_chunks[c]->table.get();
    try {
        CountingFeedback quiet;
        WordTable& words = part.words;
        if (table) {
            // Every word of the chunk passed the length rule it was counted under.
            words.setMaxWordLength(qMax(words.maxWordLength(), table->words.maxWordLength()));
            for (qint32 k = table->partStart[p]; k < table->partStart[p + 1]; ++k) {
                const qint32 e = table->byPart[size_t(k)];
                const qint32 before = words.wordCount();
                words.add(table->words.word(e), quiet, table->words.frequency(e));
                if (words.wordCount() != before)
                    table->newInPart[size_t(e)] = words.wordCount();
            }
        }
    } catch (...) {
        std::lock_guard lock(m_crew.mutex);
        if (!m_failure)
            m_failure = std::current_exception();
        m_crew.abort = true;
    }
    std::lock_guard lock(m_crew.mutex);
    ++part.nextChunk;
    part.busy = false;
    m_crew.workReady.notify_all();
}

void ParallelTextCount::appendNewWords(size_t c, CountingFeedback& feedback)
{
    if (!m_chunks[c]->table)
        return;
    ChunkTable& chunk = *m_chunks[c]->table;
    WordTable& table = m_run.count.table;
    table.setMaxWordLength(qMax(table.maxWordLength(), chunk.words.maxWordLength()));
    const qint32 n = chunk.words.wordCount();
    for (qint32 e = 1; e <= n; ++e) {
        if (chunk.newInPart[size_t(e)] == 0)
            continue;
        const QStringView w = chunk.words.word(e);
        qint32 entry = 0;
        if (m_runTableWasEmpty) {
            table.appendUnindexed(w, 0);
            entry = table.wordCount();
            if (entry % 10 == 0)
                feedback.distinctWords(entry);
            if (feedback.wantsNewWords())
                feedback.newWord(table.word(entry));
        } else {
            const qint32 before = table.wordCount();
            table.add(w, feedback, 0);
            entry = table.wordCount() != before ? table.wordCount() : table.findIndexed(w);
        }
        m_parts[chunk.partOf[size_t(e)]].runEntry.push_back(entry);
    }
}

void ParallelTextCount::addFrequencies()
{
    WordTable& table = m_run.count.table;
    qint32* frequencies = table.frequencies();
    for (const Part& part : m_parts) {
        const qint32 n = part.words.wordCount();
        for (qint32 i = 1; i <= n; ++i) {
            qint32& frequency = frequencies[part.runEntry[size_t(i)]];
            frequency = checkedAdd(frequency, part.words.frequency(i));
        }
    }
}

void ParallelTextCount::report()
{
    qint64 bytesRead = 0;
    // The words of the chunks in work are not added up until they are merged: the largest of
    // the tables stands for them, a number never above the true one.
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
        m_crew.start([this, s = scanner.get()] { work(*s); });

    // The words new to the run are shown as they are appended, in the order one thread finds
    // them.
    RunFeedback appending(m_run);
    qint32 wordsMet = 0;
    int endRegion = -1;
    std::exception_ptr error;
    for (;;) {
        // The chunks that every part has merged, in order.
        size_t ready = 0;
        size_t end = 0;
        {
            std::unique_lock lock(m_crew.mutex);
            const auto merged = [&] {
                size_t least = m_end;
                for (const Part& part : m_parts)
                    least = qMin(least, part.nextChunk);
                return least;
            };
            m_chunkDone.wait_for(lock, std::chrono::milliseconds(50), [&] {
                return m_failure || merged() > m_appended || m_end <= m_appended;
            });
            if (m_failure) {
                lock.unlock();
                m_crew.finish();
                std::rethrow_exception(m_failure);
            }
            ready = merged();
            end = m_end;
        }
        report();
        for (size_t c = m_appended; c < ready; ++c) {
            Chunk& chunk = *m_chunks[c];
            appendNewWords(c, appending);
            wordsMet = checkedAdd(wordsMet, chunk.wordsMet);
            endRegion = chunk.endRegion;
            if (chunk.error && !error)
                error = chunk.error;
            std::lock_guard lock(m_crew.mutex);
            if (chunk.table)
                m_spareTables.push_back(std::move(chunk.table));
            m_appended = c + 1;
            m_crew.workReady.notify_all();
        }
        if (m_appended >= end)
            break;
    }
    m_crew.finish();
    addFrequencies();
    m_run.scanner().setWordsMet(checkedAdd(m_run.scanner().wordsMet(), wordsMet));
    m_run.count.totalOccurrences = m_run.scanner().wordsMet();
    if (error)
        std::rethrow_exception(error);
    m_run.scanner().setOpenRegion(endRegion);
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
    const qint64 smallest = qMin(run.chunkBytes, kSmallestChunkBytes);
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
