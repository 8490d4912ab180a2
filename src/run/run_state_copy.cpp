#include "run/run_state_copy.h"

#include "engine/counting_state.h"

#include <utility>

CountingState CopyStateForRun(CountingState& window)
{
    CountingState run;
    // The table goes first: a copy of the last run's words would only be thrown away.
    WordTable table;
    std::swap(window.table, table);
    run = window;
    std::swap(window.table, table);
    run.runState = RunState::Idle;
    run.blnStop = false;
    run.blnCloseRequested = false;
    run.outputFile = nullptr;
    // The window's stop button sets the run's flag, which the scanner reads at every word.
    run.eventsWhileScanning = false;
    return run;
}

void AdoptRunResults(CountingState& window, CountingState& run)
{
    window.table = std::move(run.table);
    window.blnWordsGot = run.blnWordsGot;
    window.blnIncompleteList = run.blnIncompleteList;
    window.blnResultsDisplayed = run.blnResultsDisplayed;
    window.lngTotalNumOccurrences = run.lngTotalNumOccurrences;
    window.intThresholdFrequency = run.intThresholdFrequency;
    window.MacWarningShown = run.MacWarningShown;
    window.strCurrentFolder = run.strCurrentFolder;
    window.lngFilesize = run.lngFilesize;
    window.lngBytesRead = run.lngBytesRead;
    window.intTextFileType = run.intTextFileType;
    window.blnDocxInput = run.blnDocxInput;
    window.strClipboardContent = std::move(run.strClipboardContent);
    window.strAllowedExtraChars = run.strAllowedExtraChars;
    window.intMinWidth = run.intMinWidth;
    window.intRankWidth = run.intRankWidth;
    window.intFreqWidth = run.intFreqWidth;
    window.intWordWidth = run.intWordWidth;
    window.blnOutputFileWritten = run.blnOutputFileWritten;
    window.blnSuppressionOfWordDisplayShown = run.blnSuppressionOfWordDisplayShown;
    window.runState = RunState::Idle;
    window.blnStop = false;
}
