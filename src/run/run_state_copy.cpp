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
    run.stopRequested = false;
    run.closeRequested = false;
    // The window's stop button sets the run's flag, which the scanner reads at every word.
    run.stopPointsWhileScanning = false;
    return run;
}

void AdoptRunResults(CountingState& window, CountingState& run)
{
    window.table = std::move(run.table);
    window.wordsCounted = run.wordsCounted;
    window.listIncomplete = run.listIncomplete;
    window.resultsShown = run.resultsShown;
    window.totalOccurrences = run.totalOccurrences;
    window.thresholdFrequency = run.thresholdFrequency;
    window.MacWarningShown = run.MacWarningShown;
    window.currentFolder = run.currentFolder;
    window.clipboardText = std::move(run.clipboardText);
    window.outputFileWritten = run.outputFileWritten;
    window.hiddenWordsNoticeShown = run.hiddenWordsNoticeShown;
    window.runState = RunState::Idle;
    window.stopRequested = false;
}
