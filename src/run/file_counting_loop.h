#pragma once

#include "support/prompter.h"

class CountingRun;

// Inputs larger than this together make a run without an output file ask first.
inline constexpr qint64 kLargeInputBytes = 204800;
// That question.
Message LargeInputMessage();

// The reading phase of a run on an input file: checks the paths, settles the encoding with the
// user, turns a docx document into text, and feeds the file line by line to word extraction.
// True when the run goes on to close its table (also after a stop or a reported read error);
// false when it was refused or cancelled, which leaves the output box empty.
bool countFile(CountingRun& run);

// The same for the run's several inputs (files, or "-" for standard input), counted into one
// table: each is checked, settles its encoding and is read with its own markup rules; one that
// is refused or cannot be read is reported and skipped. The question of a large input is asked
// once, of them all. False when no input could be counted, or the run was refused or ended.
bool countInputs(CountingRun& run);
