#pragma once

#include <QString>

// How a counting run reports what it does, in its own words: its state, its progress, the text
// it shows (the window's result box), the sizes of its input, the counters at the end and the
// settings it decided on. Every call is a report; nothing is asked back (questions go through the
// Prompter). The window, the command line and the tests each implement it.

enum class RunState {
    Idle,      // no run: the count button counts
    Preparing, // the settings and the input are checked; questions may be asked
    Reading,   // the input is read; the count button stops
    Closing,   // the table is sorted, marked, tallied and linked
    Listing,   // the words are written to the output file and the box
    Stopping,  // a stop was asked for and is being handled
};

// What a running count has done so far; the window draws its progress bar and counters from it.
struct RunProgress {
    qint64 bytesRead = 0;     // of the text being read, line ends included
    qint64 totalBytes = 0;    // the size of that text; 0 when there is no bar to draw
    qint32 distinctWords = 0; // words in the table so far
};

// The counters a finished run shows.
struct RunSummary {
    qint32 wordsListed = 0;
    qint32 wordsIgnored = 0;       // left out by a rule, the listed words to ignore among them
    qint32 occurrences = 0;        // occurrences of the listed words
    qint32 allOccurrences = 0;     // occurrences of every word counted (sets the counters' width)
    int longestWord = 0;           // characters of the longest listed word
    bool complete = true;          // false when a stop left part of the input unread
    bool wordListsApplied = false; // common words or words to ignore were left out
};

// Which size the run measured.
enum class InputSizeKind {
    File,         // the input file
    DocumentText, // the text of a Word document
    Clipboard,    // the text on the clipboard
};

// A setting the run decided on or changed while it went on.
enum class RunSetting {
    Utf8,               // the file turned out to be (or not to be) UTF-8
    Only7bitAscii,      // unticked when a file is read as UTF-8
    OutputFile,         // chosen or renamed during the run
    OutputFileDisabled, // no output file for this run
    InputFile,          // trimmed
    Source,             // back to the file when the clipboard held no usable text
};

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // --- the run's text ---
    virtual void textReplaced(const QString& text) { (void)text; }
    virtual void textAppended(const QString& text) { (void)text; }
    // The run is done writing its text: show its start (true) or its end (false).
    virtual void textScrolled(bool toStart) { (void)toStart; }

    // --- state and progress ---
    virtual void stateChanged(RunState state) { (void)state; }
    virtual void progress(const RunProgress& progress) { (void)progress; }
    // The elapsed-time count stops for a while (a question about the input) and goes on.
    virtual void elapsedTimePaused(bool paused) { (void)paused; }
    // The elapsed-time count ends early (the run failed).
    virtual void elapsedTimeStopped() {}
    // The table holds this many distinct words; told every ten new words while reading.
    virtual void distinctWordsFound(qint32 count) { (void)count; }
    // The listing wrote line n of the box (n >= 1), or is not writing (0).
    virtual void listingLine(qint32 n) { (void)n; }

    // --- what the run measured and decided ---
    // Counters of an earlier run no longer apply.
    virtual void countersHidden() {}
    virtual void summaryReady(const RunSummary& summary) { (void)summary; }
    // A size to show beside the input; an empty text clears it.
    virtual void inputSizeShown(InputSizeKind kind, const QString& text)
    {
        (void)kind;
        (void)text;
    }
    virtual void settingChanged(RunSetting setting) { (void)setting; }
    // The word rules cannot be used as they stand; the user should look at the settings.
    virtual void settingsNeedAttention() {}
    // Words were shown as found until the box could take no more; the run stopped showing them.
    virtual void wordsAsFoundStopped() {}
};
