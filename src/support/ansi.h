#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

// The Windows-1252 code page ("ANSI") and the lenient UTF-8 reading of input files.
// The five bytes that Windows-1252 leaves undefined map to U+0081, U+008D, U+008F, U+0090 and
// U+009D, so every byte has a character and decoding never fails.

// The character of a Windows-1252 byte.
QChar AnsiChar(unsigned char byte);
// The Windows-1252 byte of a character, or -1 when it has none.
int AnsiCode(QChar c);
// Whether every character of s has a Windows-1252 byte.
bool HasAnsiForm(QStringView s);

QString DecodeAnsi(QByteArrayView bytes);
// Replaces out's text; reuses out's storage.
void DecodeAnsiInto(QByteArrayView bytes, QString& out);
// Characters without a Windows-1252 byte become "?"; check HasAnsiForm first where that matters.
QByteArray EncodeAnsi(QStringView s);

// UTF-8 where every byte that is not part of a valid sequence (stray continuation bytes,
// truncated or overlong sequences, surrogates, values above U+10FFFF) is taken as its
// Windows-1252 character.
QString DecodeUtf8Lenient(QByteArrayView bytes);
void DecodeUtf8LenientInto(QByteArrayView bytes, QString& out);
