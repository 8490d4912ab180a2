#pragma once

#include <QString>
#include <QStringView>

struct Context;
struct CountingState;
struct Settings;

// Word extraction: splits ctx.state.strLine into candidate words, skipping the regions of the
// marker table, and hands every candidate that passes the word rules to GetWords2 (or, while a
// common-words file is read, to AddWordToList). The caller appends one space to the line, which
// is never examined, and lower-cases the line unless case is significant.
void ExtractWordsFromLine(const Context& ctx);
// Reads the run of word characters at ctx.state.lngLP, moves lngLP past it and returns the
// trimmed and normalized candidate, or "" when the candidate is dropped.
QString GetCandidateWord(const Context& ctx);

// The non-letters that may occur in words in this run: "-", "'" and U+2018, the digits, as the
// settings allow.
void BuildAllowedExtraChars(const Settings& settings, CountingState& state);
// kind: "C", "XML", "HTML", "PHP", or anything else for no markers.
void SetCommentMarkers(CountingState& state, const QString& kind);
// The "C" set of plain-text input files: the two comment pairs of the settings, or no comments
// at all when comment markers are not allowed.
void SetPlainTextCommentMarkers(const Settings& settings, CountingState& state);

// The marker pair whose start marker begins at ctx.state.lngLP (letter case ignored), the CDATA
// code, or -1.
int FindCommentStart(const CountingState& state);
// Moves state.lngLP past the end of the region state.intWithinComment (or to the end of the
// line when the region goes on). regionStartsHere: lngLP stands at the region's start marker,
// rather than at the start of a later line of a region that is still open.
void SkipComment(CountingState& state, bool regionStartsHere);

bool IsWordChar(QChar c, bool allowDigits, QStringView extraChars);
// start is 1-based. Counts at most 65000 characters.
qint32 WordCharRunLength(QStringView s, qint32 start, QStringView extraChars);
QString CleanLine(const QString& s, bool keepTabs);
void CleanLineInPlace(QString& s, bool keepTabs);
QString ReplaceDoubleHyphens(const QString& s);
void ReplaceDoubleHyphensInPlace(QString& s);
