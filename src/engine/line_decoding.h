#pragma once

#include <QByteArrayView>
#include <QString>

// A line of a Windows-1252 ("ANSI") input file into out, lower-cased on the way when lowerCase:
// the same text as DecodeAnsiInto followed by LowerCaseExtInPlace, in one pass over the bytes.
// Reuses out's storage.
void DecodeAnsiLineInto(QByteArrayView bytes, QString& out, bool lowerCase);

// True when every byte is below 0x80. Such a line reads the same as UTF-8 and as Windows-1252,
// and the UTF-8 repair has nothing to do in it.
bool IsAsciiLine(QByteArrayView bytes);
