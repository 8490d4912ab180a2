#pragma once

#include <QString>

struct Context;

// The first check of an input file: it exists and is not empty. Shows the file's size in
// lblFilesize and makes its folder the current one (where the next file dialog opens).
// Reports a refusal itself (only after start-up for a missing file).
bool InputFileOK(const Context& ctx, const QString& strFilespec);
