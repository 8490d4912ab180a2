#pragma once

#include <QString>
#include <QStringView>

// A count in English words for the start of a sentence ("No", "Twenty one", "1,234").
QString NumberToWords(qint32 n);
// Occurrences of piece in text, counted without overlap.
qint32 CountOccurrences(const QString& text, const QString& piece, bool caseSensitive);
// The characters of text that occur in set, each occurrence counted.
qint32 CountCharsInSet(QStringView text, QStringView set);

// s without its leading and trailing spaces (the space character only: tabs and other blanks
// stay, as the program's trimming of words and typed texts has always done).
QStringView TrimSpaces(QStringView s);

// Text kept on one line of a file of ours: the backslash, tab, line feed and carriage return
// written as \\, \t, \n and \r.
QString EscapedOneLine(QStringView text);
// The text of EscapedOneLine back in out; false when a backslash starts none of those escapes.
bool UnescapeOneLine(QStringView text, QString& out);
