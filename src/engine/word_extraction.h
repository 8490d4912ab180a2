#pragma once

#include "engine/legacy_context_adapters.h"

#include <QString>
#include <QStringView>

struct CountingState;
struct Settings;

// Lines before they are scanned, and the marker table of a text; the scanning itself is
// WordScanner's (engine/word_scanner.h).

// The non-letters that may occur in words in this run (AllowedExtraChars) into
// state.allowedExtraChars.
void BuildAllowedExtraChars(const Settings& settings, CountingState& state);
// kind: "C", "XML", "HTML", "PHP", or anything else for no markers.
void SetCommentMarkers(CountingState& state, const QString& kind);
// The "C" set of plain-text input files: the two comment pairs of the settings, or no comments
// at all when comment markers are not allowed.
void SetPlainTextCommentMarkers(const Settings& settings, CountingState& state);

bool IsWordChar(QChar c, bool allowDigits, QStringView extraChars);
// start is 1-based. Counts at most 65000 characters.
qint32 WordCharRunLength(QStringView s, qint32 start, QStringView extraChars);
QString CleanLine(const QString& s, bool keepTabs);
void CleanLineInPlace(QString& s, bool keepTabs);
QString ReplaceDoubleHyphens(const QString& s);
void ReplaceDoubleHyphensInPlace(QString& s);
// False when the line holds nothing that cleaning (a control character up to CR, a no-break
// space) or, with hyphens, the double-hyphen rule could change, as most lines do. Reads into the
// room after the line; true whenever in doubt.
bool MayNeedCleaning(const QString& s, bool hyphens);
