/*
 * Turns a finished count into the RunSummary counters and their display texts: summarizeRun reads
 * the word table and reports to the observer, and FormatCounters lays the counters out in one
 * shared width.
 */
#include "results/run_summary.h"

#include "engine/word_count.h"
#include "support/run_error.h"
#include "support/strings.h"

#include <QLocale>

QString CounterField(qint32 n, int width)
{
    return QLocale::system().toString(n).rightJustified(width, u' ');
}

CounterTexts FormatCounters(const RunSummary& s)
{
    // The width is the length of all occurrences in the system locale plus one, e.g. 12345 shown
    // as "12,345" gives 7, so smaller counters line up on the right.
    const int w = int(QLocale::system().toString(s.allOccurrences).size()) + 1;
    CounterTexts texts;
    texts.words = QStringLiteral("Number of words in this list:") + CounterField(s.wordsListed, w);
    texts.ignored =
        (s.wordListsApplied ? QStringLiteral("No. of words ignored (other than common words):")
                            : QStringLiteral("Number of words ignored:")) +
        CounterField(s.wordsIgnored, w);
    // The occurrences text stays empty for an incomplete count or one with no listed occurrence.
    if (s.complete && s.occurrences >= 1)
        texts.occurrences = QStringLiteral("Number of instances of words in this list:") +
                            CounterField(s.occurrences, w);
    return texts;
}

RunSummary summarizeRun(WordCount& count, const Settings& settings, const QString& wordsToIgnore,
                        RunObserver& observer)
{
    WordTable& t = count.table;
    if (!wordsToIgnore.isEmpty())
        t.addExcluded(CountOccurrences(wordsToIgnore, QStringLiteral(" "), true) - 1);
    RunSummary summary;
    summary.wordsListed = t.includedCount();
    summary.wordsIgnored = t.excludedCount();
    summary.occurrences = t.listedOccurrences();
    summary.allOccurrences = count.totalOccurrences;
    summary.longestWord = t.longestWordLength();
    summary.complete = !count.incomplete;
    summary.wordListsApplied = !wordsToIgnore.isEmpty() || settings.IgnoreCommonWords;
    observer.summaryReady(summary);
    return summary;
}
