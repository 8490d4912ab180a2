#pragma once

#include <QtGlobal>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// What became of each distinct run of word characters while a text is read: dropped by the
// word rules, met but left out by the lists (the 7-bit rule, words to ignore, common words), or
// counted in a given entry of the word table. The rules, the lists and the table's index then
// run once per distinct run instead of once per occurrence. The owner clears the cache whenever
// something the outcome depends on changes (rules, lists, character classes, the table's entry
// numbers).
//
// Only runs of characters up to U+00FF are remembered, one byte a character: a slot is 16
// bytes (the first eight characters, a check word holding the length, the outcome), so that
// the runs of a common vocabulary stay within the processor's second-level cache. The rest of
// a longer run is kept apart and compared only when its first eight characters match.
class CandidateCache {
public:
    // Runs longer than this are not remembered (they are rare and cost more to keep).
    static constexpr qsizetype kMaxLength = 64;
    // Distinct runs remembered at most, so that a text of a huge vocabulary cannot make the
    // cache grow without end; later runs simply take the long way.
    static constexpr qint32 kMaxRuns = 1 << 18;
    static constexpr qint32 kUnknown = -1;
    // Dropped by the word rules: not a word at all.
    static constexpr qint32 kDropped = 0;
    // A word (it is met) that the 7-bit rule or a list leaves out of the table.
    static constexpr qint32 kLeftOut = -2;

    // The first eight characters of a run as bytes (zero beyond its end), its hash with its
    // length in the low bits, and its length.
    struct Key {
        quint64 head;
        quint32 check;
        qint32 length;
    };
    // p[0..n) is the run, 0 < n <= kMaxLength, every unit at most 0xFF; readable: units that
    // may be read at p (at least n), so that short runs are loaded in one step when the buffer
    // has room after them.
    static inline Key keyOf(const char16_t* p, qsizetype n, qsizetype readable);
    // The same key from the run's characters as bytes; eight bytes must be readable at p.
    static inline Key keyOfBytes(const quint8* p, qsizetype n);

    // kDropped, kLeftOut, the entry number, or kUnknown. p: the run as UTF-16 units or as
    // bytes.
    template <typename Unit> inline qint32 find(const Unit* p, const Key& key) const
    {
        return view().find(p, key);
    }

    struct Slot;
    struct LongRun;
    // The table as it stands, for a caller that looks up many runs in a row and can keep these
    // few values at hand; valid until the next insert or clear.
    struct View {
        const Slot* slots;
        size_t mask;
        int shift;
        const LongRun* longRuns;
        const quint8* tails;
        template <typename Unit> inline qint32 find(const Unit* p, const Key& key) const;
        // Where the search for a key begins, to be fetched ahead of the search.
        const Slot* homeOf(const Key& key) const { return slots + (size_t(key.check) >> shift); }
        template <typename Unit>
        inline qint32 findLong(const Unit* p, const Key& key, size_t i) const;
    };
    View view() const
    {
        if (m_slots.empty())
            return View{&s_free, 0, 32, nullptr, nullptr};
        return View{m_slots.data(), m_slots.size() - 1, m_shift, m_longRuns.data(), m_tails.data()};
    }
    void insert(const char16_t* p, const Key& key, qint32 outcome);
    // Forgets every run; the memory is kept for the next ones.
    void clear();
    qint32 size() const { return m_count; }

    struct Slot {
        quint64 head = 0;
        quint32 check = 0;  // 0: free (a run's length is never 0)
        qint32 outcome = 0; // for a run of more than eight characters: its LongRun
    };
    struct LongRun {
        qint32 outcome;
        quint32 tail; // where characters 9.. are kept in m_tails
    };

private:
    static constexpr quint32 kLengthBits = 0x7F;
    static inline bool sameTail(const quint8* kept, const char16_t* p, qsizetype n);
    static bool sameTail(const quint8* kept, const quint8* p, qsizetype n)
    {
        return std::memcmp(kept, p, size_t(n)) == 0;
    }
    // The check of a run whose first eight characters are head: its hash, and its length in the
    // low bits.
    template <typename Unit>
    static inline quint32 checkOf(quint64 head, const Unit* p, qsizetype n);
    void grow();

    static const quint64 s_seed;
    static const Slot s_free; // the one slot of an empty table
    std::vector<Slot> m_slots;
    std::vector<LongRun> m_longRuns;
    std::vector<quint8> m_tails;
    qint32 m_count = 0;
    int m_shift = 32; // a slot's home is the top bits of the check: 32 - log2(slot count)
};

CandidateCache::Key CandidateCache::keyOf(const char16_t* p, qsizetype n, qsizetype readable)
{
    Key key;
    key.length = qint32(n);
    const qsizetype k = n < 8 ? n : 8;
    quint64 head = 0;
#ifdef __SSE2__
    if (readable >= 8) {
        // Eight units narrowed to eight bytes in one step; the units beyond the run are masked
        // off by shift (a branch on the length would be guessed wrong all the time).
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        head = quint64(_mm_cvtsi128_si64(_mm_packus_epi16(units, units)));
        head &= ~quint64(0) >> ((8 - k) * 8);
    } else
#endif
    {
        for (qsizetype i = 0; i < k; ++i)
            head |= quint64(quint8(p[i])) << (8 * i);
    }
    key.head = head;
    key.check = checkOf(head, p, n);
    return key;
}

CandidateCache::Key CandidateCache::keyOfBytes(const quint8* p, qsizetype n)
{
    Key key;
    key.length = qint32(n);
    // The bytes of the run among the eight, by its length.
    static constexpr quint64 kHeadMasks[9] = {0,
                                              0xFF,
                                              0xFFFF,
                                              0xFFFFFF,
                                              0xFFFFFFFF,
                                              0xFFFFFFFFFFULL,
                                              0xFFFFFFFFFFFFULL,
                                              0xFFFFFFFFFFFFFFULL,
                                              ~quint64(0)};
    quint64 head;
    std::memcpy(&head, p, sizeof head);
    head &= kHeadMasks[n < 8 ? n : 8];
    key.head = head;
    key.check = checkOf(head, p, n);
    return key;
}

template <typename Unit> quint32 CandidateCache::checkOf(quint64 head, const Unit* p, qsizetype n)
{
    // The upper half of a product depends on every bit of the head; the home slot is taken
    // from its top bits.
    quint64 h = (head ^ s_seed) * 0xBF58476D1CE4E5B9ULL;
    if (n > 8) [[unlikely]] {
        for (qsizetype i = 8; i < n; ++i)
            h = (h ^ quint8(p[i])) * 0x9E3779B97F4A7C15ULL;
    }
    return (quint32(h >> 32) & ~kLengthBits) | quint32(n);
}

template <typename Unit> qint32 CandidateCache::View::find(const Unit* p, const Key& key) const
{
    for (size_t i = size_t(key.check) >> shift;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.head == key.head && slot.check == key.check) {
            if (key.length <= 8) [[likely]]
                return slot.outcome;
            return findLong(p, key, i);
        }
        if (slot.check == 0)
            return kUnknown;
    }
}

bool CandidateCache::sameTail(const quint8* kept, const char16_t* p, qsizetype n)
{
#ifdef __SSE2__
    for (; n >= 8; n -= 8, p += 8, kept += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        quint64 bytes;
        std::memcpy(&bytes, kept, 8);
        if (quint64(_mm_cvtsi128_si64(_mm_packus_epi16(units, units))) != bytes)
            return false;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        if (kept[i] != p[i])
            return false;
    return true;
}

template <typename Unit>
qint32 CandidateCache::View::findLong(const Unit* p, const Key& key, size_t i) const
{
    // Runs of more than eight characters that share the first eight, the length and the check
    // lie further along the probe sequence.
    for (;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.check == 0)
            return kUnknown;
        if (slot.head != key.head || slot.check != key.check)
            continue;
        const LongRun& run = longRuns[slot.outcome];
        if (sameTail(tails + run.tail, p + 8, key.length - 8))
            return run.outcome;
    }
}
