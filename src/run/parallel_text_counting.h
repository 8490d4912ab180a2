#pragma once

#include "run/text_lines.h"

class CountingRun;
class QFile;

// No chunk is smaller than this unless the run's chunk size says so; a file that fits in one is
// read in one go.
inline constexpr qint64 kSmallestChunkBytes = qint64(256) << 10;

// Counts a text file read as it is stored (not transcoded on the way) in chunks side by side,
// when the run has more than one job and the file is big enough, into the run's table: the same
// table, counts and open region as reading it line by line gives. False (nothing done) when the
// file is to be read in one go. Read errors are thrown once what was read before them is counted.
bool CountTextInChunks(CountingRun& run, QFile& file, const TextLineRules& rules, qint64 barTotal);
