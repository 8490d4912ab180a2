#pragma once

#include "support/run_observer.h"

#include <QString>

struct Context;

// The three counters shown beside the list, as the user reads them.
struct CounterTexts {
    QString words;   // "Number of words in this list: …"
    QString ignored; // "Number of words ignored: …" or, with word lists, "No. of words ignored …"
    QString occurrences; // empty when the list is incomplete or holds no occurrence
};

CounterTexts FormatCounters(const RunSummary& summary);

// The counters of a finished run: adds the words-to-ignore list to the number of words left out
// (once per run) and reports the summary to the run's observer.
RunSummary summarizeRun(const Context& ctx);

// n grouped by the system locale, right-aligned in a field of width characters (never cut).
QString CounterField(qint32 n, int width);
