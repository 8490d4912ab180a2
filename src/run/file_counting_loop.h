#pragma once

class CountingRun;

// The reading phase of a run on an input file: checks the paths, settles the encoding with the
// user, turns a docx document into text, and feeds the file line by line to word extraction.
// True when the run goes on to close its table (also after a stop or a reported read error);
// false when it was refused or cancelled, which leaves the output box empty.
bool countFile(CountingRun& run);
