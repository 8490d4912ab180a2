#include "support/ansi.h"

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 control code.
constexpr char16_t kHighC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct AnsiTables {
    std::array<char16_t, 256> toUnicode{};
    AnsiTables()
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = (b >= 0x80 && b < 0xA0) ? kHighC1[b - 0x80] : char16_t(b);
    }
};

const AnsiTables& tables()
{
    static const AnsiTables t;
    return t;
}

int highCode(char16_t u)
{
    for (int i = 0; i < 32; ++i)
        if (kHighC1[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

QChar AnsiChar(unsigned char byte)
{
    return QChar(tables().toUnicode[byte]);
}

int AnsiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    return highCode(u);
}

bool HasAnsiForm(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        if (highCode(u) < 0)
            return false;
    }
    return true;
}

void DecodeAnsiInto(QByteArrayView bytes, QString& out)
{
    const auto& map = tables().toUnicode;
    out.resize(bytes.size());
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = map[s[i]];
}

QString DecodeAnsi(QByteArrayView bytes)
{
    QString out;
    DecodeAnsiInto(bytes, out);
    return out;
}

QByteArray EncodeAnsi(QStringView s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int code = AnsiCode(s[i]);
        d[i] = char(code < 0 ? '?' : code);
    }
    return out;
}

void DecodeUtf8LenientInto(QByteArrayView bytes, QString& out)
{
    const auto& map = tables().toUnicode;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Never more UTF-16 units than bytes.
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype w = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            d[w++] = b;
            ++i;
            continue;
        }
        // Length and smallest value of the sequence a lead byte announces.
        int len = 0;
        char32_t cp = 0;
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
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char c = s[i + k];
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            d[w++] = map[b];
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            d[w++] = QChar::highSurrogate(cp);
            d[w++] = QChar::lowSurrogate(cp);
        } else {
            d[w++] = char16_t(cp);
        }
        i += len;
    }
    out.truncate(w);
}

QString DecodeUtf8Lenient(QByteArrayView bytes)
{
    QString out;
    DecodeUtf8LenientInto(bytes, out);
    return out;
}
