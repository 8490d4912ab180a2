#pragma once

#include "run/input_preparation.h"

class CountingRun;

// Whether the run's several inputs are counted side by side: it has more than one job and
// counts words alone (no stop point at every word, no reading that reports every occurrence).
bool SharesInputs(CountingRun& run);

// Counts the run's several inputs into its table (started before) as countInputInTurn does one
// after another, with the same table, messages and their order; text files are checked and
// counted by worker threads side by side. The run's numbers of inputs counted and skipped go up.
void CountInputsSideBySide(CountingRun& run, EncodingOnEntry onEntry);
