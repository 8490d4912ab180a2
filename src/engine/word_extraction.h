#pragma once

#include <QString>
#include <QStringView>

// Lines before they are scanned; the scanning itself is WordScanner's (engine/word_scanner.h),
// the regions of a text are comment_markers.h's.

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
