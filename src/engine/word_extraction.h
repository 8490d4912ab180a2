#pragma once

#include <QString>
#include <QStringView>

struct Context;
struct CountingState;
struct Settings;

// Splits ctx.state.strLine into candidate words and hands them on (see the .cpp).
void ExtractWordsFromLine(const Context& ctx);
void BuildAllowedExtraChars(const Settings& settings, CountingState& state);
// kind: "C", "XML", "HTML", "PHP", or anything else for no markers.
void SetCommentMarkers(CountingState& state, const QString& kind);
bool IsWordChar(QChar c, bool allowDigits, QStringView extraChars);
qint32 WordCharRunLength(QStringView s, qint32 start, QStringView extraChars);
QString CleanLine(const QString& s, bool keepTabs);
QString ReplaceDoubleHyphens(const QString& s);
