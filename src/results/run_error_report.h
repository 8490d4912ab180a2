#pragma once

#include "support/error_report.h"
#include "support/run_error.h"

class Prompter;
class RunObserver;
struct Settings;

// Where an error of a run is reported, and what the report says of the output file: whether
// the listing's file was complete and closed when it happened.
struct ErrorReportTarget {
    RunObserver& observer;
    Prompter& prompter;
    const Settings& settings;
    bool outputFileWritten = false;
};

// Reports an error that ended part of a run: the elapsed time stops and the user is told what
// failed, with what the output file of the listing has become.
void ReportRunError(const ErrorReportTarget& target, qint32 number, const QString& description,
                    RunActivity activity);
void ReportRunError(const ErrorReportTarget& target, const RunError& error, RunActivity activity);
