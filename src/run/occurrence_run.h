#pragma once

#include <QString>

class CountingRun;
class OccurrenceListener;

// Reads the run's source again as a count reads it (the same inputs, encodings, markup and
// documents, the same word rules and lists) and reports every word it counts to listener, with
// its input, line and place in the line, in the order of the text: the occurrences of a word it
// reports are as many as its frequency in the count. For the clipboard source it reads
// clipboardText, the text the count read. Progress and stop work as in a count (the run's host
// and stop flag); the table the run fills is a by-product. True when the whole source was read;
// false when it was refused (the run's prompter was told why) or stopped.
bool streamOccurrences(CountingRun& run, OccurrenceListener& listener,
                       const QString& clipboardText = QString());
