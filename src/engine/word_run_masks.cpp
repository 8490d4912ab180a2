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
    __m128i width;     // last - first
    __m128i fold;      // 0x20 in each byte when capitals count as small letters, else 0
    __m128i startMask; // all ones when the range's characters may start a word
};

// The class masks of sixteen units, one bit per unit.
struct Block {
    unsigned word;
    unsigned start;
    unsigned other; // units above U+007F or among the stop characters
};

// Ranges and stops are fixed in number, so that the compiler lays the tests out in a row.
template <int kRanges, int kStops> struct Classifier {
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
        // Units above U+007F, narrowed to one byte per unit.
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        __m128i other = _mm_packs_epi16(_mm_and_si128(a, highBits), _mm_and_si128(b, highBits));
        for (int r = 0; r < kRanges; ++r) {
            const __m128i offset = _mm_sub_epi8(_mm_or_si128(v, ranges[r].fold), ranges[r].first);
            const __m128i in = _mm_cmpeq_epi8(_mm_subs_epu8(offset, ranges[r].width), zero);
            word = _mm_or_si128(word, in);
            start = _mm_or_si128(start, _mm_and_si128(in, ranges[r].startMask));
        }
        for (int s = 0; s < kStops; ++s)
            other = _mm_or_si128(other, _mm_cmpeq_epi8(v, stops[s]));
        return Block{unsigned(_mm_movemask_epi8(word)), unsigned(_mm_movemask_epi8(start)),
                     unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(other, zero))) ^ 0xFFFF};
    }
};

} // namespace

template <int kRanges, int kStops>
bool WordRunMasks::classifyLine(const char16_t* p, qsizetype n, qsizetype readable,
                                const WordCharClasses& classes, const char16_t* stops,
                                int stopCount)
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

    // Blocks of sixteen units; each 64 positions are stored as they are complete.
    quint64 wordBits = 0, startBits = 0, carry = 0, startless = 0;
    for (qsizetype i = 0; i < n; i += 16) {
        Block b;
        if (i + 16 <= readable) {
            b = c.block(p + i);
        } else {
            char16_t tail[16] = {};
            std::memcpy(tail, p + i, size_t(n - i) * sizeof(char16_t));
            b = c.block(tail);
        }
        // Units after the line's end are not part of it.
        const unsigned valid = i + 16 <= n ? 0xFFFFu : (1u << (n - i)) - 1;
        if (b.other & valid)
            return false;
        const int shift = int(i & 63);
        wordBits |= quint64(b.word & valid) << shift;
        startBits |= quint64(b.start & valid) << shift;
        if (shift == 48 || i + 16 >= n) {
            const qsizetype k = i >> 6;
            m_nonWord[k] = ~wordBits;
            m_start[k] = startBits;
            // Runs begin at a word character that does not follow one.
            quint64 runs = wordBits & ~((wordBits << 1) | carry);
            if (i + 16 >= n)
                runs &= ~(quint64(1) << ((n - 1) & 63));
            m_runStart[k] = runs;
            startless |= runs & ~startBits;
            carry = wordBits >> 63;
            wordBits = 0;
            startBits = 0;
        }
    }
    m_everyRunMayStart = startless == 0;
    return true;
}
#endif

bool WordRunMasks::build(const char16_t* p, qsizetype n, qsizetype readable,
                         const WordCharClasses& classes, const char16_t* stops, int stopCount)
{
#ifdef __SSE2__
    if (n > kMaxLine || classes.rangeCount == 0 || stopCount > 8)
        return false;
    m_size = n;
    const qsizetype words = (n + 63) >> 6;
    m_start.resize(words);
    m_nonWord.resize(words);
    m_runStart.resize(words);

    const int ranges = classes.rangeCount;
    if (ranges <= 2) {
        if (stopCount <= 1)
            return classifyLine<2, 1>(p, n, readable, classes, stops, stopCount);
        if (stopCount <= 2)
            return classifyLine<2, 2>(p, n, readable, classes, stops, stopCount);
        return classifyLine<2, 8>(p, n, readable, classes, stops, stopCount);
    }
    if (ranges <= 4) {
        if (stopCount <= 2)
            return classifyLine<4, 2>(p, n, readable, classes, stops, stopCount);
        return classifyLine<4, 8>(p, n, readable, classes, stops, stopCount);
    }
    return classifyLine<8, 8>(p, n, readable, classes, stops, stopCount);
#else
    Q_UNUSED(p);
    Q_UNUSED(n);
    Q_UNUSED(readable);
    Q_UNUSED(classes);
    Q_UNUSED(stops);
    Q_UNUSED(stopCount);
    return false;
#endif
}
