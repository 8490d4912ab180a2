#include "results/run_summary.h"

#include "engine/context.h"
#include "support/run_error.h"
#include "support/strings.h"

#include <QLocale>

QString CounterField(qint32 n, int width)
{
    return QLocale::system().toString(n).rightJustified(width, u' ');
}

CounterTexts FormatCounters(const RunSummary& s)
{
    const int w = int(QLocale::system().toString(s.allOccurrences).size()) + 1;
    CounterTexts texts;
    texts.words = QStringLiteral("Number of words in this list:") + CounterField(s.wordsListed, w);
    texts.ignored =
        (s.wordListsApplied ? QStringLiteral("No. of words ignored (other than common words):")
                            : QStringLiteral("Number of words ignored:")) +
        CounterField(s.wordsIgnored, w);
    if (s.complete && s.occurrences >= 1)
        texts.occurrences = QStringLiteral("Number of instances of words in this list:") +
                            CounterField(s.occurrences, w);
    return texts;
}

RunSummary summarizeRun(const Context& ctx)
{
    CountingState& st = ctx.state;
    WordTable& t = st.table;
    if (!st.wordsToIgnore.isEmpty())
        t.addExcluded(CountOccurrences(st.wordsToIgnore, QStringLiteral(" "), true) - 1);
    RunSummary summary;
    summary.wordsListed = t.includedCount();
    summary.wordsIgnored = t.excludedCount();
    summary.occurrences = t.listedOccurrences();
    summary.allOccurrences = st.totalOccurrences;
    summary.longestWord = t.longestWordLength();
    summary.complete = !st.listIncomplete;
    summary.wordListsApplied = !st.wordsToIgnore.isEmpty() || ctx.settings.IgnoreCommonWords;
    ctx.host.summaryReady(summary);
    return summary;
}
