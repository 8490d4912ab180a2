#pragma once

#include "engine/candidate_cache.h"
#include "engine/word_acceptance.h"
#include "engine/word_char_classes.h"
#include "engine/word_run_masks.h"
#include "engine/word_table.h"
#include "support/run_observer.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class OutputFileWriter;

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
    bool blnStop = false;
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

    // --- word extraction ---
    QString strLine;
    qint32 lngLP = 1;
    int intWithinComment = -1;
    int intNumCommentMarkers = 0;
    bool blnCommentsPossible = false;
    bool blnCharacterEntitiesPossible = false;
    QString strAllowedExtraChars;
    QString strStartMarkers[10];
    QString strEndMarkers[10];
    WordCharClasses charClasses;     // tables of strAllowedExtraChars, rebuilt when it changes
    CandidateCache candidateCache;   // what became of each distinct run (word_extraction.cpp)
    quint64 candidateCacheStamp = 0; // what the cache's outcomes were found under
    WordRunMasks wordRunMasks;       // the scan's masks of the current line, kept for their storage

    // --- event pump (ProcessPendingEvents) ---
    int intEventPumpIntervalMs = 10; // 0: every call lets events run
    int intEventPumpCountdown = 0;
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
    bool blnCloseRequested = false;
};
