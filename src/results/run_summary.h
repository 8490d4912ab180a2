#pragma once

#include "support/run_observer.h"

#include <QString>

struct Settings;
struct WordCount;

// The three counters shown beside the list, as the user reads them.
struct CounterTexts {
    QString words;   // "Number of words in this list: …"
    QString ignored; // "Number of words ignored: …" or, with word lists, "No. of words ignored …"
    QString occurrences; // empty when the list is incomplete or holds no occurrence
};

CounterTexts FormatCounters(const RunSummary& summary);

// The counters of a finished count: adds the words to ignore (" a b c " form) to the number of
// words left out (once per count) and reports the summary to observer.
RunSummary summarizeRun(WordCount& count, const Settings& settings, const QString& wordsToIgnore,
                        RunObserver& observer);

// n grouped by the system locale, right-aligned in a field of width characters (never cut).
QString CounterField(qint32 n, int width);
