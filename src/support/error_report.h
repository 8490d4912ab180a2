#pragma once

#include "support/prompter.h"
#include "support/run_error.h"

#include <QString>

struct Context;

// The report of a listing that did not fit into the output box.
constexpr qint32 OutputBoxFullError = -6;

// The message that reports an error: a listing that did not fit into the output box (number
// OutputBoxFullError), or any other run-time error with its number, description and the place
// that caught it. outputFile, outputDisabled and outputFileWritten describe the output file of the
// current listing.
Message ErrorReportMessage(qint32 lngErrNumber, const QString& strErrDescription,
                           const QString& strCalledFrom, const QString& outputFile,
                           bool outputDisabled, bool outputFileWritten);

// Stops the elapsed-time display and shows the report through ctx.prompter.
void DisplayErrorMessageKVT(const Context& ctx, qint32 lngErrNumber,
                            const QString& strErrDescription = QString(),
                            const QString& strCalledFrom = QString());
void DisplayErrorMessageKVT(const Context& ctx, const RunError& error,
                            const QString& strCalledFrom);

// What the output box shows after error 70: the output file is held by another program (or may
// not be written at all).
QString OutputFileInUseAdvice(const QString& description);
