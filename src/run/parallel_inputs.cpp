#include "run/parallel_inputs.h"

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "input/input_list.h"
#include "results/run_error_report.h"
#include "run/counting_run.h"
#include "run/parallel_text_counting.h"
#include "run/recorded_preparation.h"
#include "run/run_feedback.h"
#include "run/worker_threads.h"
#include "support/run_error.h"

#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// How several inputs are shared out. The run's thread walks the inputs in order and hands groups
// of consecutive files (each too small to be cut into chunks, or small enough that the inputs keep
// every job busy uncut; about a quarter of a job's share, at most 8 MB together unless one file is
// larger) to worker threads. A worker checks each input of its
// group ahead of its turn, recording what the checks would tell the user and the host (see
// PreparationRecorder), and counts it with a scanner of its own into the group's table (the
// scanner's cache of words met stays warm over the group), ending each input so that every word
// keeps the number of inputs holding it. At the group's turn, input by input: the recorded calls
// are played back with the settings and session as the checks left them, the entries of the
// group's table that the input met first are merged into the run's table (the new words shown in
// the order one thread shows them), a read error is reported and the input is ended. So the user
// hears of every input exactly when one thread would tell him, the read errors of an input after
// its words and before anything of the next input, and the run's table ends as one thread's.
//
// An input that is a document (told by its content, which the worker reads), or whose check asks
// a question or opens a dialog, is checked and counted at its turn on the run's thread, with the
// real answer; the worker goes on with the inputs after it in another segment of the group, with
// a table of its own. A segment's checks start from the session (the Mac advice shown or not)
// expected at its turn; when that turns out otherwise, a group is checked and counted again, and
// the rest of a group from a later segment on takes its turn. Standard input (its head can be
// read once) and a file too big to leave uncut (more than half a job's share: CountTextInChunks
// gives it every job once the inputs before it are merged) take their turn on the run's thread
// too. At most jobs + 2
// groups are in work or waiting, each with its tables: never the texts.
//
// A stop takes effect at the end of the group being merged, or after an input counted at its
// turn: the inputs merged before it are listed, each whole, and a group a worker was counting
// when the stop came is left out whole (an input counted at its turn on the run's thread keeps
// what was read of it, as with one thread).

namespace {

// Runs of inputs handed to one worker: about this many per job, of at least kSmallestGroup and
// at most kLargestGroup bytes unless one input is larger.
constexpr qint64 kGroupsPerJob = 4;
constexpr qint64 kSmallestGroup = qint64(64) << 10;
constexpr qint64 kLargestGroup = qint64(8) << 20;

// The largest input a worker counts whole: one that CountTextInChunks would not cut, or one
// small enough that the inputs keep every job busy without cutting it (at least two each).
qint64 largestApart(const CountingRun& run, qint64 totalBytes)
{
    return qMax(qMin(run.chunkBytes, kSmallestChunkBytes), totalBytes / (qint64(run.jobs) * 2));
}

// One input of a run checked and counted by a worker.
struct ApartInput {
    QString path;
    qint64 size = 0;
    // A document, or its check asked a question: it takes its turn, and the inputs after it are
    // counted into the table of another segment.
    bool takesItsTurn = false;
    size_t segment = 0;
    // What its checks said and decided.
    RecordedCalls calls;
    bool accepted = false;
    std::exception_ptr checkError; // thrown by the checks, reported at its turn
    bool utf8 = false;
    bool only7bit = false;
    bool macAdviceShown = false;
    std::optional<QString> folderChosen; // the folder the checks made current
    // The entries of its segment's table it met first end here.
    qint32 lastEntry = 0;
    std::exception_ptr error; // while it was read; what was read before stays counted
};

// The inputs of a group between two that take their turn, counted into one table.
struct Segment {
    // The session its first check started from.
    bool macAdviceShown = false;
    std::unique_ptr<WordTable> table;
    qint32 wordsMet = 0;
    int endRegion = -1;
};

// Consecutive inputs counted by one worker.
struct InputGroup {
    qsizetype first = 0; // the first input's number in the run's list
    std::vector<ApartInput> inputs;
    // The session the first check starts from: the one expected at the group's turn.
    bool macAdviceShown = false;

    // Its count (under the mutex once it is handed to the workers).
    std::vector<Segment> segments;
    qsizetype checked = 0; // the inputs checked (and read when accepted)
    bool done = false;
    bool finished = false; // not cut short by a stop
    std::atomic<qint64> bytesRead{0};
};

class ApartLines final : public LineCounting {
public:
    ApartLines(WordScanner& scanner, WordTable& table, CountingFeedback& feedback,
               InputGroup& group, qint64 bytesBefore, const StopFlag& stop,
               const std::atomic<bool>& abort)
        : LineCounting(scanner, table, feedback), m_group(group), m_bytesBefore(bytesBefore),
          m_stop(stop), m_abort(abort)
    {
    }
    void beforeLine(qint64 bytesRead) override
    {
        m_group.bytesRead.store(m_bytesBefore + bytesRead, std::memory_order_relaxed);
    }
    bool stopped() const override { return m_stop || m_abort; }

private:
    InputGroup& m_group;
    const qint64 m_bytesBefore;
    const StopFlag& m_stop;
    const std::atomic<bool>& m_abort;
};

// A worker's own: the settings and session its checks change, what they report, its scanner.
struct Worker {
    Worker(CountingRun& run)
        : settings(run.settings), recorder(run.host, settings),
          checker(settings, run.lists, session, recorder.host(), recorder.prompter())
    {
        checker.encodingChosen = run.encodingChosen;
        checker.longLineBytes = run.longLineBytes;
        scanner.setRules(run.scanner().rules());
    }
    Settings settings;
    CountingSession session;
    PreparationRecorder recorder;
    CountingRun checker;
    WordScanner scanner;
};

class SharedInputs {
public:
    SharedInputs(CountingRun& run, EncodingOnEntry onEntry);
    ~SharedInputs() { m_crew.finish(); }
    SharedInputs(const SharedInputs&) = delete;
    SharedInputs& operator=(const SharedInputs&) = delete;
    void count();

private:
    // Hands the next run of inputs (from m_grouped on) to the workers; false when the next input
    // takes its turn on the run's thread.
    bool handOutGroup();
    // Whether input i is handed to a worker (which hands a document back: it is told by its
    // content, which the worker reads).
    bool countedApart(qsizetype i) const
    {
        return m_run.inputs[i] != standardInputName() && m_sizes[size_t(i)] <= m_largestApart;
    }
    void dispatch(InputGroup& group);
    // The turn of the first group, counted. False when the run ends here.
    bool takeTurn(InputGroup& group);
    void work(Worker& worker);
    void countGroup(InputGroup& group, Worker& worker);
    void report();

    CountingRun& m_run;
    const EncodingOnEntry m_onEntry;
    const size_t m_mostAhead;
    qint64 m_groupBytes = kSmallestGroup;

    std::deque<std::unique_ptr<InputGroup>> m_groups; // the run's thread's alone
    qsizetype m_grouped = 0;                          // the inputs before it are handed out
    std::vector<qint64> m_sizes;                      // of the inputs (0: standard input)
    qint64 m_largestApart = 0;
    qint64 m_totalBytes = 0;
    qint64 m_bytesMerged = 0;

    std::vector<std::unique_ptr<Worker>> m_workers;
    WorkerThreads m_crew;
    std::condition_variable m_groupDone;
    std::deque<InputGroup*> m_tasks;
};

SharedInputs::SharedInputs(CountingRun& run, EncodingOnEntry onEntry)
    : m_run(run), m_onEntry(onEntry), m_mostAhead(size_t(run.jobs) + 2)
{
    for (const QString& input : run.inputs) {
        const qint64 size = input == standardInputName() ? 0 : QFileInfo(input).size();
        m_sizes.push_back(size);
        m_totalBytes += size;
    }
    m_largestApart = largestApart(run, m_totalBytes);
    qint64 apartBytes = 0;
    for (qsizetype i = 0; i < run.inputs.size(); ++i) {
        if (countedApart(i))
            apartBytes += m_sizes[size_t(i)];
    }
    m_groupBytes = qBound(kSmallestGroup, apartBytes / (run.jobs * kGroupsPerJob), kLargestGroup);
    const qsizetype workers = qMin(qsizetype(run.jobs), run.inputs.size());
    for (qsizetype i = 0; i < workers; ++i)
        m_workers.push_back(std::make_unique<Worker>(run));
}

void SharedInputs::work(Worker& worker)
{
    for (;;) {
        InputGroup* group = nullptr;
        {
            std::unique_lock lock(m_crew.mutex);
            m_crew.workReady.wait(lock, [&] { return m_crew.closing || !m_tasks.empty(); });
            if (m_crew.closing)
                return;
            group = m_tasks.front();
            m_tasks.pop_front();
        }
        countGroup(*group, worker);
        m_groupDone.notify_one();
    }
}

void SharedInputs::countGroup(InputGroup& group, Worker& worker)
{
    std::vector<Segment> segments;
    auto table = std::make_unique<WordTable>();
    WordScanner& scanner = worker.scanner;
    const auto startSegment = [&] {
        segments.emplace_back();
        segments.back().macAdviceShown = worker.session.macAdviceShown;
        table = std::make_unique<WordTable>();
        scanner.setWordsMet(0);
        scanner.startText();
    };
    const auto endSegment = [&] {
        Segment& segment = segments.back();
        segment.table = std::move(table);
        segment.wordsMet = scanner.wordsMet();
        segment.endRegion = scanner.openRegion();
    };
    worker.session.macAdviceShown = group.macAdviceShown;
    startSegment();
    const auto stopped = [&] { return m_run.stopRequested || m_crew.abort; };
    qsizetype checked = 0;
    qint64 bytesBefore = 0;
    for (ApartInput& input : group.inputs) {
        if (stopped())
            break;
        worker.settings.UTF8 = m_onEntry.utf8;
        worker.settings.Only7bitASCII = m_onEntry.only7bit;
        // The checks only set the current folder: whether they did is told by a null one.
        worker.session.currentFolder = QString();
        PreparedInput prepared;
        // A document is read on the run's thread.
        bool takesItsTurn = documentKindOf(input.path) != DocumentKind::Text;
        if (!takesItsTurn) {
            try {
                input.accepted = prepareFile(worker.checker, input.path, prepared);
            } catch (const AnswerNeeded&) {
                worker.recorder.take();
                takesItsTurn = true;
            } catch (...) {
                input.checkError = std::current_exception();
            }
        }
        if (takesItsTurn) {
            // The inputs after it go on from the session as its check left it so far: at their
            // turn that is seen to be so.
            input.takesItsTurn = true;
            endSegment();
            startSegment();
            bytesBefore += input.size;
            ++checked;
            continue;
        }
        input.segment = segments.size() - 1;
        input.calls = worker.recorder.take();
        input.utf8 = worker.settings.UTF8;
        input.only7bit = worker.settings.Only7bitASCII;
        input.macAdviceShown = worker.session.macAdviceShown;
        if (!worker.session.currentFolder.isNull())
            input.folderChosen = worker.session.currentFolder;
        if (input.accepted && !input.checkError) {
            scanner.setRegions(regionsForExtension(
                worker.settings, scanExtensionOf(prepared.kind, prepared.extension)));
            scanner.startText();
            try {
                QFile file(prepared.path);
                if (!file.open(QIODevice::ReadOnly))
                    throw fileOpenError(file);
                StopOnlyFeedback feedback(m_run.stopRequested);
                ApartLines lines(scanner, *table, feedback, group, bytesBefore, m_run.stopRequested,
                                 m_crew.abort);
                readTextLines(file, prepared.encoding, prepared.decode, prepared.extension,
                              worker.settings, m_run.longLineBytes, lines);
            } catch (...) {
                input.error = std::current_exception();
            }
            if (stopped())
                break;
            try {
                table->endInput();
            } catch (...) {
                if (!input.error)
                    input.error = std::current_exception();
            }
        }
        input.lastEntry = table->wordCount();
        bytesBefore += input.size;
        group.bytesRead.store(bytesBefore, std::memory_order_relaxed);
        ++checked;
    }
    endSegment();
    std::lock_guard lock(m_crew.mutex);
    group.finished = !stopped();
    group.segments = std::move(segments);
    group.checked = checked;
    group.done = true;
}

void SharedInputs::dispatch(InputGroup& group)
{
    group.macAdviceShown = m_run.session.macAdviceShown;
    {
        std::lock_guard lock(m_crew.mutex);
        m_tasks.push_back(&group);
    }
    m_crew.workReady.notify_one();
}

bool SharedInputs::handOutGroup()
{
    const QStringList& inputs = m_run.inputs;
    auto group = std::make_unique<InputGroup>();
    group->first = m_grouped;
    qint64 bytes = 0;
    while (m_grouped < inputs.size() && bytes < m_groupBytes && countedApart(m_grouped)) {
        ApartInput input;
        input.path = inputs[m_grouped];
        input.size = m_sizes[size_t(m_grouped)];
        bytes += input.size;
        group->inputs.push_back(std::move(input));
        ++m_grouped;
    }
    if (group->inputs.empty())
        return false;
    dispatch(*group);
    m_groups.push_back(std::move(group));
    return true;
}

bool SharedInputs::takeTurn(InputGroup& group)
{
    RunFeedback merging(m_run);
    WordScanner& scanner = m_run.scanner();
    std::optional<size_t> segmentNumber; // the segment being merged
    qint32 merged = 0;                   // its entries merged
    const auto endSegment = [&] {
        if (!segmentNumber)
            return;
        Segment& segment = group.segments[*segmentNumber];
        segment.table.reset();
        scanner.setWordsMet(checkedAdd(scanner.wordsMet(), segment.wordsMet));
        scanner.setOpenRegion(segment.endRegion);
        m_run.count.totalOccurrences = scanner.wordsMet();
        segmentNumber.reset();
    };
    qsizetype i = 0;
    for (; i < group.checked; ++i) {
        ApartInput& input = group.inputs[size_t(i)];
        if (input.takesItsTurn) {
            endSegment();
            if (countInputInTurn(m_run, input.path, m_onEntry) && m_run.stopRequested)
                return false;
            continue;
        }
        if (segmentNumber != input.segment) {
            endSegment();
            // Checked from a session other than the one the input before it left: the rest of
            // the group takes its turn.
            if (group.segments[input.segment].macAdviceShown != m_run.session.macAdviceShown)
                break;
            segmentNumber = input.segment;
            merged = 0;
        }
        // What the checks said, now, with the encoding they settled on.
        m_run.settings.UTF8 = m_onEntry.utf8;
        m_run.settings.Only7bitASCII = m_onEntry.only7bit;
        input.calls.replay(m_run);
        m_run.settings.UTF8 = input.utf8;
        m_run.settings.Only7bitASCII = input.only7bit;
        m_run.session.macAdviceShown = input.macAdviceShown;
        if (input.folderChosen)
            m_run.session.currentFolder = *input.folderChosen;
        if (input.checkError) {
            try {
                std::rethrow_exception(input.checkError);
            } catch (const RunError& e) {
                ReportRunError(m_run.errorReport(), e, RunActivity::ReadingInputFile);
            }
            ++m_run.inputsSkipped;
            m_run.endInput();
            continue;
        }
        if (!input.accepted) {
            ++m_run.inputsSkipped;
            continue;
        }
        m_run.place = {input.path, 0, false};
        m_run.count.table.mergeEntries(*group.segments[input.segment].table, merged + 1,
                                       input.lastEntry, merging);
        merged = input.lastEntry;
        m_bytesMerged += input.size;
        if (input.error) {
            try {
                std::rethrow_exception(input.error);
            } catch (const RunError& e) {
                // What was read of it before the error stays counted.
                ReportRunError(m_run.errorReport(), e, RunActivity::ReadingInputFile);
            }
            ++m_run.inputsSkipped;
        } else {
            ++m_run.inputsCounted;
        }
        // Its table ended it before the merge, which added it to the files of its words.
        ++m_run.count.inputCount;
    }
    endSegment();
    for (; i < qsizetype(group.inputs.size()); ++i) {
        if (countInputInTurn(m_run, group.inputs[size_t(i)].path, m_onEntry) && m_run.stopRequested)
            return false;
    }
    return !m_run.stopRequested;
}

void SharedInputs::report()
{
    qint64 bytesRead = m_bytesMerged;
    for (const std::unique_ptr<InputGroup>& group : m_groups)
        bytesRead += group->bytesRead.load(std::memory_order_relaxed);
    m_run.host.progress(
        RunProgress{qMin(bytesRead, m_totalBytes), m_totalBytes, m_run.count.table.wordCount()});
    m_run.host.stopPoint();
}

void SharedInputs::count()
{
    for (const std::unique_ptr<Worker>& worker : m_workers)
        m_crew.start([this, w = worker.get()] { work(*w); });

    const QStringList& inputs = m_run.inputs;
    qsizetype front = 0; // the input whose turn it is
    while (front < inputs.size()) {
        m_grouped = qMax(m_grouped, front);
        while (!m_run.stopRequested && m_groups.size() < m_mostAhead && handOutGroup()) {
        }
        if (m_groups.empty()) {
            // Checked and counted at its turn, by this thread (and CountTextInChunks's workers).
            const bool ended = countInputInTurn(m_run, inputs[front], m_onEntry);
            ++front;
            if (ended && m_run.stopRequested)
                return;
            continue;
        }
        InputGroup& group = *m_groups.front();
        bool done = false;
        {
            std::unique_lock lock(m_crew.mutex);
            done = m_groupDone.wait_for(lock, std::chrono::milliseconds(50),
                                        [&] { return group.done; });
        }
        report();
        if (!done)
            continue;
        // Cut short by a stop: left out whole.
        if (!group.finished)
            return;
        // Checked from a session other than the one the inputs before it left: again.
        if (group.macAdviceShown != m_run.session.macAdviceShown) {
            group.done = false;
            group.bytesRead = 0;
            for (ApartInput& input : group.inputs) {
                ApartInput unchecked;
                unchecked.path = input.path;
                unchecked.size = input.size;
                input = std::move(unchecked);
            }
            dispatch(group);
            continue;
        }
        const bool goesOn = takeTurn(group);
        front = group.first + qsizetype(group.inputs.size());
        m_groups.pop_front();
        if (!goesOn)
            return;
    }
}

} // namespace

bool SharesInputs(CountingRun& run)
{
    return run.jobs > 1 && run.inputs.size() > 1 && !run.stopPointsWhileScanning &&
           !run.scanner().occurrenceSink();
}

void CountInputsSideBySide(CountingRun& run, EncodingOnEntry onEntry)
{
    SharedInputs shared(run, onEntry);
    shared.count();
}
