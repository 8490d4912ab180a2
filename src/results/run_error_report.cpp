/*
 * Reports a run's error by first stopping the elapsed-time clock and then asking the prompter a
 * message built from the error, the activity and the output-file settings.
 */
#include "results/run_error_report.h"

#include "settings/settings.h"
#include "support/prompter.h"
#include "support/run_observer.h"

void ReportRunError(const ErrorReportTarget& target, qint32 number, const QString& description,
                    RunActivity activity)
{
    target.observer.elapsedTimeStopped();
    target.prompter.ask(
        ErrorReportMessage(number, description, activity, target.settings.OutputFile,
                           target.settings.DisableOutputToFile, target.outputFileWritten));
}

void ReportRunError(const ErrorReportTarget& target, const RunError& error, RunActivity activity)
{
    ReportRunError(target, error.number, error.description, activity);
}
