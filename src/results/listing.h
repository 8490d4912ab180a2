#pragma once

#include "results/run_error_report.h"
#include "support/run_host.h"
#include "support/stop_flag.h"

#include <QString>

#include <functional>

struct ExportOptions;
class ListingSink;
class Prompter;
struct Settings;
struct WordCount;

// What a listing works from and reports to.
struct ListingJob {
    // The file pass may rename the output file or turn it off for this listing.
    Settings& settings;
    const WordCount& count;
    RunHost& host;
    Prompter& prompter;
    // Set from another thread to stop the listing; the listing clears it once it stopped.
    StopFlag& stopRequested;
    // Lists only the first wordLimit words in the chosen order; 0 lists them all.
    qint32 wordLimit = 0;
    // When set, the output file holds this machine-readable list in place of a layout.
    const ExportOptions* exportOptions = nullptr;
    // The threads that may lay out the lines of a long listing side by side; the lines, the
    // batches and the stops are those of one thread.
    int threads = 1;
    // Set by the file pass: the output file is complete and closed.
    bool outputFileWritten = false;
    // Set by the file pass: writing the output file failed (and left any earlier file as it was).
    bool outputFileFailed = false;

    ErrorReportTarget errorReport() { return {host, prompter, settings, outputFileWritten}; }
};

// Lists the closed word table of the job's count: first into the output file when one is named and
// enabled, then into the output box. Reads only the table, so a change of order or format lists
// the same counts again without reading the input.
void ListWords(ListingJob& job);

// The listing in frequency order: header and word lines to the output file during the file pass,
// else to the output box in batches.
void ListWordsByFrequency(ListingJob& job);

// Lists the words in the order WordOrder chooses into sink; false when an error (already
// reported) ended it.
bool ListWordsInOrder(ListingJob& job, ListingSink& sink);

// Shows in the output box why nothing can be listed (the words of count under settings).
void ShowNoWordsMessage(ListingJob& job);
QString NoWordsMessage(const Settings& settings, const WordCount& count);

// The listing as the output box shows it after a complete display pass, without the box's size
// limit and without touching the output box or the output file.
QString ListingText(const Settings& settings, const WordCount& count, Prompter& prompter);
// The same text handed to write in pieces as it is made, its line ends lineEnd in place of the
// box's CR LF: what the command line prints, without holding the whole list. wordLimit > 0
// lists only that many words, the first in the chosen order. threads as ListingJob's.
void StreamListingText(const Settings& settings, const WordCount& count, Prompter& prompter,
                       QStringView lineEnd, const std::function<void(const QString&)>& write,
                       qint32 wordLimit = 0, int threads = 1);
