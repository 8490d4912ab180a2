#pragma once

#include "input/markup.h"

#include <QString>

struct CountingState;
struct Settings;

// Puts a marker table where the scanner reads it. The first two pairs are always written
// (emptied when the table has fewer), so no pair of an earlier table can open a region.
void UseCommentMarkers(CountingState& state, const CommentMarkers& markers);

// The marker table and the entity flag of an input file, from its lower-case extension (see
// MarkupForExtension).
void SetMarkupKindFromExtension(const Settings& settings, CountingState& state,
                                const QString& extension);
