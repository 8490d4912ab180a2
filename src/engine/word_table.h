#pragma once

#include "support/run_error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <vector>

struct Context;

// One distinct word of a run and how often it occurred.
struct WordEntry {
    QString strWord;
    QString strSortKey;
    qint32 lngFreq = 0;
    qint32 lngFreqRank = 0;
    qint32 lngNextByFreq = 0;
    bool blnInclude = false;
};

// Finds a word's entry in O(1) while words are being read (open addressing over entry indices,
// linear probing, a power-of-two number of slots at most half full).
class WordIndex {
public:
    // What a lookup compares first: the word's hash (seeded per process) and its first four
    // UTF-16 units, both taken in one pass over the word.
    struct Key {
        quint64 prefix = 0;
        quint32 hash = 0;
    };
    static inline Key keyOf(QStringView w);

    // Index of the entry holding w, or 0.
    inline qint32 find(const std::vector<WordEntry>& entries, QStringView w, const Key& key) const;
    // w: the entry's word.
    void insert(qint32 entry, const Key& key, QStringView w);
    // Covers entries 1..n afresh.
    void rebuild(const std::vector<WordEntry>& entries, qint32 n);
    void clear();
    qint32 size() const { return m_count; }
    // Changes whenever entry numbers may have changed meaning (the index was cleared or built
    // afresh), so that whatever remembers entry numbers knows to forget them.
    quint32 epoch() const { return m_epoch; }

private:
    // The length and first four code units of the word are kept here, so that most lookups
    // never touch the entry (short words are settled here altogether).
    struct Slot {
        quint64 prefix = 0;
        quint32 hash = 0;
        qint32 entry = 0; // 0: free
        qsizetype length = 0;
    };
    void grow();
    // Up to four UTF-16 units as one number (the first in the low bits).
    static inline quint64 loadUnits(const char16_t* p, size_t n);
    static inline quint64 mixBits(quint64 h);

    static const quint64 s_seed;
    std::vector<Slot> m_slots;
    qint32 m_count = 0;
    quint32 m_epoch = 0;
};

// The table of distinct words. Entries 1..lngNumWords are in use; entry 0 is never used.
// entries.size() is lngNumWords + 1; capacity counts the usable entries and grows in steps of 500.
// Once reading has ended (FinishReading), the table is ordered by strWord; after the closing sort,
// by strSortKey. While words are still being read they stand in the order they first occurred and
// an index finds them, so an occurrence costs O(1); FinishReading puts them in strWord order.
struct WordTable {
    std::vector<WordEntry> entries = std::vector<WordEntry>(1);
    qint32 capacity = 500; // usable entries; grows in steps of 500

    qint32 lngNumWords = 0;
    qint32 lngNumWordsIncluded = 0;
    qint32 lngNumWordsExcluded = 0;
    qint32 lngNumOccurrences = 0;
    qint32 lngMaxFrequency = 0;
    int intMaxWordLengthFound = 0;
    qint32 lngFirstFreq = 0;

    // Reading-phase bookkeeping of word_table.cpp; other code leaves these alone.
    WordIndex index;
    bool inArrivalOrder = false; // entries not yet put in strWord order
};

// --- the index's lookup, inline: it runs for every occurrence of a word ---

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
    Key key;
    key.prefix = loadUnits(p, n);
    h = (h ^ key.prefix) * 0xBF58476D1CE4E5B9ULL;
    if (n > 4) {
        for (p += 4, n -= 4; n >= 4; n -= 4, p += 4) {
            h ^= h >> 29;
            h = (h ^ loadUnits(p, 4)) * 0xBF58476D1CE4E5B9ULL;
        }
        if (n > 0)
            h = (h ^ (h >> 29) ^ loadUnits(p, n)) * 0x94D049BB133111EBULL;
    }
    key.hash = quint32(mixBits(h));
    return key;
}

qint32 WordIndex::find(const std::vector<WordEntry>& entries, QStringView w, const Key& key) const
{
    if (m_slots.empty())
        return 0;
    const size_t mask = m_slots.size() - 1;
    const qsizetype n = w.size();
    for (size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry == 0)
            return 0;
        if (slot.hash != key.hash || slot.length != n || slot.prefix != key.prefix)
            continue;
        if (n <= 4)
            return slot.entry;
        // The rest of the word, compared here rather than through the library call.
        const char16_t* a = reinterpret_cast<const char16_t*>(w.utf16());
        const char16_t* b =
            reinterpret_cast<const char16_t*>(entries[size_t(slot.entry)].strWord.constData());
        qsizetype k = 4;
        while (k < n && a[k] == b[k])
            ++k;
        if (k == n)
            return slot.entry;
    }
}

inline bool IndexCoversTable(const WordTable& table)
{
    return table.lngNumWords > 0 && table.entries.size() == size_t(table.lngNumWords) + 1 &&
           table.index.size() == table.lngNumWords;
}

inline bool CountIndexedWord(WordTable& table, qint32 maxLength, QStringView w)
{
    if (w.isEmpty() || w.size() > maxLength)
        return false;
    const qint32 found = table.index.find(table.entries, w, WordIndex::keyOf(w));
    if (found == 0)
        return false;
    WordEntry& entry = table.entries[size_t(found)];
    entry.lngFreq = checkedAdd(entry.lngFreq, 1);
    return true;
}

inline qint32 FindIndexedWord(const WordTable& table, QStringView w)
{
    return IndexCoversTable(table) ? table.index.find(table.entries, w, WordIndex::keyOf(w)) : 0;
}

inline bool CountKnownWord(WordTable& table, qint32 maxLength, QStringView w)
{
    return IndexCoversTable(table) && CountIndexedWord(table, maxLength, w);
}

// Recreates the table empty with capacity 500.
void RecreateWordTable(WordTable& table);
// Counts one accepted occurrence of a word (live display, counters, growth).
void AddWordToList(const Context& ctx, const QString& strWord);
void AddWordToList(const Context& ctx, QStringView strWord);
// The common case of AddWordToList in one step: counts one more occurrence of a word the table
// already holds, when nothing else is to be done (maxLength: intMaxPermittedWordLength). False
// when AddWordToList must take the word.
inline bool CountKnownWord(WordTable& table, qint32 maxLength, QStringView w);
// CountKnownWord in two halves, for a caller that knows the index is in step with the table
// (IndexCoversTable) across many words.
inline bool IndexCoversTable(const WordTable& table);
inline bool CountIndexedWord(WordTable& table, qint32 maxLength, QStringView w);
// The entry holding w while the index is in step with the table, or 0.
inline qint32 FindIndexedWord(const WordTable& table, QStringView w);
// Ends the reading phase: puts the entries in ascending strWord order. Cheap when they already
// are; anything that reads the table in word order while or after reading calls it first.
void FinishReading(WordTable& table);
// The words 1..lngNumWords in ascending strWord order (ends the reading phase).
QStringList WordsInWordOrder(WordTable& table);
// Binary search over entries 1..n by strWord: true with pos = the entry, or false with
// pos = -(insertion point). While words are still being read it answers as if FinishReading had
// run (pos is then the word's place in strWord order), at linear cost.
bool FindWord(const WordTable& table, QStringView w, qint32 n, qint32& pos);
void QuickSortWordTable(WordTable& table, qint32 lo, qint32 hi, qint32 start);
void MarkIncludedWords(const Context& ctx);
void TallyIncludedWords(const Context& ctx);
void LinkByFrequency(const Context& ctx);
// The closing sort and the three passes, as a run ends.
void CloseWordTable(const Context& ctx);
// Binary search over a sorted list (index 0 is the first item); pos is 1-based like FindWord's.
bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos, qint32 start);
