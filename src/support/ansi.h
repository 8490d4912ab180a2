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
// True when every byte is below 0x80. Such a line reads the same as UTF-8 and as Windows-1252,
// and the UTF-8 repair has nothing to do in it.
bool IsAsciiLine(QByteArrayView bytes);

// The length of the valid UTF-8 sequence at p[i] (of p[0..n)) and its code point in cp; 0 when
// the byte there starts none (a lone byte, a sequence cut short, overlong, a surrogate or past
// U+10FFFF), so that the lenient decoders take it as a byte of their fallback.
inline int Utf8SequenceAt(const unsigned char* p, qsizetype i, qsizetype n, char32_t& cp)
{
    const unsigned char b = p[i];
    int len = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
        minimum = 0x10000;
    }
    if (len == 0 || i + len > n)
        return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char c = p[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void DecodeUtf8LenientInto(QByteArrayView bytes, QString& out);
