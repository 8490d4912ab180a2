#pragma once

#include "engine/word_arena.h"

#include <QStringView>
#include <cstring>

// Finds a word's entry in O(1) while words are being read: open addressing over 16-byte slots,
// linear probing, a power-of-two number of slots at most three quarters full. A slot holds the
// word's place in the arena, so that a lookup reads the slot and the word, nothing between.
class WordIndex {
public:
    WordIndex() : m_epoch(nextEpoch()) {}
    // A copy is another index: it gets an epoch of its own.
    WordIndex(const WordIndex& other)
        : m_slots(other.m_slots), m_count(other.m_count), m_epoch(nextEpoch())
    {
    }
    WordIndex& operator=(const WordIndex& other)
    {
        m_slots = other.m_slots;
        m_count = other.m_count;
        m_epoch = nextEpoch();
        return *this;
    }
    // What a lookup compares first: the word's hash (seeded per process), its two low bits
    // replaced by the word's length up to 3, and its first two UTF-16 units, both taken in one
    // pass over the word. Words of up to two units are settled by the two alone.
    struct Key {
        quint32 hash = 0;
        quint32 prefix = 0;
    };
    static inline Key keyOf(QStringView w);

    // Index of the entry holding w, or 0.
    inline qint32 find(const WordArena& arena, QStringView w, const Key& key) const;
    // offset: the entry's word in the arena.
    void insert(qint32 entry, quint32 offset, const Key& key);
    // Covers entries 1..n afresh (offsets[i]: entry i's word).
    void rebuild(const WordArena& arena, const quint32* offsets, qint32 n);
    void clear();
    // Empty, the slots kept (all free) for the next words.
    void clearKeepingStorage();
    qint32 size() const { return m_count; }
    // Changes whenever entry numbers may have changed meaning (the index was cleared or built
    // afresh, or is another index); no two indexes share one, so that whatever remembers entry
    // numbers knows to forget them.
    quint32 epoch() const { return m_epoch; }

private:
    struct Slot {
        quint32 hash = 0;
        qint32 entry = 0; // 0: free
        quint32 offset = 0;
        quint32 prefix = 0;
    };
    void grow(size_t size);
    // Up to four UTF-16 units as one number (the first in the low bits).
    static inline quint64 loadUnits(const char16_t* p, size_t n);
    static inline quint64 mixBits(quint64 h);
    // The slot a search starts from: the hash above its length bits.
    static size_t homeOf(quint32 hash, size_t mask) { return (hash >> 2) & mask; }

    static const quint64 s_seed;
    FlatArray<Slot> m_slots;
    qint32 m_count = 0;
    quint32 m_epoch;
    static quint32 nextEpoch();
};

// --- the lookup, inline: it runs for every word the run cache does not settle ---

quint64 WordIndex::mixBits(quint64 h)
{
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

quint64 WordIndex::loadUnits(const char16_t* p, size_t n)
{
    switch (n) {
    case 0:
        return 0;
    case 1:
        return p[0];
    case 2: {
        quint32 x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case 3: {
        quint32 x;
        std::memcpy(&x, p, sizeof x);
        return x | (quint64(p[2]) << 32);
    }
    default: {
        quint64 x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    }
}

// A multiplicative hash over the UTF-16 units, four at a time: words are short.
WordIndex::Key WordIndex::keyOf(QStringView w)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(w.utf16());
    size_t n = size_t(w.size());
    quint64 h = s_seed ^ (quint64(n) * 0x9E3779B97F4A7C15ULL);
    const quint64 first = loadUnits(p, n);
    h = (h ^ first) * 0xBF58476D1CE4E5B9ULL;
    if (n > 4) {
        for (p += 4, n -= 4; n >= 4; n -= 4, p += 4) {
            h ^= h >> 29;
            h = (h ^ loadUnits(p, 4)) * 0xBF58476D1CE4E5B9ULL;
        }
        if (n > 0)
            h = (h ^ (h >> 29) ^ loadUnits(p, n)) * 0x94D049BB133111EBULL;
    }
    const size_t length = size_t(w.size());
    Key key;
    key.hash = (quint32(mixBits(h)) & ~3u) | quint32(length < 3 ? length : 3);
    key.prefix = quint32(first);
    return key;
}

qint32 WordIndex::find(const WordArena& arena, QStringView w, const Key& key) const
{
    if (m_slots.empty())
        return 0;
    const size_t mask = m_slots.size() - 1;
    const qsizetype n = w.size();
    for (size_t i = homeOf(key.hash, mask);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry == 0)
            return 0;
        if (slot.hash != key.hash || slot.prefix != key.prefix)
            continue;
        if (n <= 2)
            return slot.entry;
        // The rest of the word, compared here rather than through the library call.
        const QStringView stored = arena.at(slot.offset);
        if (stored.size() != n)
            continue;
        const char16_t* a = reinterpret_cast<const char16_t*>(w.utf16());
        const char16_t* b = reinterpret_cast<const char16_t*>(stored.utf16());
        qsizetype k = 2;
        while (k < n && a[k] == b[k])
            ++k;
        if (k == n)
            return slot.entry;
    }
}
