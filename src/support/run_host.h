#pragma once

#include "support/run_observer.h"

#include <QString>

// Whoever runs a count, as the count sees it: it takes the count's reports, shows the count's
// text in a box the count can read back, says whether words are shown as they are found, and may
// let its own pending work run at the count's stopping points (a window counting on its own
// thread would freeze otherwise; on a worker thread and on the command line nothing runs there).
class RunHost : public RunObserver {
public:
    // The run's text is the box.
    void textReplaced(const QString& text) override { setOutputText(text); }
    void textAppended(const QString& text) override { appendOutput(text); }
    void textScrolled(bool toStart) override { setOutputCaret(toStart ? 0 : outputLength()); }

    // --- the box ---
    virtual QString outputText() const = 0;
    virtual qsizetype outputLength() const = 0;
    // Replaces the whole text.
    virtual void setOutputText(const QString& text) = 0;
    // Appends and puts the caret at the end.
    virtual void appendOutput(const QString& text) = 0;
    virtual void repaintOutput() {}
    // Puts the caret at a position (0 shows the top of the text).
    virtual void setOutputCaret(qsizetype position) { (void)position; }

    // Whether words are kept from the box while they are found; the run turns it on when the box
    // is full and puts it back afterwards.
    virtual bool suppressWords() const = 0;
    virtual void setSuppressWords(bool suppress) = 0;

    // Lets the owner's pending work run.
    virtual void processEvents() {}

    // The text on the clipboard when the count started.
    virtual QString clipboardText() const { return {}; }
    // Seconds since the count started.
    virtual qint32 secondsElapsed() const { return 0; }
};
