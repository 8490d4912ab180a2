#include "engine/line_decoding.h"

#include "support/ansi.h"
#include "support/word_normalization.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The character of every byte, lower-cased by the program's own rule (which maps each
// character on its own, so a table of single characters gives the same text).
struct LowerAnsiTable {
    std::array<char16_t, 256> to{};
    LowerAnsiTable()
    {
        for (int b = 0; b < 256; ++b) {
            QString s(AnsiChar(static_cast<unsigned char>(b)));
            LowerCaseExtInPlace(s);
            to[size_t(b)] = s.at(0).unicode();
        }
    }
};

const LowerAnsiTable& lowerTable()
{
    static const LowerAnsiTable table;
    return table;
}

} // namespace

void DecodeAnsiLineInto(QByteArrayView bytes, QString& out, bool lowerCase)
{
    if (!lowerCase) {
        DecodeAnsiInto(bytes, out);
        return;
    }
    const auto& map = lowerTable().to;
    const qsizetype n = bytes.size();
    out.resize(n);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time while they are ASCII (most text): A-Z gain 0x20, then each byte
    // widens to a UTF-16 unit.
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i zero = _mm_setzero_si128();
    // The sixteen bytes at s[at] into d[at..]; false (nothing written) unless all are ASCII.
    const auto asciiBlock = [&](qsizetype at) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        if (_mm_movemask_epi8(v) != 0)
            return false;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        v = _mm_or_si128(v, _mm_and_si128(upper, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + at + 8), _mm_unpackhi_epi8(v, zero));
        return true;
    };
    for (; i + 16 <= n; i += 16) {
        if (!asciiBlock(i))
            for (qsizetype k = i; k < i + 16; ++k)
                d[k] = map[s[k]];
    }
    // The last bytes: the sixteen that end the line, the first of them done again (to the same
    // units, as they are ASCII too).
    if (i < n && n >= 16 && asciiBlock(n - 16))
        i = n;
#endif
    for (; i < n; ++i)
        d[i] = map[s[i]];
}
