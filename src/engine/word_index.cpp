/*
 * Grows, rebuilds and clears a WordIndex. insert doubles the slot array before a count would pass
 * three quarters, and grow re-places occupied slots by linear probing. rebuild sizes the array
 * once for n entries, then inserts them. Both clears take a new epoch from a counter shared by the
 * process.
 */
#include "engine/word_index.h"

#include <QHashFunctions>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kSmallestIndex = 1024;

// Whether count words fit in size slots: at most three quarters full.
bool fits(size_t count, size_t size)
{
    // Example: 768 words fit 1024 slots; 769 do not.
    return count * 4 <= size * 3;
}

} // namespace

// A per-process seed, so that no input file can be built to make every word collide.
const quint64 WordIndex::s_seed = mixBits(quint64(QHashSeed::globalSeed()) ^ 0x9E3779B97F4A7C15ULL);

quint32 WordIndex::nextEpoch()
{
    // Atomic, so indexes on different threads never share an epoch.
    static std::atomic<quint32> next{0};
    return ++next;
}

void WordIndex::insert(qint32 entry, quint32 offset, const Key& key)
{
    if (!fits(size_t(m_count) + 1, m_slots.size()))
        grow(m_slots.empty() ? kSmallestIndex : m_slots.size() * 2);
    const size_t mask = m_slots.size() - 1;
    size_t i = homeOf(key.hash, mask);
    // A free slot is always found, since fits keeps a quarter free. Entry 0 marks free, so entries
    // start at 1.
    while (m_slots[i].entry != 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{key.hash, entry, offset, key.prefix};
    ++m_count;
}

void WordIndex::grow(size_t size)
{
    FlatArray<Slot> old;
    old.swap(m_slots);
    m_slots.assignZeroed(size);
    const size_t mask = m_slots.size() - 1;
    for (size_t k = 0; k < old.size(); ++k) {
        const Slot& slot = old[k];
        if (slot.entry == 0)
            continue;
        size_t i = homeOf(slot.hash, mask);
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void WordIndex::rebuild(const WordArena& arena, const quint32* offsets, qint32 n)
{
    clear();
    // Sized once for the words there are.
    size_t size = kSmallestIndex;
    // Example: n = 1000 needs 2048 slots, as 4000 exceeds 3072.
    while (!fits(size_t(n), size))
        size *= 2;
    m_slots.assignZeroed(size);
    for (qint32 i = 1; i <= n; ++i)
        insert(i, offsets[i], keyOf(arena.at(offsets[i])));
}

void WordIndex::clear()
{
    m_slots.release();
    m_count = 0;
    m_epoch = nextEpoch();
}

void WordIndex::clearKeepingStorage()
{
    // Skips the write when nothing was inserted since the slots were zeroed.
    if (m_count > 0)
        std::memset(static_cast<void*>(m_slots.data()), 0, m_slots.size() * sizeof(Slot));
    m_count = 0;
    m_epoch = nextEpoch();
}
