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
        // Units above U+007F, narrowed to one byte per unit.
        const __m128i highBits = _mm_set1_epi16(short(0xFF80));
        return classify(v, _mm_packs_epi16(_mm_and_si128(a, highBits), _mm_and_si128(b, highBits)));
    }

    // Sixteen bytes; other: a byte other than zero where the unit is "other" already.
    [[gnu::always_inline]] inline Block classify(__m128i v, __m128i other) const
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i word = zero;
        __m128i start = zero;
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

template <int kRanges, int kStops>
Classifier<kRanges, kStops> classifierOf(const WordCharClasses& classes, const char16_t* stops,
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
    return c;
}

} // namespace

template <int kRanges, int kStops>
bool WordRunMasks::classifyLine(const char16_t* p, qsizetype n, qsizetype readable,
                                const WordCharClasses& classes, const char16_t* stops,
                                int stopCount)
{
    const Classifier<kRanges, kStops> c = classifierOf<kRanges, kStops>(classes, stops, stopCount);
    return assemble(n, [&](qsizetype i) {
        if (i + 16 <= readable)
            return c.block(p + i);
        char16_t tail[16] = {};
        std::memcpy(tail, p + i, size_t(n - i) * sizeof(char16_t));
        return c.block(tail);
    });
}

template <int kRanges, int kStops>
bool WordRunMasks::classifyAscii(quint8* p, qsizetype n, bool lowerCase,
                                 const WordCharClasses& classes, const char16_t* stops,
                                 int stopCount)
{
    const Classifier<kRanges, kStops> c = classifierOf<kRanges, kStops>(classes, stops, stopCount);
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(lowerCase ? 0x20 : 0);
    const __m128i highBit = _mm_set1_epi8(char(0x80));
    const __m128i thirteen = _mm_set1_epi8(13);
    const __m128i hyphen = _mm_set1_epi8('-');
    const __m128i zero = _mm_setzero_si128();
    return assemble(n, [&](qsizetype i) {
        auto* at = reinterpret_cast<__m128i*>(p + i);
        __m128i v = _mm_loadu_si128(at);
        // The bytes one further on, loaded before the store below overlaps them (a load that
        // overlaps a store in flight waits for it).
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        // (Bytes from 0x80 compare below 'A': they stay as they are, and are "other".)
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        v = _mm_or_si128(v, _mm_and_si128(upper, caseBit));
        _mm_storeu_si128(at, v);
        // What cleaning or the double-hyphen rule would change: a control character up to CR,
        // two hyphens in a row.
        const __m128i control = _mm_cmpeq_epi8(_mm_subs_epu8(v, thirteen), zero);
        const __m128i pair = _mm_and_si128(_mm_cmpeq_epi8(v, hyphen), _mm_cmpeq_epi8(next, hyphen));
        const __m128i other = _mm_or_si128(_mm_and_si128(v, highBit), _mm_or_si128(control, pair));
        return c.classify(v, other);
    });
}

template <typename BlockAt> bool WordRunMasks::assemble(qsizetype n, BlockAt blockAt)
{
    // Blocks of sixteen units; each 64 positions are stored as they are complete.
    quint64 wordBits = 0, startBits = 0, carry = 0, startless = 0;
    for (qsizetype i = 0; i < n; i += 16) {
        const Block b = blockAt(i);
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

bool WordRunMasks::prepare(qsizetype n, const WordCharClasses& classes, int stopCount)
{
    if (n > kMaxLine || classes.rangeCount == 0 || stopCount > 8)
        return false;
    m_size = n;
    // The arrays only grow: size() bounds what is read of them.
    const qsizetype words = (n + 63) >> 6;
    if (m_start.size() < words) {
        m_start.resize(words);
        m_nonWord.resize(words);
        m_runStart.resize(words);
    }
    return true;
}

#ifdef __SSE2__
// Calls classify.template operator()<kRanges, kStops>() with the fewest ranges and stops that
// hold the classes and stop characters.
template <typename Classify>
bool WordRunMasks::dispatch(const WordCharClasses& classes, int stopCount, Classify classify)
{
    const int ranges = classes.rangeCount;
    if (ranges <= 2) {
        if (stopCount <= 1)
            return classify.template operator()<2, 1>();
        if (stopCount <= 2)
            return classify.template operator()<2, 2>();
        return classify.template operator()<2, 8>();
    }
    if (ranges <= 4) {
        if (stopCount <= 2)
            return classify.template operator()<4, 2>();
        return classify.template operator()<4, 8>();
    }
    return classify.template operator()<8, 8>();
}
#endif

bool WordRunMasks::build(const char16_t* p, qsizetype n, qsizetype readable,
                         const WordCharClasses& classes, const char16_t* stops, int stopCount)
{
#ifdef __SSE2__
    if (!prepare(n, classes, stopCount))
        return false;
    return dispatch(classes, stopCount, [&]<int kRanges, int kStops>() {
        return classifyLine<kRanges, kStops>(p, n, readable, classes, stops, stopCount);
    });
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

bool WordRunMasks::buildFromAscii(quint8* p, qsizetype n, bool lowerCase,
                                  const WordCharClasses& classes, const char16_t* stops,
                                  int stopCount)
{
#ifdef __SSE2__
    if (!prepare(n, classes, stopCount))
        return false;
    return dispatch(classes, stopCount, [&]<int kRanges, int kStops>() {
        return classifyAscii<kRanges, kStops>(p, n, lowerCase, classes, stops, stopCount);
    });
#else
    Q_UNUSED(p);
    Q_UNUSED(n);
    Q_UNUSED(lowerCase);
    Q_UNUSED(classes);
    Q_UNUSED(stops);
    Q_UNUSED(stopCount);
    return false;
#endif
}
