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

class OutputFileWriter;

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
    int intMaxPermittedWordLength = 30;
    qint32 lngMaxTextBoxLength = 65000;
    QString strProhibitedInitialOrFinalChars = QStringLiteral("-'.:,()+");
    QString strAllPossibleExtraChars = QStringLiteral("'0123456789-_@:/.\\");

    // --- run flags ---
    RunState runState = RunState::Idle;
    // Read by the scanner at every word (through its flag, while no events run).
    StopFlag blnStop{false};
    bool blnStartUpCompleted = false;
    bool blnWordsGot = false;
    bool blnIncompleteList = false;
    bool blnResultsDisplayed = false;
    bool blnReadingWords = false;
    bool blnSuppressionOfWordDisplayShown = false;
    int intThresholdFrequency = 2;
    qint32 lngTotalNumOccurrences = 0;

    // --- word table ---
    WordTable table;

    // --- word extraction (through the adapters of legacy_context_adapters.h) ---
    QString strLine;           // the line ExtractWordsFromLine scans
    qint32 lngLP = 1;          // GetCandidateWord's and the marker functions' position
    int intWithinComment = -1; // the region open at the end of the last line
    int intNumCommentMarkers = 0;
    bool blnCharacterEntitiesPossible = false;
    QString strAllowedExtraChars;
    QString strStartMarkers[10];
    QString strEndMarkers[10];
    // The scanners the adapters keep: the counting run's, and the one that reads word lists.
    LegacyScanner countingScanner;
    LegacyScanner wordListScanner;

    // --- event pump (ProcessPendingEvents) ---
    int intEventPumpIntervalMs = 10; // 0: every call lets events run
    int intEventPumpCountdown = 0;
    // False where nothing handles events (the command line): a scan then runs without them.
    bool eventsWhileScanning = true;
    QElapsedTimer eventPumpTimer;

    // --- words to ignore and common words ---
    QString strWordsToIgnore;    // " a b c " form, lower case, sorted; "" when none
    QStringList strCommonWords;  // ascending, lower case; index 0 is the first word
    int intLanguageSelected = 0; // 0 English
    QString strNeverAllowedChars = QStringLiteral("+;<>\""); // can never occur in a word
    QString strCommonWordsFile;              // the common-words file chosen or loaded last
    bool blnCommonWordsLoaded = false;       // strCommonWords was read from strCommonWordsFile
    WordsToIgnoreLookup wordsToIgnoreLookup; // GetWords2's fast form of strWordsToIgnore

    // --- settings window and settings files ---
    QString strUserSettingsFile;        // the user settings file kvt.usr
    bool blnSettingByCode = false;      // the settings window sets its own boxes: no handling
    bool blnClearingCheckboxes = false; // "Clear checkboxes" runs: no character check

    // --- file counting loop ---
    qint64 lngFilesize = 0;
    qint64 lngBytesRead = 0;
    int intTextFileType = 0;
    bool blnDocxInput = false;

    // --- input files ---
    // The Macintosh line-end advice is shown once; InitializeVariables clears this.
    bool MacWarningShown = false;
    // The folder the program keeps as current: file dialogs open there.
    QString strCurrentFolder;

    // --- listing ---
    int intMinWidth = 6;
    int intRankWidth = 6;
    int intFreqWidth = 6;
    int intWordWidth = 6;
    bool blnOutputToFile = false;           // the file pass of a listing is running
    bool blnOutputFileWritten = false;      // this listing's output file is complete and closed
    OutputFileWriter* outputFile = nullptr; // the open output file during the file pass

    // --- clipboard ---
    QString strClipboardContent;
    qint32 lngMaxClipboardLength = 100000;

    // --- counting run, elapsed time and progress ---
    bool blnElapsedTimeRunning = false;
    qint32 lngSecondsElapsed = 0;
    int intProgressBarWidth = 37;
    // The window was asked to close during a run: the run stops without asking whether to
    // list what it found, and the window closes when the run has ended.
    StopFlag blnCloseRequested{false};
};
