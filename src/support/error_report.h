#pragma once

#include "support/prompter.h"
#include "support/run_error.h"

#include <QString>

// The report of a listing that did not fit into the output box.
constexpr qint32 OutputBoxFullError = -6;

// What the program was doing when an error stopped it; the report names it.
enum class RunActivity {
    Counting,
    ReadingInputFile,
    ReadingClipboard,
    WritingOutputFile,
    Listing,
    ListingAlphabetically,
    ListingByFrequency,
};

// "counting the words", "listing the words by frequency", …
QString RunActivityText(RunActivity activity);

// The message that reports an error: a listing that did not fit into the output box (number
// OutputBoxFullError), or any other run-time error with its number, description and what the
// program was doing. outputFile, outputDisabled and outputFileWritten describe the output file of
// the current listing.
Message ErrorReportMessage(qint32 number, const QString& description, RunActivity activity,
                           const QString& outputFile, bool outputDisabled, bool outputFileWritten);

// What the output box shows after error 70: the output file is held by another program (or may
// not be written at all).
QString OutputFileInUseAdvice(const QString& description);
