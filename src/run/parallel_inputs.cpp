#include "run/parallel_inputs.h"

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "input/input_list.h"
#include "results/run_error_report.h"
#include "run/counting_run.h"
#include "run/recorded_preparation.h"
#include "run/run_feedback.h"
#include "support/run_error.h"

#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How several inputs are shared out. The run's thread walks the inputs in order. A small text
// file (one that would not be cut into chunks, ANSI, UTF-8, UTF-16 or UTF-32) is checked ahead of
// its turn, while the inputs before it are counted: its checks tell the user and the host nothing
// yet, a recorder keeps what they would say (see PreparationRecorder), and a worker counts it into
// a table of its own with a scanner of its own. At its turn the recorded calls are played back,
// with the settings and session as the checks left them, its table is merged into the run's (the
// new words shown in the order one thread finds them), a read error is reported, and the input is
// ended: the user hears of every input exactly when one thread would tell him. A check that asks
// a question (or opens a dialog) is not made ahead: it is dropped, what it changed is put back,
// and the input is checked and counted at its turn. So are standard input (its head can be read
// once), documents and a file big enough to be cut into chunks (CountTextInChunks gives it every
// job, once the inputs before it are merged). At most jobs + 2 inputs are checked ahead, each
// holding its table while it waits: never the texts.
//
// A stop keeps the inputs merged before it; an input whose count the stop cut short is left out
// whole (one counted at its turn on the run's thread keeps what was read of it, as with one
// thread), and so are the inputs after it.

namespace {

// A file that CountTextInChunks would cut (see there) is left to it.
constexpr qint64 kSmallestChunk = qint64(256) << 10;

bool countedApart(const CountingRun& run, const QString& input)
{
    if (input == standardInputName() || documentKindOf(input) != DocumentKind::Text)
        return false;
    return QFileInfo(input).size() <= qMin(run.chunkBytes, kSmallestChunk);
}

// One input checked ahead of its turn and counted apart.
struct AheadInput {
    QString path;
    // What its checks said and decided.
    RecordedCalls calls;
    bool accepted = false;
    std::exception_ptr checkError; // thrown by the checks, reported at its turn
    bool utf8 = false;
    bool only7bit = false;
    CountingSession session;
    PreparedInput prepared;
    WordScanner::Regions regions;

    // Its count (under the mutex once it is handed to the workers).
    std::unique_ptr<WordTable> table;
    qint32 wordsMet = 0;
    int endRegion = -1;
    bool counted = false;
    bool finished = false; // read to its end, not cut short by a stop
    std::exception_ptr error;
    std::atomic<qint64> bytesRead{0};
};

class ApartFeedback final : public CountingFeedback {
public:
    explicit ApartFeedback(const StopFlag& stop) : m_stop(stop) {}
    bool stopRequested() const override { return m_stop; }
    const std::atomic<bool>* stopFlag() const override { return &m_stop; }

private:
    const StopFlag& m_stop;
};

class ApartLines final : public LineCounting {
public:
    ApartLines(WordScanner& scanner, WordTable& table, CountingFeedback& feedback,
               AheadInput& input, const StopFlag& stop, const std::atomic<bool>& abort)
        : LineCounting(scanner, table, feedback), m_input(input), m_stop(stop), m_abort(abort)
    {
    }
    void beforeLine(qint64 bytesRead) override
    {
        m_input.bytesRead.store(bytesRead, std::memory_order_relaxed);
    }
    bool stopped() const override { return m_stop || m_abort; }

private:
    AheadInput& m_input;
    const StopFlag& m_stop;
    const std::atomic<bool>& m_abort;
};

class SharedInputs {
public:
    SharedInputs(CountingRun& run, EncodingOnEntry onEntry);
    ~SharedInputs() { finishWorkers(); }
    SharedInputs(const SharedInputs&) = delete;
    SharedInputs& operator=(const SharedInputs&) = delete;
    void count();

private:
    // Checks the input after those ahead; false when the check needs its turn.
    bool checkAhead(const QString& path);
    // The turn of the first input ahead, counted: its calls played back and its table merged.
    // False when the run ends here (stopped).
    bool takeTurn(AheadInput& input);
    void work(WordScanner& scanner);
    void countApart(AheadInput& input, WordScanner& scanner);
    void report();
    void finishWorkers();

    CountingRun& m_run;
    const EncodingOnEntry m_onEntry;
    // The checks made ahead work on copies, taken over at the input's turn.
    Settings m_settings;
    CountingSession m_session;
    PreparationRecorder m_recorder;
    CountingRun m_checker;
    // The settings the workers read, which the run's thread does not change meanwhile.
    const Settings m_countSettings;
    const size_t m_mostAhead;

    std::deque<std::unique_ptr<AheadInput>> m_ahead; // the run's thread's alone
    qint64 m_totalBytes = 0;
    qint64 m_bytesMerged = 0;

    std::vector<std::unique_ptr<WordScanner>> m_scanners;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_inputCounted;
    std::deque<AheadInput*> m_tasks;
    bool m_closing = false;
    std::atomic<bool> m_abort{false};
};

SharedInputs::SharedInputs(CountingRun& run, EncodingOnEntry onEntry)
    : m_run(run), m_onEntry(onEntry), m_settings(run.settings), m_session(run.session),
      m_recorder(run.host, m_settings),
      m_checker(m_settings, run.lists, m_session, m_recorder.host(), m_recorder.prompter()),
      m_countSettings(run.settings), m_mostAhead(size_t(run.jobs) + 2)
{
    m_checker.encodingChosen = run.encodingChosen;
    m_checker.longLineBytes = run.longLineBytes;
    for (const QString& input : run.inputs) {
        if (input != standardInputName())
            m_totalBytes += QFileInfo(input).size();
    }
    for (int i = 0; i < run.jobs; ++i) {
        auto scanner = std::make_unique<WordScanner>();
        scanner->setRules(run.scanner().rules());
        m_scanners.push_back(std::move(scanner));
    }
}

void SharedInputs::finishWorkers()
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

void SharedInputs::work(WordScanner& scanner)
{
    for (;;) {
        AheadInput* input = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [&] { return m_closing || !m_tasks.empty(); });
            if (m_closing)
                return;
            input = m_tasks.front();
            m_tasks.pop_front();
        }
        countApart(*input, scanner);
        m_inputCounted.notify_one();
    }
}

void SharedInputs::countApart(AheadInput& input, WordScanner& scanner)
{
    auto table = std::make_unique<WordTable>();
    bool finished = false;
    std::exception_ptr error;
    scanner.setRegions(input.regions);
    scanner.startText();
    scanner.setWordsMet(0);
    // A stop asked for before the input began leaves it unread.
    if (!m_run.stopRequested && !m_abort) {
        try {
            QFile file(input.prepared.path);
            if (!file.open(QIODevice::ReadOnly))
                throw fileOpenError(file);
            ApartFeedback feedback(m_run.stopRequested);
            ApartLines lines(scanner, *table, feedback, input, m_run.stopRequested, m_abort);
            readTextLines(file, input.prepared.encoding, input.prepared.decode,
                          input.prepared.extension, m_countSettings, m_run.longLineBytes, lines);
            finished = !m_run.stopRequested && !m_abort;
        } catch (...) {
            error = std::current_exception();
        }
        // What was read before an error stays counted: the input ends here, so that its merge
        // adds it to the files of its words.
        try {
            table->endInput();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
    }
    std::lock_guard lock(m_mutex);
    input.endRegion = scanner.openRegion();
    input.wordsMet = scanner.wordsMet();
    input.table = std::move(table);
    input.finished = finished;
    input.error = error;
    input.counted = true;
}

bool SharedInputs::checkAhead(const QString& path)
{
    // The checks go on from the run's own state when none is ahead.
    if (m_ahead.empty())
        m_session = m_run.session;
    const CountingSession sessionBefore = m_session;
    m_settings.UTF8 = m_onEntry.utf8;
    m_settings.Only7bitASCII = m_onEntry.only7bit;
    auto input = std::make_unique<AheadInput>();
    input->path = path;
    try {
        input->accepted = prepareFile(m_checker, path, input->prepared);
    } catch (const AnswerNeeded&) {
        m_recorder.take();
        m_session = sessionBefore;
        return false;
    } catch (const RunError&) {
        input->checkError = std::current_exception();
    }
    input->calls = m_recorder.take();
    input->utf8 = m_settings.UTF8;
    input->only7bit = m_settings.Only7bitASCII;
    input->session = m_session;
    if (input->accepted && !input->checkError) {
        input->regions = regionsForExtension(
            m_run.settings, scanExtensionOf(input->prepared.kind, input->prepared.extension));
        {
            std::lock_guard lock(m_mutex);
            m_tasks.push_back(input.get());
        }
        m_workReady.notify_one();
    } else {
        input->counted = true;
    }
    m_ahead.push_back(std::move(input));
    return true;
}

bool SharedInputs::takeTurn(AheadInput& input)
{
    // What the checks said, now, with the encoding they settled on.
    m_run.settings.UTF8 = m_onEntry.utf8;
    m_run.settings.Only7bitASCII = m_onEntry.only7bit;
    input.calls.replay(m_run);
    m_run.settings.UTF8 = input.utf8;
    m_run.settings.Only7bitASCII = input.only7bit;
    m_run.session = input.session;
    if (input.checkError) {
        try {
            std::rethrow_exception(input.checkError);
        } catch (const RunError& e) {
            ReportRunError(m_run.errorReport(), e, RunActivity::ReadingInputFile);
        }
        ++m_run.inputsSkipped;
        m_run.endInput();
        return !m_run.stopRequested;
    }
    if (!input.accepted) {
        ++m_run.inputsSkipped;
        return true;
    }
    // Cut short by a stop: left out whole.
    if (!input.finished && !input.error)
        return false;
    m_run.place = {input.path, 0, false};
    RunFeedback merging(m_run);
    m_run.count.table.merge(*input.table, merging);
    input.table.reset();
    m_bytesMerged += input.prepared.fileSize;
    WordScanner& scanner = m_run.scanner();
    scanner.setWordsMet(checkedAdd(scanner.wordsMet(), input.wordsMet));
    scanner.setOpenRegion(input.endRegion);
    m_run.count.totalOccurrences = scanner.wordsMet();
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
    // Its table was ended before the merge, which added it to the files of its words.
    ++m_run.count.inputCount;
    return !m_run.stopRequested;
}

void SharedInputs::report()
{
    qint64 bytesRead = m_bytesMerged;
    for (const std::unique_ptr<AheadInput>& input : m_ahead)
        bytesRead += input->bytesRead.load(std::memory_order_relaxed);
    m_run.host.progress(
        RunProgress{qMin(bytesRead, m_totalBytes), m_totalBytes, m_run.count.table.wordCount()});
    m_run.host.stopPoint();
}

void SharedInputs::count()
{
    for (const std::unique_ptr<WordScanner>& scanner : m_scanners)
        m_threads.emplace_back([this, s = scanner.get()] { work(*s); });

    const QStringList& inputs = m_run.inputs;
    qsizetype front = 0; // the input whose turn it is; those from it on are m_ahead
    while (front < inputs.size()) {
        while (!m_run.stopRequested && m_ahead.size() < m_mostAhead &&
               front + qsizetype(m_ahead.size()) < inputs.size()) {
            const QString& path = inputs[front + qsizetype(m_ahead.size())];
            if (!countedApart(m_run, path) || !checkAhead(path))
                break;
        }
        if (m_ahead.empty()) {
            // Checked and counted at its turn, by this thread (and CountTextInChunks's workers).
            const bool ended = countInputInTurn(m_run, inputs[front], m_onEntry);
            ++front;
            if (ended && m_run.stopRequested)
                return;
            continue;
        }
        AheadInput& input = *m_ahead.front();
        bool counted = false;
        {
            std::unique_lock lock(m_mutex);
            counted = m_inputCounted.wait_for(lock, std::chrono::milliseconds(50),
                                              [&] { return input.counted; });
        }
        report();
        if (!counted)
            continue;
        const bool goesOn = takeTurn(input);
        m_ahead.pop_front();
        ++front;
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
