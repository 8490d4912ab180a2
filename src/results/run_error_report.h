#pragma once

#include "support/error_report.h"
#include "support/run_error.h"

struct Context;

// Reports an error that ended part of a run: the elapsed time stops and the user is told what
// failed, with what the output file of the listing has become.
void ReportRunError(const Context& ctx, qint32 number, const QString& description,
                    RunActivity activity);
void ReportRunError(const Context& ctx, const RunError& error, RunActivity activity);
