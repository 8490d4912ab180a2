#pragma once

#include "engine/live_words_text.h"
#include "engine/phrase_counter.h"
#include "engine/word_count.h"
#include "engine/word_lists.h"
#include "engine/word_scanner.h"
#include "results/run_error_report.h"
#include "settings/settings.h"
#include "support/prompter.h"
#include "support/run_host.h"
#include "support/stop_flag.h"

// What the window keeps from one count to the next that a count reads and may change.
struct CountingSession {
    // Where file dialogs open: the folder of the input file checked last.
    QString currentFolder;
    // The advice about Macintosh line ends is given once.
    bool macAdviceShown = false;
};

// One count, from the checks of its settings to its listing. It owns what it produces (the
// counted words, its scanner, its state and stop request); the settings are its own copy,
// which it may change as it decides (the encoding, the output file) and reports through its
// host. The window and the command line each make one per count; the tests too.
class CountingRun {
public:
    CountingRun(Settings& settings, const WordLists& lists, CountingSession& session, RunHost& host,
                Prompter& prompter)
        : settings(settings), lists(lists), session(session), host(host), prompter(prompter)
    {
    }
    CountingRun(const CountingRun&) = delete;
    CountingRun& operator=(const CountingRun&) = delete;

    Settings& settings;
    const WordLists& lists;
    CountingSession& session;
    RunHost& host;
    Prompter& prompter;

    // The inputs when a run counts several into one list: files, or "-" for standard input,
    // folders already expanded to their files. Empty: the settings' input file alone.
    QStringList inputs;

    // --- what the run produces ---
    WordCount count;
    // Of inputs: those counted, and those skipped (refused or unreadable, the user told why).
    qint32 inputsCounted = 0;
    qint32 inputsSkipped = 0;
    // The table was started anew: the words counted before this run are gone.
    bool tableReplaced = false;
    // The table holds every word of the input, closed and listed.
    bool wordsCounted = false;
    bool resultsShown = false;
    bool outputFileWritten = false;
    // The counters of the closed table.
    RunSummary summary;
    // The clipboard's text the run read, when that was its source.
    QString clipboardText;

    // --- while it runs ---
    RunState state = RunState::Idle;
    // Read by the scanner at every word; the window's stop button sets it from its thread.
    StopFlag stopRequested{false};
    // The window is closing: a stopped run lists nothing and asks nothing.
    StopFlag closeRequested{false};
    // True: every word is a stop point reported to the host (tests stop at an exact word so).
    // False: the scanner reads the stop flag itself, which is faster.
    bool stopPointsWhileScanning = false;
    // A line of an input file longer than this (in bytes) is counted in pieces, so that no more
    // of it is held at once; the counts are the same.
    qsizetype longLineBytes = qsizetype(1) << 20;
    // Worker threads that count a big text file in chunks side by side (1: the run's own thread
    // reads it line by line); the result is the same. A file is cut into chunks of at most
    // chunkBytes, smaller where that keeps every job busy, none smaller than 256 KB unless
    // chunkBytes is (tests make it small so that every kind of chunk boundary occurs).
    int jobs = 1;
    qint64 chunkBytes = qint64(8) << 20;
    // The encoding of an eight-bit text was chosen before the run (the command line's
    // --encoding ansi or utf8, in the UTF-8 box): a valid UTF-8 head does not overrule it, and
    // a chosen UTF-8 is not questioned.
    bool encodingChosen = false;
    LiveWordsText liveWords{RunHost::kBoxCapacity};
    // With phrases counted, the distinct phrases kept at most (new ones past it are left out).
    qint32 maxPhrases = PhraseCounter::kDefaultMaxPhrases;
    // Where the line being counted comes from, for a reading that reports each word where it
    // stands (streamOccurrences): the input, the line's number in it (from 1), and whether each
    // line is a paragraph of its own (a document's).
    struct LinePlace {
        QString input;
        qint64 line = 0;
        bool paragraphs = false;
    } place;

    // Enters state and tells the host.
    void enter(RunState next);
    // A text begins: startTable, then startInput.
    void startText(const WordScanner::Regions& regions);
    // An empty table, and the word rules of the settings and lists as they are now.
    void startTable();
    // An input begins, to be added to the table: the regions the scanner skips in it.
    void startInput(const WordScanner::Regions& regions);
    // The input is read: its words count it among the files that hold them.
    void endInput()
    {
        count.table.endInput();
        ++count.inputCount;
    }
    // Counts the words of line (lower-cased unless case is significant, one space appended; or
    // a piece of a longer line that goes on, see WordScanner::scanLine).
    void countLine(QString& line, bool lineGoesOn = false);
    // Counts a whole line of bytes as read when it is plain ASCII text (see
    // WordScanner::scanAsciiLine); false (nothing done) when it must be decoded for countLine.
    bool countAsciiLine(QByteArrayView bytes, bool lowerCase);
    // The closing passes: sorted, marked, tallied and linked by frequency, with a word for the
    // user between them.
    void closeTable();

    WordScanner& scanner() { return m_scanner; }
    // Where the run's errors are reported, and what they say of its output file.
    ErrorReportTarget errorReport() { return {host, prompter, settings, outputFileWritten}; }

private:
    WordScanner m_scanner;
};

// The checks of the settings the count button makes before a run: the output folder exists, and
// the encoding agrees with the character rules. False when the user was told why not.
bool CheckBeforeCounting(const Settings& settings, Prompter& prompter);

// Reads the chosen source into the run's table and closes it, after checking the words to ignore;
// the counters go to the host. False when there is nothing to list (the input was refused, the
// user cancelled or stopped without listing, or an error was reported); the run is then at rest.
bool countWords(CountingRun& run);

// A whole count as the count button starts it: the checks, the reading of the chosen source, the
// handling of a stop, the closing passes, the counters and the listing into the output file and
// the box. Errors are reported; the run ends at rest in every case.
void runCount(CountingRun& run);

// Asks whether to stop the run in progress: true unless the user answered No.
bool ConfirmStop(Prompter& prompter);
