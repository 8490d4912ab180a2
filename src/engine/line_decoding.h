#pragma once

#include "support/ansi.h" // IsAsciiLine

#include <QByteArrayView>
#include <QString>

// A line of a Windows-1252 ("ANSI") input file into out, lower-cased on the way when lowerCase:
// the same text as DecodeAnsiInto followed by LowerCaseExtInPlace, in one pass over the bytes.
// Reuses out's storage.
void DecodeAnsiLineInto(QByteArrayView bytes, QString& out, bool lowerCase);
