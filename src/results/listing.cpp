#include "results/listing.h"

#include "engine/word_count.h"
#include "results/line_format.h"
#include "results/listing_lines.h"
#include "results/listing_sink.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "support/run_error.h"
#include "support/text_host.h"

#include <limits>
#include <new>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines are added to the output box in batches: replacing the text of a large box is slow.
constexpr qint32 kBatchLines = 20;

enum class Order { Alphabetical, ByFrequency };

// Adds the batch to the output box. False when it would take the box past its limit: that is
// reported and the listing procedure ends, keeping the lines already shown.
bool Flush(ListingJob& job, ListingSink& sink, RunActivity activity, qint64 limit)
{
    RunHost& host = job.host;
    QString batch = sink.takeBatch();
    if (qint64(host.outputLength()) + batch.size() > limit) {
        ReportRunError(job.errorReport(), OutputBoxFullError, QString(), activity);
        host.listingLine(0);
        host.textScrolled(true);
        return false;
    }
    if (!batch.isEmpty())
        host.textAppended(batch);
    host.textScrolled(true);
    return true;
}

// The next entry of the frequency chain, checked so that a broken chain cannot read outside
// the table.
qint32 CheckedEntry(const WordTable& t, qint32 i)
{
    if (i < 1 || i > t.wordCount())
        throw RunError{9, QStringLiteral("Subscript out of range")};
    return i;
}

// The entries of the first `lines` lines of a listing in order, as far as the chain by
// frequency holds.
std::vector<qint32> ListedEntries(const WordTable& t, Order order, qint32 lines)
{
    std::vector<qint32> entries;
    entries.reserve(size_t(std::max(lines, 0)));
    if (order == Order::Alphabetical) {
        for (qint32 i = 1; i <= t.wordCount() && qint32(entries.size()) < lines; ++i)
            if (t.included(i))
                entries.push_back(i);
    } else {
        for (qint32 i = t.firstByFrequency(), k = 1; k <= lines && i >= 1 && i <= t.wordCount();
             ++k, i = t.nextByFrequency(i))
            entries.push_back(i);
    }
    return entries;
}

// One listing procedure into sink. limit is the box's size limit (a file has none). False when
// an error (reported to the user) ended it.
bool RunListing(ListingJob& job, Order order, ListingSink& sink, qint64 limit)
{
    const RunActivity activity = order == Order::Alphabetical ? RunActivity::ListingAlphabetically
                                                              : RunActivity::ListingByFrequency;
    RunHost& host = job.host;
    const WordTable& t = job.count.table;
    try {
        const ColumnWidths widths = StartListing(job.settings, t, sink);
        const bool box = !sink.isFile();
        const qint32 lines =
            job.wordLimit > 0 ? std::min(job.wordLimit, t.includedCount()) : t.includedCount();
        const int threads = ListingLines::threadsWorth(job.threads, lines);
        ListingLines laidOut(job.settings, t, widths, sink.isFile(), threads,
                             threads > 1 ? ListedEntries(t, order, lines) : std::vector<qint32>());
        bool fits = true;
        if (order == Order::Alphabetical) {
            qint32 c = 0;
            for (qint32 i = 1; i <= t.wordCount() && c < lines; ++i) {
                if (t.included(i)) {
                    laidOut.send(i, sink);
                    ++c;
                    if (box && c % kBatchLines == 0 && !Flush(job, sink, activity, limit)) {
                        fits = false;
                        break;
                    }
                }
                host.stopPoint();
                if (job.stopRequested)
                    break;
            }
        } else {
            qint32 i = t.firstByFrequency();
            for (qint32 k = 1; k <= lines; ++k) {
                laidOut.send(CheckedEntry(t, i), sink);
                if (box && k % kBatchLines == 0 && !Flush(job, sink, activity, limit)) {
                    fits = false;
                    break;
                }
                i = t.nextByFrequency(i);
                host.stopPoint();
                if (job.stopRequested)
                    break;
            }
        }
        if (!fits)
            return true;
        if (box && !Flush(job, sink, activity, limit))
            return true;
        sink.finish();
        if (order == Order::ByFrequency)
            host.listingLine(0);
        host.textScrolled(true);
        return true;
    } catch (const RunError& e) {
        host.listingLine(0);
        ReportRunError(job.errorReport(), e, activity);
    } catch (const std::bad_alloc&) {
        host.listingLine(0);
        ReportRunError(job.errorReport(), ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"),
                       activity);
    }
    host.textScrolled(true);
    return false;
}

Order ChosenOrder(const Settings& settings)
{
    return settings.WordOrder == WordOrder::Alphabetical ? Order::Alphabetical : Order::ByFrequency;
}

// Format 9 shows its words as one run: the run's last ", " gives way to a line end.
void EndCommaRun(QString& text)
{
    if (text.endsWith(QStringLiteral(", ")))
        text.chop(2);
    text += kCrLf;
}

} // namespace

void ListWordsByFrequency(ListingJob& job)
{
    BoxListing box(job.host);
    RunListing(job, Order::ByFrequency, box, RunHost::kBoxCapacity);
}

bool ListWordsInOrder(ListingJob& job, ListingSink& sink)
{
    return RunListing(job, ChosenOrder(job.settings), sink, RunHost::kBoxCapacity);
}

QString NoWordsMessage(const Settings& s, const WordCount& count)
{
    if (count.table.wordCount() == 0)
        return QStringLiteral("No words satisfying the conditions were found.");
    QString text = QStringLiteral("No words with more than ") +
                   QString::number(s.ShortWordSize - 1) +
                   QStringLiteral(" letters\r\noccur at least ");
    if (s.IgnoreInfrequentWords == 0)
        text += QStringLiteral("once.");
    else if (s.ThresholdFrequency == 2)
        text += QStringLiteral("twice.");
    else
        text += QString::number(s.ThresholdFrequency) + QStringLiteral(" times.");
    return text;
}

void ShowNoWordsMessage(ListingJob& job)
{
    job.host.textReplaced(NoWordsMessage(job.settings, job.count));
}

void ListWords(ListingJob& job)
{
    RunHost& host = job.host;
    job.outputFileWritten = false;
    job.outputFileFailed = false;
    if (job.count.table.includedCount() == 0) {
        ShowNoWordsMessage(job);
        return;
    }

    if (!OutputFilePass(job))
        return;

    host.textReplaced(QString());
    // A handled stop is cleared here: left set, it would cut short every later re-listing of
    // the same counts after its first line.
    if (job.stopRequested) {
        job.stopRequested = false;
        host.textReplaced(QStringLiteral("Output to file was terminated.") + kCrLf);
        return;
    }

    BoxListing box(host);
    ListWordsInOrder(job, box);

    if (job.stopRequested) {
        job.stopRequested = false;
        host.textAppended(kCrLf + QStringLiteral("Listing stopped.") + kCrLf);
        host.textScrolled(false);
        return;
    }
    if (host.outputLength() >= 3 && job.settings.DisplayFormat == 9) {
        QString text = host.outputText();
        EndCommaRun(text);
        host.textReplaced(text);
    }
}

void StreamListingText(const Settings& settings, const WordCount& count, Prompter& prompter,
                       QStringView lineEnd, const std::function<void(const QString&)>& write,
                       qint32 wordLimit, int threads)
{
    if (count.table.includedCount() == 0) {
        write(NoWordsMessage(settings, count).replace(kCrLf, lineEnd.toString()));
        return;
    }

    // A box of its own that receives nothing, without a size limit, and nothing to stop it.
    TextHost box;
    StopFlag neverStopped;
    Settings listingSettings = settings;
    ListingJob job{listingSettings, count, box, prompter, neverStopped};
    job.wordLimit = wordLimit;
    job.threads = threads;
    StreamListing lines(lineEnd, write);
    RunListing(job, ChosenOrder(settings), lines, std::numeric_limits<qint64>::max());
    lines.end(settings.DisplayFormat == 9);
}

QString ListingText(const Settings& settings, const WordCount& count, Prompter& prompter)
{
    QString text;
    StreamListingText(settings, count, prompter, kCrLf,
                      [&text](const QString& piece) { text += piece; });
    return text;
}
