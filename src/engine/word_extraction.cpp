#include "engine/word_extraction.h"

#include "engine/word_char_classes.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr qsizetype kMaxRunLength = 65000;
} // namespace

bool IsWordChar(QChar c, bool allowDigits, QStringView extraChars)
{
    const char16_t u = c.unicode();
    if (u < 256 ? IsLatin1Letter(u) : c.isLetter())
        return true;
    if (allowDigits && u >= u'0' && u <= u'9')
        return true;
    return extraChars.contains(c);
}

qint32 WordCharRunLength(QStringView s, qint32 start, QStringView extraChars)
{
    if (start < 1 || start > s.size())
        return 0;
    WordCharClasses classes;
    classes.build(extraChars, {});
    return qint32(classes.runLength(s.data(), start - 1, s.size(), kMaxRunLength));
}

namespace {

// Index of the first character that is a control up to CR or a no-break space (or near
// before it), looking at four characters at a time; most lines hold none.
qsizetype skipPlainChars(const char16_t* p, qsizetype n)
{
    constexpr quint64 kOnes = 0x0001000100010001ULL;
    constexpr quint64 kHighs = 0x8000800080008000ULL;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight at a time: a unit below 14 (unsigned) or equal to 0xA0.
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i nbsp = _mm_set1_epi16(0xA0);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i isBelow = _mm_cmpeq_epi16(_mm_subs_epu16(v, thirteen), _mm_setzero_si128());
        const __m128i isNbsp = _mm_cmpeq_epi16(v, nbsp);
        if (_mm_movemask_epi8(_mm_or_si128(isBelow, isNbsp)) != 0)
            return i;
    }
#endif
    for (; i + 4 <= n; i += 4) {
        quint64 x;
        std::memcpy(&x, p + i, sizeof x);
        // A lane below 14, or a lane equal to 0xA0 (a zero lane after the XOR).
        const quint64 below = (x - 14 * kOnes) & ~x & kHighs;
        const quint64 y = x ^ (0xA0 * kOnes);
        const quint64 nbsp = (y - kOnes) & ~y & kHighs;
        if (below | nbsp)
            return i;
    }
    return i;
}

} // namespace

// False when the line holds nothing that cleaning (a control character up to CR, a no-break
// space) or the double-hyphen rule (two hyphens in a row) could change, as most lines do. One
// pass, eight characters at a time, reading into the room after the line (whatever is there is
// ignored). True whenever in doubt, and when there is too little room to look that way.
bool MayNeedCleaning(const QString& s, bool hyphens)
{
#ifdef __SSE2__
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    const qsizetype readable = n + s.data_ptr().freeSpaceAtEnd();
    if (readable < ((n + 7) & ~qsizetype(7)) + 1)
        return true;
    const __m128i thirteen = _mm_set1_epi16(13);
    const __m128i nbsp = _mm_set1_epi16(0xA0);
    const __m128i hyphen = _mm_set1_epi16(hyphens ? u'-' : 0xFFFF);
    const __m128i zero = _mm_setzero_si128();
    for (qsizetype i = 0; i < n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(v, thirteen), zero);
        const __m128i pair =
            _mm_and_si128(_mm_cmpeq_epi16(v, hyphen), _mm_cmpeq_epi16(next, hyphen));
        const __m128i found = _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi16(v, nbsp)), pair);
        unsigned bits = unsigned(_mm_movemask_epi8(found));
        // Two mask bits per unit. (A pair "found" with a unit past the end only costs the
        // full look.)
        if (i + 8 > n)
            bits &= (1u << (2 * (n - i))) - 1;
        if (bits != 0)
            return true;
    }
    return false;
#else
    Q_UNUSED(s);
    Q_UNUSED(hyphens);
    return true;
#endif
}

void CleanLineInPlace(QString& s, bool keepTabs)
{
    // Characters that cleaning changes: backspace, tab, LF, form feed, CR, no-break space.
    const auto needsWork = [keepTabs](char16_t c) {
        return c == 8 || c == 10 || c == 12 || c == 13 || c == 0xA0 || (c == 9 && !keepTabs);
    };
    const qsizetype n = s.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype first = skipPlainChars(p, n);
    while (first < n && !needsWork(p[first]))
        ++first;
    if (first == n)
        return;
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    qsizetype w = first;
    bool afterCr = false; // a CR LF pair makes one space; backspaces between them are gone
    for (qsizetype i = first; i < n; ++i) {
        const char16_t c = d[i];
        if (c == 8)
            continue;
        if (c == 10 && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = (c == 13);
        d[w++] = needsWork(c) ? u' ' : c;
    }
    s.truncate(w);
}

QString CleanLine(const QString& s, bool keepTabs)
{
    QString r = s;
    CleanLineInPlace(r, keepTabs);
    return r;
}

namespace {
// Position of the next "--" at or after from, or -1. Looks at eight pairs at a time: most
// lines hold none.
qsizetype nextDoubleHyphen(QStringView s, qsizetype from)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
    const qsizetype n = s.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i hyphen = _mm_set1_epi16(u'-');
    for (; i + 9 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi16(a, hyphen), _mm_cmpeq_epi16(b, hyphen));
        if (_mm_movemask_epi8(both) != 0)
            break;
    }
#endif
    for (; i + 1 < n; ++i)
        if (p[i] == u'-' && p[i + 1] == u'-')
            return i;
    return -1;
}
} // namespace

void ReplaceDoubleHyphensInPlace(QString& s)
{
    qsizetype p = nextDoubleHyphen(s, 0);
    if (p < 0)
        return;
    QChar* d = s.data();
    const qsizetype n = s.size();
    while (p >= 0) {
        // 0-based p: an occurrence at the first two positions stays.
        const bool commentOpener = p >= 2 && d[p - 2] == u'<' && d[p - 1] == u'!';
        const bool commentCloser = p + 2 < n && d[p + 2] == u'>';
        if (p >= 2 && !commentOpener && !commentCloser) {
            d[p] = u' ';
            d[p + 1] = u' ';
        }
        p = nextDoubleHyphen(QStringView(d, n), p + 2);
    }
}

QString ReplaceDoubleHyphens(const QString& s)
{
    QString r = s;
    ReplaceDoubleHyphensInPlace(r);
    return r;
}
