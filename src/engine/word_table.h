#pragma once

#include "engine/flat_array.h"
#include "engine/word_arena.h"
#include "engine/word_index.h"
#include "support/run_error.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstring>
#include <vector>

// One distinct word and its counts, for a table built by hand (WordTable::fromEntries).
struct WordEntry {
    QString word;
    qint32 frequency = 0;
    // 1 for the most frequent listed word; 0 when not listed.
    qint32 frequencyRank = 0;
    // The entry of the next listed word in frequency order, or 0.
    qint32 nextByFrequency = 0;
    // How many of the run's inputs hold the word.
    qint32 files = 0;
    bool included = false;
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
// After the closing sort they stand in sort-key order (accents and ligatures folded, lower
// case), and the closing passes mark the listed words, total them and chain them by frequency.
// The words are kept once, in an arena; what is known of each entry lies in arrays indexed by
// entry number (a frequency is four bytes of a dense array); what only the closing passes or
// runs of several inputs need is made when they first need it.
class WordTable {
public:
    WordTable();

    // --- reading ---
    // Empties the table.
    void clear();
    // Empties the table but keeps the memory of its words, index and counts, for a table that is
    // filled again and again (a chunk's): large blocks given back to the system and taken again
    // cost every thread of the process a flush of its address cache.
    void clearKeepingStorage();
    // Words longer than this are not taken (30 unless set).
    void setMaxWordLength(qint32 length) { m_maxWordLength = length; }
    qint32 maxWordLength() const { return m_maxWordLength; }
    // Counts one occurrence of a word (or occurrences of it at once, as when counts made apart
    // are added up). A new word is reported to feedback (newWord when wanted, distinctWords
    // every ten words).
    void add(QStringView word, CountingFeedback& feedback, qint32 occurrences = 1);
    // Appends a word the table does not hold, as the caller knows (counts added up from parts
    // that hold each word once), without looking it up: the index is built again when next
    // needed. Nothing is reported and no length rule applies.
    void appendUnindexed(QStringView word, qint32 frequency);
    // Makes the index cover every entry, so that findIndexed and countIndexed answer for all.
    void indexAll();
    // Whether the index covers every entry.
    bool indexCoversTable() const
    {
        return m_frequencies.size() == size_t(m_count) + 1 && m_index.size() == m_count;
    }
    // While indexCoversTable(): the entry holding w, or 0.
    qint32 findIndexed(QStringView w) const
    {
        return m_index.find(m_arena, w, WordIndex::keyOf(w));
    }
    // While indexCoversTable(): counts one more occurrence of a word the table holds (up to
    // maxLength characters); false when it does not hold it.
    inline bool countIndexed(qint32 maxLength, QStringView w);
    // Changes whenever entry numbers may have changed meaning.
    quint32 indexEpoch() const { return m_index.epoch(); }
    // The frequencies of entries 0..wordCount(), for a caller that counts known entries by
    // number in a tight loop (adding 0 to entry 0 is harmless). Moves when a word is added.
    qint32* frequencies() { return m_frequencies.data(); }
    // One input of several has been read: every word it held counts it among its files.
    // A pass over the distinct words, so the scanner's count of an occurrence stays as it is.
    void endInput();
    // Adds the counts of another table, as if its text had been read into this one after what
    // this one holds: its words not yet here are appended in its order, frequencies are summed,
    // and so are the inputs holding each word that other has ended (what other counted after
    // its last ended input stays to be ended here). New words are reported to feedback as add
    // reports them. Defined in word_table_merge.cpp.
    void merge(const WordTable& other, CountingFeedback& feedback);
    // Merges entries first..last of other as merge does: merging a table's entries range by
    // range, in order, adds and reports what merging it whole does.
    void mergeEntries(const WordTable& other, qint32 first, qint32 last,
                      CountingFeedback& feedback);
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
    // The threads the sorts and closing passes may share out a large table's work between (1
    // unless set; a small table always takes one). The results are the same for any number.
    void setClosingThreads(int threads) { m_closingThreads = qMax(threads, 1); }
    // Sorts entries lo..hi by their sort keys from the 1-based position start on.
    void sortBySortKey(qint32 lo, qint32 hi, qint32 start);
    void markIncludedWords(const InclusionRules& rules);
    void tallyIncludedWords();
    // Ranks the listed words by frequency and chains them; feedback.closingStep() every
    // thousand ranks.
    void linkByFrequency(CountingFeedback& feedback);

    // --- what the table holds, entry by entry (1..wordCount()) ---
    qint32 wordCount() const { return m_count; }
    QStringView word(qint32 i) const { return m_arena.at(m_offsets[size_t(i)]); }
    qint32 frequency(qint32 i) const { return m_frequencies[size_t(i)]; }
    // The word's place in alphabetical order (accents and ligatures folded, lower case), made
    // when asked for.
    QString sortKey(qint32 i) const;
    // Whether the word is listed (every word until markIncludedWords has run).
    bool included(qint32 i) const { return m_included.empty() || m_included[size_t(i)] != 0; }
    // 1 for the most frequent listed word; 0 when not listed or not yet ranked.
    qint32 frequencyRank(qint32 i) const { return m_ranks.empty() ? 0 : m_ranks[size_t(i)]; }
    // The entry of the next listed word in frequency order, or 0.
    qint32 nextByFrequency(qint32 i) const { return m_next.empty() ? 0 : m_next[size_t(i)]; }
    // How many of the run's inputs hold the word, once each input has been ended.
    qint32 files(qint32 i) const { return m_files.empty() ? 0 : m_files[size_t(i)]; }
    // For tests and benchmarks that set up a count by hand.
    void setFrequency(qint32 i, qint32 frequency) { m_frequencies[size_t(i)] = frequency; }
    void setNextByFrequency(qint32 i, qint32 next);
    // For counts added up from parts: once an input has ended, how many inputs hold the word.
    void setFiles(qint32 i, qint32 files) { m_files[size_t(i)] = files; }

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
    void storeNewEntry(QStringView w, qint32 frequency);
    void startEntries();
    void prepareNextEntry(QStringView w);
    // The files holding each word and the frequency as the last input ended, made when the first
    // input ends (or a table with ended inputs is merged in).
    void makeInputArrays();
    void fitEntries();
    // The entries' order by word (binary, UTF-16): entry numbers, the first word first.
    std::vector<qint32> wordOrder() const;
    // Entry order[d - 1] becomes entry d, in every array.
    void reorder(const std::vector<qint32>& order);
    // The entries to rank, by descending frequency, ties in table order.
    std::vector<qint32> entriesByFrequency() const;

    WordArena m_arena;
    // Entry i's word in the arena, and its frequency; both hold wordCount() + 1 values.
    FlatArray<quint32> m_offsets;
    FlatArray<qint32> m_frequencies;
    // Made when first needed (else empty): with the first ended input, the files holding each
    // word and the frequency as the last input ended (a word whose frequency moved since is in
    // the input that ends next); with the closing passes, the listed words and their chain.
    FlatArray<qint32> m_files;
    FlatArray<qint32> m_frequencyAtInputEnd;
    FlatArray<quint8> m_included;
    FlatArray<qint32> m_ranks;
    FlatArray<qint32> m_next;
    qint32 m_count = 0;
    qint32 m_capacity = 500;
    qint32 m_maxWordLength = 30;
    Totals m_totals;
    WordIndex m_index;
    bool m_inArrivalOrder = false; // entries not yet put in word order
    int m_closingThreads = 1;
};

// The closing sort and the three passes, as a run ends.
void CloseWordTable(WordTable& table, const InclusionRules& rules, CountingFeedback& feedback);
// Binary search over a sorted list (index 0 is the first item); pos is 1-based like findWord's.
bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos, qint32 start);

// --- counting a known word, inline: it runs for every occurrence the run cache does not settle

bool WordTable::countIndexed(qint32 maxLength, QStringView w)
{
    if (w.isEmpty() || w.size() > maxLength)
        return false;
    const qint32 found = findIndexed(w);
    if (found == 0)
        return false;
    qint32& frequency = m_frequencies[size_t(found)];
    frequency = checkedAdd(frequency, 1);
    return true;
}
