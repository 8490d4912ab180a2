#include "results/listing.h"

#include "engine/context.h"
#include "results/line_format.h"
#include "results/listing_sink.h"
#include "results/output_file.h"
#include "results/run_error_report.h"
#include "support/run_error.h"
#include "support/text_host.h"

#include <limits>
#include <new>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Lines are added to the output box in batches: replacing the text of a large box is slow.
constexpr qint32 kBatchLines = 20;

enum class Order { Alphabetical, ByFrequency };

// Adds the batch to the output box. False when it would take the box past its limit: that is
// reported and the listing procedure ends, keeping the lines already shown.
bool Flush(const Context& ctx, ListingSink& sink, RunActivity activity, qint64 limit)
{
    RunHost& host = ctx.host;
    QString batch = sink.takeBatch();
    if (qint64(host.outputLength()) + batch.size() > limit) {
        ReportRunError(ctx, OutputBoxFullError, QString(), activity);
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

// One listing procedure into sink. limit is the box's size limit (a file has none). False when
// an error (reported to the user) ended it.
bool RunListing(const Context& ctx, Order order, ListingSink& sink, qint64 limit)
{
    const RunActivity activity = order == Order::Alphabetical ? RunActivity::ListingAlphabetically
                                                              : RunActivity::ListingByFrequency;
    CountingState& st = ctx.state;
    RunHost& host = ctx.host;
    const WordTable& t = st.table;
    try {
        const ColumnWidths widths = StartListing(ctx, sink);
        const bool box = !sink.isFile();
        bool fits = true;
        if (order == Order::Alphabetical) {
            qint32 c = 0;
            for (qint32 i = 1; i <= t.wordCount(); ++i) {
                if (t.entry(i).included) {
                    appendListingLine(ctx, widths, i, sink);
                    ++c;
                    if (box && c % kBatchLines == 0 && !Flush(ctx, sink, activity, limit)) {
                        fits = false;
                        break;
                    }
                }
                host.stopPoint();
                if (st.stopRequested)
                    break;
            }
        } else {
            qint32 i = t.firstByFrequency();
            for (qint32 k = 1; k <= t.includedCount(); ++k) {
                appendListingLine(ctx, widths, CheckedEntry(t, i), sink);
                if (box && k % kBatchLines == 0 && !Flush(ctx, sink, activity, limit)) {
                    fits = false;
                    break;
                }
                i = t.entry(i).nextByFrequency;
                host.stopPoint();
                if (st.stopRequested)
                    break;
            }
        }
        if (!fits)
            return true;
        if (box && !Flush(ctx, sink, activity, limit))
            return true;
        sink.finish();
        if (order == Order::ByFrequency)
            host.listingLine(0);
        host.textScrolled(true);
        return true;
    } catch (const RunError& e) {
        host.listingLine(0);
        ReportRunError(ctx, e, activity);
    } catch (const std::bad_alloc&) {
        host.listingLine(0);
        ReportRunError(ctx, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"), activity);
    }
    host.textScrolled(true);
    return false;
}

Order ChosenOrder(const Context& ctx)
{
    return ctx.settings.WordOrder == WordOrder::Alphabetical ? Order::Alphabetical
                                                             : Order::ByFrequency;
}

// Format 9 shows its words as one run: the run's last ", " gives way to a line end.
void EndCommaRun(QString& text)
{
    if (text.endsWith(QStringLiteral(", ")))
        text.chop(2);
    text += kCrLf;
}

} // namespace

void ListWordsByFrequency(const Context& ctx)
{
    BoxListing box(ctx.host);
    RunListing(ctx, Order::ByFrequency, box, ctx.state.maxOutputBoxLength);
}

bool ListWordsInOrder(const Context& ctx, ListingSink& sink)
{
    return RunListing(ctx, ChosenOrder(ctx), sink, ctx.state.maxOutputBoxLength);
}

QString NoWordsMessage(const Context& ctx)
{
    const Settings& s = ctx.settings;
    if (ctx.state.table.wordCount() == 0)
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

void ShowNoWordsMessage(const Context& ctx)
{
    ctx.host.textReplaced(NoWordsMessage(ctx));
}

void ListWords(const Context& ctx)
{
    CountingState& st = ctx.state;
    RunHost& host = ctx.host;
    st.outputFileWritten = false;
    if (st.table.includedCount() == 0) {
        ShowNoWordsMessage(ctx);
        return;
    }

    if (!OutputFilePass(ctx))
        return;

    host.textReplaced(QString());
    // A handled stop is cleared here: left set, it would cut short every later re-listing of
    // the same counts after its first line.
    if (st.stopRequested) {
        st.stopRequested = false;
        host.textReplaced(QStringLiteral("Output to file was terminated.") + kCrLf);
        return;
    }

    BoxListing box(host);
    ListWordsInOrder(ctx, box);

    if (st.stopRequested) {
        st.stopRequested = false;
        host.textAppended(kCrLf + QStringLiteral("Listing stopped.") + kCrLf);
        host.textScrolled(false);
        return;
    }
    if (host.outputLength() >= 3 && ctx.settings.DisplayFormat == 9) {
        QString text = host.outputText();
        EndCommaRun(text);
        host.textReplaced(text);
    }
}

QString ListingText(const Context& ctx)
{
    CountingState& st = ctx.state;
    if (st.table.includedCount() == 0)
        return NoWordsMessage(ctx);

    TextHost box;
    const Context local{ctx.settings, st, box, ctx.prompter};
    const bool savedStop = st.stopRequested;
    st.stopRequested = false;
    BoxListing lines(box);
    RunListing(local, ChosenOrder(ctx), lines, std::numeric_limits<qint64>::max());
    st.stopRequested = savedStop;

    QString text = box.outputText();
    if (text.size() >= 3 && ctx.settings.DisplayFormat == 9)
        EndCommaRun(text);
    return text;
}
