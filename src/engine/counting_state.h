#pragma once

#include "engine/legacy_context_adapters.h"
#include "engine/word_acceptance.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "support/run_observer.h"

#include <array>
#include <atomic>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// A stop request that another thread may set; a copy takes its value.
class StopFlag : public std::atomic<bool> {
public:
    using std::atomic<bool>::operator=;
    StopFlag(bool value = false) : std::atomic<bool>(value) {}
    StopFlag(const StopFlag& other) : std::atomic<bool>(other.load()) {}
    StopFlag& operator=(const StopFlag& other)
    {
        store(other.load());
        return *this;
    }
};

// A scanner the adapters of legacy_context_adapters.h keep. The regions of the text it reads and
// the region open at the end of its last line are the scanner's own, set when a text starts; its
// rules are built again only when the settings, the state or extraChars changed since it was
// last set up.
struct LegacyScanner {
    WordScanner scanner;
    // The non-letters that words may hold, set when a run (or the reading of a word list)
    // starts.
    QString extraChars;
    std::array<quintptr, 32> inputs{};

    // A new text begins: its regions from now on, none of them open.
    void startText(const WordScanner::Regions& regions)
    {
        scanner.setRegions(regions);
        scanner.startText();
    }
};

// What the steps of a count still share: the window keeps one between counts, and a count on
// the worker thread runs in a copy of it (run/run_state_copy.h). What belongs to one step only
// lives with that step instead.
struct CountingState {
    // --- fixed at start-up ---
    int maxWordLength = 30;
    qint32 maxOutputBoxLength = 65000;
    QString edgeForbiddenChars = QStringLiteral("-'.:,()+");
    QString possibleExtraChars = QStringLiteral("'0123456789-_@:/.\\");

    // --- run flags ---
    RunState runState = RunState::Idle;
    // Read by the scanner at every word (through its flag, unless it reports stop points).
    StopFlag stopRequested{false};
    bool startUpCompleted = false;
    bool wordsCounted = false;
    bool listIncomplete = false;
    bool resultsShown = false;
    bool readingWords = false;
    bool hiddenWordsNoticeShown = false;
    int thresholdFrequency = 2;
    qint32 totalOccurrences = 0;

    // --- word table ---
    WordTable table;

    // --- word extraction (through the adapters of legacy_context_adapters.h) ---
    // The scanners the adapters keep: the counting run's, and the one that reads word lists.
    LegacyScanner countingScanner;
    LegacyScanner wordListScanner;

    // --- stop points ---
    // True: the scanner reports every word as a stop point to the host (tests stop a run at an
    // exact word so). False: it reads the stop flag itself, which is faster; runs use this.
    bool stopPointsWhileScanning = true;

    // --- words to ignore and common words ---
    QString wordsToIgnore;   // " a b c " form, lower case, sorted; "" when none
    QStringList commonWords; // ascending, lower case; index 0 is the first word
    int languageIndex = 0;   // 0 English
    QString neverAllowedChars = QStringLiteral("+;<>\""); // can never occur in a word
    QString commonWordsFile;                 // the common-words file chosen or loaded last
    bool commonWordsLoaded = false;          // commonWords was read from commonWordsFile
    WordsToIgnoreLookup wordsToIgnoreLookup; // addUnlessIgnored's fast form of wordsToIgnore

    // --- input files ---
    // The Macintosh line-end advice is shown once; InitializeVariables clears this.
    bool MacWarningShown = false;
    // The folder the program keeps as current: file dialogs open there.
    QString currentFolder;

    // --- listing ---
    bool outputFileWritten = false; // this listing's output file is complete and closed

    // --- clipboard ---
    QString clipboardText;
    qint32 maxClipboardLength = 100000;

    // --- counting run ---
    // The window was asked to close during a run: the run stops without asking whether to
    // list what it found, and the window closes when the run has ended.
    StopFlag closeRequested{false};
};
