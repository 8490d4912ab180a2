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

// A scanner the adapters of legacy_context_adapters.h keep, with what it was last set up from
// (its rules and regions are built again only when the settings or the state changed).
struct LegacyScanner {
    WordScanner scanner;
    std::array<quintptr, 64> inputs{};
};

// The state of counting that the main window owns and every step of a run reads and writes.
// Names follow the program's vocabulary. Add fields in the section of the step that owns them.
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
    QString scanLine;           // the line ExtractWordsFromLine scans
    qint32 scanPos = 1;         // GetCandidateWord's and the marker functions' position
    int openCommentRegion = -1; // the region open at the end of the last line
    int commentMarkerCount = 0;
    bool characterEntitiesPossible = false;
    QString allowedExtraChars;
    QString startMarkers[10];
    QString endMarkers[10];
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

    // --- settings window and settings files ---
    QString userSettingsFile;        // the user settings file kvt.usr
    bool settingByCode = false;      // the settings window sets its own boxes: no handling
    bool clearingCheckboxes = false; // "Clear checkboxes" runs: no character check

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
