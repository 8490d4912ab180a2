#pragma once

#include "support/run_observer.h"

#include <QString>

// Whoever runs a count, as the count sees it: it takes the count's reports, shows the count's
// text in a box the count can read back and says whether words are shown as they are found.
class RunHost : public RunObserver {
public:
    // The most characters the box holds: a listing that would pass it ends with an error, and
    // words found stop being shown before it.
    static constexpr qint32 kBoxCapacity = 65000;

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

    // The count is at a point where a stop asked for takes effect (after a line, a listed line,
    // or a word when the scanner reports words). Nothing has to happen here; a test asks for a
    // stop at an exact point so.
    virtual void stopPoint() {}

    // The text on the clipboard when the count started.
    virtual QString clipboardText() const { return {}; }
    // Seconds since the count started.
    virtual qint32 secondsElapsed() const { return 0; }
};
