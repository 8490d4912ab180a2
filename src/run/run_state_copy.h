#pragma once

struct CountingState;

// A run on a worker thread counts in a copy of the window's counting state: the word lists and
// rules as they are when it starts, and an empty table. When it ends, the window takes what the
// run produced and keeps what the user may have changed meanwhile.
CountingState CopyStateForRun(CountingState& window);
void AdoptRunResults(CountingState& window, CountingState& run);
