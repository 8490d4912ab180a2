#pragma once

#include <QString>

struct Context;

// Shows the counters of a finished run beside the list (lblNumberOfWords, lblNumWordsExcluded,
// lblNumOccurrences), adds the words-to-ignore list to the number of words left out, and ends the
// elapsed-time display. Called once per run.
void DisplayNumWords(const Context& ctx);

// n grouped by the system locale, right-aligned in a field of width characters (never cut).
QString CounterField(qint32 n, int width);
