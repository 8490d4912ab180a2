#include "results/run_error_report.h"

#include "engine/context.h"

void ReportRunError(const Context& ctx, qint32 number, const QString& description,
                    RunActivity activity)
{
    ctx.host.elapsedTimeStopped();
    ctx.prompter.ask(ErrorReportMessage(number, description, activity, ctx.settings.OutputFile,
                                        ctx.settings.DisableOutputToFile,
                                        ctx.state.outputFileWritten));
}

void ReportRunError(const Context& ctx, const RunError& error, RunActivity activity)
{
    ReportRunError(ctx, error.number, error.description, activity);
}
