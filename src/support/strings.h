#pragma once

#include <QString>
#include <QStringView>

// A count in English words for the start of a sentence ("No", "Twenty one", "1,234").
QString NumberToWords(qint32 n);
// Occurrences of piece in text, counted without overlap.
qint32 CountOccurrences(const QString& text, const QString& piece, bool caseSensitive);
// The characters of text that occur in set, each occurrence counted.
qint32 CountCharsInSet(QStringView text, QStringView set);
