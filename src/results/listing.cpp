#include "results/listing.h"

#include "engine/context.h"
#include "results/line_format.h"
#include "results/output_file.h"
#include "support/error_report.h"
#include "support/memory_host.h"
#include "support/run_error.h"

#include <limits>
#include <new>

namespace {

const QString kTwirler = QStringLiteral("lblTwirler");
const QString kCrLf = QStringLiteral("\r\n");

// Lines are added to the output box in batches: replacing the text of a large box is slow.
constexpr qint32 kBatchLines = 20;

enum class Order { Alphabetical, ByFrequency };

// Adds the batch to the output box. False when it would take the box past its limit: that is
// reported and the listing procedure ends, keeping the lines already shown.
bool Flush(const Context& ctx, QString& strOutput, const QString& tag, qint64 limit)
{
    Host& host = ctx.host;
    if (qint64(host.outputLength()) + strOutput.size() > limit) {
        DisplayErrorMessageKVT(ctx, OutputBoxFullError, QString(), tag);
        host.setCaption(kTwirler, QStringLiteral(" "));
        host.setOutputCaret(0);
        host.repaintOutput();
        strOutput.clear();
        return false;
    }
    if (!strOutput.isEmpty())
        host.appendOutput(strOutput);
    host.setOutputCaret(0);
    strOutput.clear();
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

// One listing procedure. limit is the output box's size limit. False when an error (reported
// with the tag ending in C) ended it.
bool RunListing(const Context& ctx, Order order, qint64 limit)
{
    const QString name = order == Order::Alphabetical ? QStringLiteral("ListWordsAlphabetically")
                                                      : QStringLiteral("ListWordsByFrequency");
    const auto tag = [&name](char16_t step) { return name + u' ' + QChar(step); };
    CountingState& st = ctx.state;
    Host& host = ctx.host;
    const WordTable& t = st.table;
    try {
        SetColumnWidths(ctx);
        QString strOutput;
        bool fits = true;
        if (order == Order::Alphabetical) {
            qint32 c = 0;
            for (qint32 i = 1; i <= t.wordCount(); ++i) {
                if (t.entry(i).included) {
                    DisplayNextLine(ctx, i, strOutput);
                    ++c;
                    if (c % kBatchLines == 0 && !Flush(ctx, strOutput, tag(u'A'), limit)) {
                        fits = false;
                        break;
                    }
                }
                host.processEvents();
                if (st.blnStop)
                    break;
            }
        } else {
            qint32 i = t.firstByFrequency();
            for (qint32 k = 1; k <= t.includedCount(); ++k) {
                DisplayNextLine(ctx, CheckedEntry(t, i), strOutput);
                if (k % kBatchLines == 0 && !Flush(ctx, strOutput, tag(u'A'), limit)) {
                    fits = false;
                    break;
                }
                i = t.entry(i).nextByFrequency;
                host.processEvents();
                if (st.blnStop)
                    break;
            }
        }
        if (!fits)
            return true;
        if (!strOutput.isEmpty() && !Flush(ctx, strOutput, tag(u'B'), limit))
            return true;
        if (st.blnOutputToFile && st.outputFile != nullptr)
            st.outputFile->flush();
        if (order == Order::ByFrequency)
            host.setCaption(kTwirler, QStringLiteral(" "));
        host.setOutputCaret(0);
        host.repaintOutput();
        return true;
    } catch (const RunError& e) {
        host.setCaption(kTwirler, QStringLiteral(" "));
        DisplayErrorMessageKVT(ctx, e, tag(u'C'));
    } catch (const std::bad_alloc&) {
        host.setCaption(kTwirler, QStringLiteral(" "));
        DisplayErrorMessageKVT(ctx, ErrorNumber::OutOfMemory, QStringLiteral("Out of memory"),
                               tag(u'C'));
    }
    host.setOutputCaret(0);
    host.repaintOutput();
    return false;
}

Order ChosenOrder(const Context& ctx)
{
    return ctx.settings.WordOrder == 1 ? Order::Alphabetical : Order::ByFrequency;
}

// Format 9 shows its words as one run: the run's last ", " gives way to a line end.
void EndCommaRun(QString& text)
{
    if (text.endsWith(QStringLiteral(", ")))
        text.chop(2);
    text += kCrLf;
}

} // namespace

void ListWordsAlphabetically(const Context& ctx)
{
    RunListing(ctx, Order::Alphabetical, ctx.state.lngMaxTextBoxLength);
}

void ListWordsByFrequency(const Context& ctx)
{
    RunListing(ctx, Order::ByFrequency, ctx.state.lngMaxTextBoxLength);
}

bool ListWordsInOrder(const Context& ctx)
{
    return RunListing(ctx, ChosenOrder(ctx), ctx.state.lngMaxTextBoxLength);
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
    ctx.host.setOutputText(NoWordsMessage(ctx));
}

void ListWords(const Context& ctx)
{
    CountingState& st = ctx.state;
    Host& host = ctx.host;
    st.blnOutputFileWritten = false;
    if (st.table.includedCount() == 0) {
        host.clearOutput();
        ShowNoWordsMessage(ctx);
        return;
    }

    if (!OutputFilePass(ctx))
        return;

    st.blnOutputToFile = false;
    host.clearOutput();
    host.repaintOutput();
    // A handled stop is cleared here: left set, it would cut short every later re-listing of
    // the same counts after its first line.
    if (st.blnStop) {
        st.blnStop = false;
        host.setOutputText(QStringLiteral("Output to file was terminated.") + kCrLf);
        return;
    }

    ListWordsInOrder(ctx);

    if (st.blnStop) {
        st.blnStop = false;
        host.appendOutput(kCrLf + QStringLiteral("Listing stopped.") + kCrLf);
        host.setOutputCaret(host.outputLength());
        return;
    }
    if (host.outputLength() >= 3 && ctx.settings.DisplayFormat == 9) {
        QString text = host.outputText();
        EndCommaRun(text);
        host.setOutputText(text);
    }
}

QString ListingText(const Context& ctx)
{
    CountingState& st = ctx.state;
    if (st.table.includedCount() == 0)
        return NoWordsMessage(ctx);

    MemoryHost box;
    const Context local{ctx.settings, st, box, ctx.prompter};
    const bool savedToFile = st.blnOutputToFile;
    const bool savedStop = st.blnStop;
    st.blnOutputToFile = false;
    st.blnStop = false;
    RunListing(local, ChosenOrder(ctx), std::numeric_limits<qint64>::max());
    st.blnOutputToFile = savedToFile;
    st.blnStop = savedStop;

    QString text = box.outputText();
    if (text.size() >= 3 && ctx.settings.DisplayFormat == 9)
        EndCommaRun(text);
    return text;
}
