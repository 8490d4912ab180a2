#pragma once

#include "support/run_error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <vector>

// One distinct word of a run and how often it occurred.
struct WordEntry {
    QString word;
    // The word's place in alphabetical order (accents and ligatures folded, lower case).
    QString sortKey;
    qint32 frequency = 0;
    // 1 for the most frequent listed word; 0 when not listed.
    qint32 frequencyRank = 0;
    // The entry of the next listed word in frequency order, or 0.
    qint32 nextByFrequency = 0;
    // How many of the run's inputs hold the word, once each input has been ended.
    qint32 files = 0;
    // The frequency when the last input ended: a word whose frequency moved since is in the
    // input that ends next.
    qint32 frequencyAtInputEnd = 0;
    bool included = false;
};

// Finds a word's entry in O(1) while words are being read (open addressing over entry indices,
// linear probing, a power-of-two number of slots at most half full).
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
    // afresh, or is another index); no two indexes share one, so that whatever remembers entry
    // numbers knows to forget them.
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
    quint32 m_epoch;
    static quint32 nextEpoch();
};

class CountingFeedback;

// Which words of the table are listed: the settings' threshold and short-word rules.
struct InclusionRules {
    bool ignoreInfrequent = false;
    qint32 threshold = 2;
    bool ignoreShort = false;
    int shortWordSize = 3;
};

// The table of distinct words. Entries 1..wordCount() are in use; entry 0 is never used.
// While words are being read they stand in the order they first occurred and an index finds
// them, so an occurrence costs O(1); finishReading() puts them in word order (binary, UTF-16).
// After the closing sort they stand in sortKey order, and the closing passes mark the listed
// words, total them and chain them by frequency.
class WordTable {
public:
    WordTable();

    // --- reading ---
    // Empties the table.
    void clear();
    // Words longer than this are not taken (30 unless set).
    void setMaxWordLength(qint32 length) { m_maxWordLength = length; }
    qint32 maxWordLength() const { return m_maxWordLength; }
    // Counts one occurrence of a word. A new word is reported to feedback (newWord when wanted,
    // distinctWords every ten words).
    void add(QStringView word, CountingFeedback& feedback);
    // The same, sharing the text of a word that is new.
    void add(const QString& word, CountingFeedback& feedback);
    // Makes the index cover every entry, so that findIndexed and countIndexed answer for all.
    void indexAll();
    // Whether the index covers every entry.
    bool indexCoversTable() const
    {
        return m_entries.size() == size_t(m_count) + 1 && m_index.size() == m_count;
    }
    // While indexCoversTable(): the entry holding w, or 0.
    qint32 findIndexed(QStringView w) const
    {
        return m_index.find(m_entries, w, WordIndex::keyOf(w));
    }
    // While indexCoversTable(): counts one more occurrence of a word the table holds (up to
    // maxLength characters); false when it does not hold it.
    inline bool countIndexed(qint32 maxLength, QStringView w);
    // Changes whenever entry numbers may have changed meaning.
    quint32 indexEpoch() const { return m_index.epoch(); }
    // Entries 0..wordCount(), for a caller that counts known entries by number in a tight loop.
    WordEntry* entryData() { return m_entries.data(); }
    // One input of several has been read: every word it held counts it among its files.
    // A pass over the distinct words, so the scanner's count of an occurrence stays as it is.
    void endInput();
    // Ends the reading phase: puts the entries in ascending word order. Cheap when they
    // already are; anything that reads the table in word order calls it first.
    void finishReading();
    // The words in ascending word order (ends the reading phase).
    QStringList wordsInWordOrder();
    // Binary search over entries 1..n by word: true with pos = the entry, or false with
    // pos = -(insertion point). While words are still being read it answers as if
    // finishReading had run, at linear cost.
    bool findWord(QStringView w, qint32 n, qint32& pos) const;

    // --- closing ---
    // Sorts entries lo..hi by their sort keys from the 1-based position start on.
    void sortBySortKey(qint32 lo, qint32 hi, qint32 start);
    void markIncludedWords(const InclusionRules& rules);
    void tallyIncludedWords();
    // Ranks the listed words by frequency and chains them; feedback.closingStep() every
    // thousand ranks.
    void linkByFrequency(CountingFeedback& feedback);

    // --- what the table holds ---
    qint32 wordCount() const { return m_count; }
    const WordEntry& entry(qint32 i) const { return m_entries[size_t(i)]; }
    WordEntry& entry(qint32 i) { return m_entries[size_t(i)]; }
    // Entries are added in steps of 500; the usable entries reserved so far.
    qint32 capacity() const { return m_capacity; }
    // The totals of the closing passes.
    struct Totals {
        qint32 included = 0;
        qint32 excluded = 0;
        // Occurrences of the listed words.
        qint32 occurrences = 0;
        qint32 maxFrequency = 0;
        int longestWord = 0;
        // The entry of the most frequent listed word, or 0.
        qint32 firstByFrequency = 0;
    };
    const Totals& totals() const { return m_totals; }
    qint32 includedCount() const { return m_totals.included; }
    qint32 excludedCount() const { return m_totals.excluded; }
    qint32 listedOccurrences() const { return m_totals.occurrences; }
    qint32 maxFrequency() const { return m_totals.maxFrequency; }
    int longestWordLength() const { return m_totals.longestWord; }
    qint32 firstByFrequency() const { return m_totals.firstByFrequency; }
    // Words left out of the list by a rule the table does not know of (the words-to-ignore
    // list) are added to the excluded count.
    void addExcluded(qint32 n);

    // A finished table as given: entries (in word order, entry 0 unused) and their totals, for
    // tables built by hand.
    static WordTable fromEntries(std::vector<WordEntry> entries, const Totals& totals);

private:
    void addOccurrence(QStringView w, const QString* owner, CountingFeedback& feedback);
    void storeNewEntry(QStringView w, const QString* owner);
    void fitEntries();

    std::vector<WordEntry> m_entries = std::vector<WordEntry>(1);
    qint32 m_count = 0;
    qint32 m_capacity = 500;
    qint32 m_maxWordLength = 30;
    Totals m_totals;
    WordIndex m_index;
    bool m_inArrivalOrder = false; // entries not yet put in word order
};

// The closing sort and the three passes, as a run ends.
void CloseWordTable(WordTable& table, const InclusionRules& rules, CountingFeedback& feedback);
// Binary search over a sorted list (index 0 is the first item); pos is 1-based like findWord's.
bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos, qint32 start);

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
            reinterpret_cast<const char16_t*>(entries[size_t(slot.entry)].word.constData());
        qsizetype k = 4;
        while (k < n && a[k] == b[k])
            ++k;
        if (k == n)
            return slot.entry;
    }
}

bool WordTable::countIndexed(qint32 maxLength, QStringView w)
{
    if (w.isEmpty() || w.size() > maxLength)
        return false;
    const qint32 found = findIndexed(w);
    if (found == 0)
        return false;
    WordEntry& e = m_entries[size_t(found)];
    e.frequency = checkedAdd(e.frequency, 1);
    return true;
}
