#include "engine/candidate_cache.h"

#include <QHashFunctions>
#include <QtAlgorithms>
#include <algorithm>
#include <utility>

// Seeded per process, like the word index: no input can be built to make every run collide.
const quint64 CandidateCache::s_seed =
    qHash(quint64(0x2545F4914F6CDD1DULL), QHashSeed::globalSeed());

const CandidateCache::Slot CandidateCache::s_free{};

void CandidateCache::insert(const char16_t* p, const Key& key, qint32 outcome)
{
    if (key.length <= 0 || key.length > kMaxLength || m_count >= kMaxRuns)
        return;
    Q_ASSERT(std::all_of(p, p + key.length, [](char16_t c) { return c <= 0xFF; }));
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(key.check) >> m_shift;
    while (m_slots[i].check != 0)
        i = (i + 1) & mask;
    Slot slot{key.head, key.check, outcome};
    if (key.length > 8) {
        slot.outcome = qint32(m_longRuns.size());
        m_longRuns.push_back(LongRun{outcome, quint32(m_tails.size())});
        for (qsizetype k = 8; k < key.length; ++k)
            m_tails.push_back(quint8(p[k]));
    }
    m_slots[i] = slot;
    ++m_count;
}

void CandidateCache::grow()
{
    const size_t size = qMax<size_t>(1024, m_slots.size() * 2);
    const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const size_t mask = size - 1;
    m_shift = 32 - qCountTrailingZeroBits(quint64(size));
    for (const Slot& slot : old) {
        if (slot.check == 0)
            continue;
        size_t i = size_t(slot.check) >> m_shift;
        while (m_slots[i].check != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void CandidateCache::clear()
{
    if (m_count == 0)
        return;
    // The slots are kept, all free: a scanner that counts one chunk of a text after another
    // forgets its runs at every chunk, and a block of several megabytes given back to the system
    // and taken again costs every thread of the process a flush of its address cache.
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_longRuns.clear();
    m_tails.clear();
    m_count = 0;
}
