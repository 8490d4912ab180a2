/*
 * Converts between bytes and UTF-16 text under Windows-1252. A table built on first use maps every
 * byte to a character. The reverse direction returns ASCII and 0xA0..0xFF unchanged and searches
 * the 32-entry high table for anything else. The lenient UTF-8 decoder asks Utf8SequenceAt about
 * each non-ASCII byte. When no valid sequence starts there, it falls back to the same byte table,
 * so no input is rejected.
 */
#include "support/ansi.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their C1 control code.
constexpr char16_t kHighC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80..0x9F take their characters from kHighC1; every other byte maps to the code point of
// the same value, as in Latin-1.
struct AnsiTables {
    std::array<char16_t, 256> toUnicode{};
    AnsiTables()
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = (b >= 0x80 && b < 0xA0) ? kHighC1[b - 0x80] : char16_t(b);
    }
};

// Function-local static, so the table is built once, on the first call.
const AnsiTables& tables()
{
    static const AnsiTables t;
    return t;
}

// A linear search of the 32 high entries; for example U+20AC gives 0x80, while U+0080 gives -1
// because byte 0x80 maps to U+20AC.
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

// Uses the same test as AnsiCode without building bytes; a surrogate unit is never in the table,
// so any text outside the BMP gives false.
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
    // One UTF-16 unit per byte, so the size is fixed before writing into the buffer directly.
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
        char32_t cp = 0;
        const int len = Utf8SequenceAt(s, i, n, cp);
        // No valid sequence starts here: only this byte is consumed, as its Windows-1252
        // character. For example, a lone 0x80 becomes U+20AC, and the bytes of a cut-short
        // sequence each become their own characters.
        if (len == 0) {
            d[w++] = map[b];
            ++i;
            continue;
        }
        // Code points from U+10000 need a surrogate pair, but they took four bytes, so the output
        // still never outgrows n.
        if (cp >= 0x10000) {
            d[w++] = QChar::highSurrogate(cp);
            d[w++] = QChar::lowSurrogate(cp);
        } else {
            d[w++] = char16_t(cp);
        }
        i += len;
    }
    // Drops the units left over when multi-byte sequences produced fewer units than bytes.
    out.truncate(w);
}

QString DecodeUtf8Lenient(QByteArrayView bytes)
{
    QString out;
    DecodeUtf8LenientInto(bytes, out);
    return out;
}

bool IsAsciiLine(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    // movemask collects the top bit of each of 16 bytes; any set bit means a byte of 0x80 or more.
    for (; i + 16 <= n; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))) != 0)
            return false;
#endif
    for (; i + 8 <= n; i += 8) {
        quint64 block;
        // memcpy reads eight bytes without an alignment requirement; the mask then tests the top
        // bit of each byte.
        std::memcpy(&block, p + i, 8);
        if (block & 0x8080808080808080ULL)
            return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}
