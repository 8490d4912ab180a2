#include "engine/word_run_masks.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef __SSE2__
namespace {

// A byte that no unit of an accepted line narrows to (0xFF: above U+007F), to fill a classifier
// up to a fixed number of ranges or stop characters.
constexpr unsigned char kNever = 0xFF;

struct Range {
    __m128i first;
    __m128i width;      // last - first
    __m128i fold;       // 0x20 in each byte when capitals count as small letters, else 0
    __m128i startMask;  // all ones when the range's characters may start a word
};

// The class masks of sixteen units, one bit per unit.
struct Block {
    unsigned word;
    unsigned start;
    bool other;  // a unit above U+007F or one of the stop characters
};

// Ranges and stops are fixed in number, so that the compiler lays the tests out in a row.
template <int kRanges, int kStops>
struct Classifier {
    Range ranges[kRanges];
    __m128i stops[kStops];

    // Sixteen units narrowed to bytes and tested sixteen at a time. A unit above U+007F makes
    // the block "other" whatever its byte became.
    [[gnu::always_inline]] inline Block block(const char16_t* p) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
        const __m128i v = _mm_packus_epi16(a, b);
        const __m128i zero = _mm_setzero_si128();
        __m128i word = zero;
        __m128i start = zero;
        __m128i other = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(short(0xFF80)));
        for (int r = 0; r < kRanges; ++r) {
            const __m128i offset = _mm_sub_epi8(_mm_or_si128(v, ranges[r].fold), ranges[r].first);
            const __m128i in = _mm_cmpeq_epi8(_mm_subs_epu8(offset, ranges[r].width), zero);
            word = _mm_or_si128(word, in);
            start = _mm_or_si128(start, _mm_and_si128(in, ranges[r].startMask));
        }
        for (int s = 0; s < kStops; ++s)
            other = _mm_or_si128(other, _mm_cmpeq_epi8(v, stops[s]));
        return Block{unsigned(_mm_movemask_epi8(word)), unsigned(_mm_movemask_epi8(start)),
                     _mm_movemask_epi8(_mm_cmpeq_epi8(other, zero)) != 0xFFFF};
    }
};

} // namespace

template <int kRanges, int kStops>
bool WordRunMasks::classifyLine(const char16_t* p, qsizetype n, const WordCharClasses& classes,
                                const char16_t* stops, int stopCount)
{
    Classifier<kRanges, kStops> c;
    for (int r = 0; r < kRanges; ++r) {
        if (r < classes.rangeCount) {
            const WordCharClasses::AsciiRange& range = classes.asciiRanges[size_t(r)];
            const bool start = (range.cls & WordCharClasses::Start) != 0;
            c.ranges[r] = Range{_mm_set1_epi8(char(range.first)),
                                _mm_set1_epi8(char(range.last - range.first)),
                                _mm_set1_epi8(range.folded ? 0x20 : 0),
                                start ? _mm_set1_epi8(-1) : _mm_setzero_si128()};
        } else {
            c.ranges[r] = Range{_mm_set1_epi8(char(kNever)), _mm_setzero_si128(),
                                _mm_setzero_si128(), _mm_setzero_si128()};
        }
    }
    for (int s = 0; s < kStops; ++s)
        c.stops[s] = _mm_set1_epi8(char(s < stopCount ? stops[s] : kNever));

    quint64 wordBits = 0;
    qsizetype i = 0;
    const auto store = [&](const Block& b) {
        const int shift = int(i & 63);
        wordBits |= quint64(b.word) << shift;
        m_start[i >> 6] |= quint64(b.start) << shift;
        if (shift == 48 || i + 16 >= n) {
            m_nonWord[i >> 6] = ~wordBits;
            wordBits = 0;
        }
    };
    for (; i + 16 <= n; i += 16) {
        const Block b = c.block(p + i);
        if (b.other)
            return false;
        store(b);
    }
    if (i < n) {
        // The last units, padded with zeros (which belong to no class).
        char16_t tail[16] = {};
        std::memcpy(tail, p + i, size_t(n - i) * sizeof(char16_t));
        const Block b = c.block(tail);
        if (b.other)
            return false;
        store(b);
    }
    return true;
}
#endif

bool WordRunMasks::build(const char16_t* p, qsizetype n, const WordCharClasses& classes,
                         const char16_t* stops, int stopCount)
{
#ifdef __SSE2__
    if (n > kMaxLine || classes.rangeCount == 0 || stopCount > 8)
        return false;
    m_size = n;
    const qsizetype words = (n + 63) >> 6;
    m_start.resize(words);
    m_nonWord.resize(words);
    m_runStart.resize(words);
    std::memset(m_start.data(), 0, size_t(words) * sizeof(quint64));

    const int ranges = classes.rangeCount;
    bool ok;
    if (ranges <= 2)
        ok = stopCount <= 1   ? classifyLine<2, 1>(p, n, classes, stops, stopCount)
            : stopCount <= 2 ? classifyLine<2, 2>(p, n, classes, stops, stopCount)
                             : classifyLine<2, 8>(p, n, classes, stops, stopCount);
    else if (ranges <= 4)
        ok = stopCount <= 2 ? classifyLine<4, 2>(p, n, classes, stops, stopCount)
                            : classifyLine<4, 8>(p, n, classes, stops, stopCount);
    else
        ok = classifyLine<8, 8>(p, n, classes, stops, stopCount);
    if (!ok)
        return false;

    // Runs begin at a word character that does not follow one.
    quint64 carry = 0;
    for (qsizetype k = 0; k < words; ++k) {
        const quint64 word = ~m_nonWord[k];
        m_runStart[k] = word & ~((word << 1) | carry);
        carry = word >> 63;
    }
    return true;
#else
    Q_UNUSED(p);
    Q_UNUSED(n);
    Q_UNUSED(classes);
    Q_UNUSED(stops);
    Q_UNUSED(stopCount);
    return false;
#endif
}
