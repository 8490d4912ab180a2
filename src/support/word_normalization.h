#pragma once

#include <QString>
#include <QStringView>

// The word rules: case folding, plurals, contraction stems, vowels, repeated characters, Roman
// numerals, trimming and the accent-folded ordering key.

QString LowerCaseExt(QStringView s);
// Shares s itself when nothing changes (the common case on the hot path).
QString LowerCaseExt(const QString& s);
// In place, for whole lines on the hot path.
void LowerCaseExtInPlace(QString& s);
QString PluralToSingular(QStringView word, bool caseSignificant);
bool EndsWith(QStringView s, QStringView suffix, bool caseSensitive);
QString ReplaceEnding(QStringView s, QStringView oldSuffix, QStringView newSuffix,
                      bool caseSensitive);
bool IsAllUpperCase(QStringView s);
bool IsContractionStem(QStringView word);
bool HasNoVowel(QStringView word);
bool IsSingleRepeatedChar(QStringView word);
bool IsRomanNumeral(QStringView word);
QString TrimTrailingChars(QStringView s, QStringView set);
// start is 1-based.
void RemoveChars(QString& s, QStringView set, qint32 start);
QString SortKey(QStringView word);
QString ExpandLigatures(QStringView s);
QString FoldAccents(QStringView s);
