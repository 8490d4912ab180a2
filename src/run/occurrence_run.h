#pragma once

#include <QString>

#include <memory>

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

class OccurrenceSink;

// What streamOccurrences does, for a count that reads its source itself (with its own errors,
// stop and states): while it lives, the run's scanner reports every word it counts to listener
// in the same way. A clipboard text is read as takeClipboardText gives it back.
class OccurrenceReporting {
public:
    OccurrenceReporting(CountingRun& run, OccurrenceListener& listener);
    ~OccurrenceReporting();
    OccurrenceReporting(const OccurrenceReporting&) = delete;
    OccurrenceReporting& operator=(const OccurrenceReporting&) = delete;

    // The clipboard's text as the reading takes it (CR LF as LF), so that its lines are known.
    QString takeClipboardText(QString text);

private:
    CountingRun& m_run;
    std::unique_ptr<OccurrenceSink> m_tracker;
};
