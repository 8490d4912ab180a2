#pragma once

#include <QtGlobal>
#include <cstring>
#include <vector>

// What became of each distinct run of word characters while a text is read: dropped by the
// word rules, or counted in a given entry of the word table. The rules and the table's index
// then run once per distinct run instead of once per occurrence. The owner clears the cache
// whenever something the outcome depends on changes (settings, character classes, the table's
// entry numbers).
class CandidateCache {
public:
    // Runs longer than this are not remembered (they are rare and cost more to keep).
    static constexpr qsizetype kMaxLength = 64;
    // Distinct runs remembered at most, so that a text of a huge vocabulary cannot make the
    // cache grow without end; later runs simply take the long way.
    static constexpr qint32 kMaxRuns = 1 << 18;
    static constexpr qint32 kUnknown = -1;
    static constexpr qint32 kDropped = 0;

    // The first eight UTF-16 units of a run (zero beyond its end), its length and its hash.
    struct Key {
        quint64 lo;
        quint64 hi;
        quint32 hash;
        qint32 length;
    };
    // p[0..n) is the run, 0 < n <= kMaxLength; readable: units that may be read at p (at least
    // n), so that short runs are loaded in one step when the buffer has room after them.
    static inline Key keyOf(const char16_t* p, qsizetype n, qsizetype readable);

    // kDropped, the entry number, or kUnknown.
    inline qint32 find(const char16_t* p, const Key& key) const { return view().find(p, key); }

    struct Slot;
    // The table as it stands, for a caller that looks up many runs in a row and can keep these
    // few values at hand; valid until the next insert or clear.
    struct View {
        const Slot* slots;
        size_t mask;
        int shift;
        const char16_t* tails;
        inline qint32 find(const char16_t* p, const Key& key) const;
    };
    View view() const
    {
        if (m_slots.empty())
            return View{&s_free, 0, 64 - 1, nullptr};
        return View{m_slots.data(), m_slots.size() - 1, m_shift, m_tails.data()};
    }
    void insert(const char16_t* p, const Key& key, qint32 outcome);
    void clear();
    qint32 size() const { return m_count; }

    struct Slot {
        quint64 lo = 0;
        quint64 hi = 0;
        quint32 hash = 0;
        qint32 length = 0; // 0: free
        qint32 outcome = 0;
        quint32 tail = 0; // where units 9.. of a longer run are kept in m_tails
    };

private:
    static inline void loadFirstEight(const char16_t* p, qsizetype n, qsizetype readable,
                                      quint64& lo, quint64& hi);
    void grow();

    static const quint64 s_seed;
    static const Slot s_free; // the one slot of an empty table
    std::vector<Slot> m_slots;
    std::vector<char16_t> m_tails;
    qint32 m_count = 0;
    int m_shift = 32; // a slot's home is the top bits of the hash: 32 - log2(slot count)
};

void CandidateCache::loadFirstEight(const char16_t* p, qsizetype n, qsizetype readable, quint64& lo,
                                    quint64& hi)
{
    // Units at and after n are masked off (by table: a branch on the length would be guessed
    // wrong all the time); most runs are eight units or fewer.
    struct Masks {
        quint64 lo, hi;
    };
    static constexpr quint64 kOnes = ~quint64(0);
    static constexpr Masks kMasks[9] = {
        {0, 0},         {0xFFFF, 0},     {0xFFFFFFFF, 0},     {0xFFFFFFFFFFFF, 0},
        {kOnes, 0},     {kOnes, 0xFFFF}, {kOnes, 0xFFFFFFFF}, {kOnes, 0xFFFFFFFFFFFF},
        {kOnes, kOnes},
    };
    const qsizetype k = n < 8 ? n : 8;
    if (readable >= 8) {
        std::memcpy(&lo, p, 8);
        std::memcpy(&hi, p + 4, 8);
    } else {
        char16_t units[8] = {};
        std::memcpy(units, p, size_t(k) * sizeof(char16_t));
        std::memcpy(&lo, units, 8);
        std::memcpy(&hi, units + 4, 8);
    }
    lo &= kMasks[k].lo;
    hi &= kMasks[k].hi;
}

CandidateCache::Key CandidateCache::keyOf(const char16_t* p, qsizetype n, qsizetype readable)
{
    Key key;
    key.length = qint32(n);
    loadFirstEight(p, n, readable, key.lo, key.hi);
    // Two products side by side; their upper halves depend on every bit of the run, and the
    // hash is taken from there (a short chain: the slot is needed right away).
    quint64 h =
        (key.lo ^ s_seed) * 0xBF58476D1CE4E5B9ULL + (key.hi ^ quint64(n)) * 0x94D049BB133111EBULL;
    if (n > 8) [[unlikely]] {
        for (qsizetype i = 8; i < n; ++i)
            h = (h ^ p[i]) * 0x9E3779B97F4A7C15ULL;
    }
    key.hash = quint32(h >> 32);
    return key;
}

qint32 CandidateCache::View::find(const char16_t* p, const Key& key) const
{
    for (size_t i = size_t(key.hash) >> shift;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.length == 0)
            return kUnknown;
        const quint64 differs = (slot.lo ^ key.lo) | (slot.hi ^ key.hi) |
                                (quint64(slot.hash ^ key.hash) << 32) |
                                quint32(slot.length ^ key.length);
        if (differs != 0)
            continue;
        if (key.length > 8) [[unlikely]] {
            if (std::memcmp(tails + slot.tail, p + 8, size_t(key.length - 8) * sizeof(char16_t)) !=
                0)
                continue;
        }
        return slot.outcome;
    }
}
