#include "engine/word_table.h"

#include "engine/counting_feedback.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <QHash>
#include <QHashFunctions>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr qint32 kCapacityStep = 500;

std::u16string_view u16(QStringView s)
{
    return {reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())};
}

// Binary comparison: UTF-16 code unit by code unit, a prefix before the longer string.
int compareBinary(QStringView a, QStringView b)
{
    return u16(a).compare(u16(b));
}

bool lessBinary(QStringView a, QStringView b)
{
    return u16(a) < u16(b);
}

// The part of s from the 1-based position start to its end.
QStringView fromPosition(QStringView s, qint32 start)
{
    const qsizetype skip = qMax<qint32>(start, 1) - 1;
    return skip >= s.size() ? QStringView() : s.sliced(skip);
}

[[noreturn]] void raiseOutOfMemory()
{
    throw RunError{ErrorNumber::OutOfMemory, QStringLiteral("Out of memory")};
}

// The steps of the table's binary search; item(i) is the compared text of item i (1-based).
template <typename ItemAt> bool searchSorted(QStringView w, qint32 n, qint32& pos, ItemAt item)
{
    if (n <= 0 || compareBinary(w, item(1)) < 0) {
        pos = -1;
        return false;
    }
    if (compareBinary(w, item(n)) > 0) {
        pos = -(n + 1);
        return false;
    }
    if (n == 1) {
        pos = 1;
        return true;
    }
    qint32 lo = 1, hi = n, mid = n / 2;
    for (;;) {
        const int c = compareBinary(w, item(mid));
        if (c == 0) {
            pos = mid;
            return true;
        }
        if (c > 0) {
            if (mid == hi) {
                pos = -(hi + 1);
                return false;
            }
            lo = mid + 1;
            mid = mid + (hi - mid + 1) / 2;
        } else {
            if (mid == lo) {
                pos = -lo;
                return false;
            }
            hi = mid - 1;
            mid = mid - (mid - lo + 1) / 2;
        }
    }
}

void sortBySortKey(std::vector<WordEntry>& e, qint32 lo, qint32 hi, qint32 start)
{
    auto key = [&](qint32 i) { return fromPosition(e[size_t(i)].sortKey, start); };
    while (lo < hi) {
        qint32 i = lo, j = hi;
        const QString pivotKey = e[size_t(lo + (hi - lo) / 2)].sortKey;
        const QStringView pivot = fromPosition(pivotKey, start);
        while (i <= j) {
            while (i < hi && lessBinary(key(i), pivot))
                ++i;
            while (j > lo && lessBinary(pivot, key(j)))
                --j;
            if (i <= j) {
                if (i < j)
                    std::swap(e[size_t(i)], e[size_t(j)]);
                ++i;
                --j;
            }
        }
        // lo..j and i..hi are disjoint, so the order in which they are sorted does not change
        // the result; the smaller one is sorted first to keep the recursion shallow.
        if (j - lo < hi - i) {
            if (lo < j)
                sortBySortKey(e, lo, j, start);
            lo = i;
        } else {
            if (i < hi)
                sortBySortKey(e, i, hi, start);
            hi = j;
        }
    }
}

} // namespace

// --- WordIndex ---

// A per-process seed, so that no input file can be built to make every word collide.
const quint64 WordIndex::s_seed = mixBits(quint64(QHashSeed::globalSeed()) ^ 0x9E3779B97F4A7C15ULL);

quint32 WordIndex::nextEpoch()
{
    static std::atomic<quint32> next{0};
    return ++next;
}

void WordIndex::insert(qint32 entry, const Key& key, QStringView w)
{
    if (size_t(m_count + 1) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t i = key.hash & mask;
    while (m_slots[i].entry != 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{key.prefix, key.hash, entry, w.size()};
    ++m_count;
}

void WordIndex::grow()
{
    const size_t size = qMax<size_t>(1024, m_slots.size() * 2);
    const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void WordIndex::rebuild(const std::vector<WordEntry>& entries, qint32 n)
{
    clear();
    size_t size = 1024;
    while (size < size_t(n) * 2)
        size *= 2;
    m_slots.assign(size, Slot{});
    for (qint32 i = 1; i <= n; ++i)
        insert(i, keyOf(entries[size_t(i)].word), entries[size_t(i)].word);
}

void WordIndex::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
    m_epoch = nextEpoch();
}

// --- the table ---

WordTable::WordTable()
{
    clear();
}

// The entries vector always holds wordCount() + 1 records (a table left by an interrupted
// growth is brought back to that).
inline void WordTable::fitEntries()
{
    const size_t wanted = size_t(qMax(m_count, 0)) + 1;
    if (m_entries.size() != wanted) [[unlikely]]
        m_entries.resize(wanted);
}

void WordTable::storeNewEntry(QStringView w, const QString* owner)
{
    WordEntry entry;
    entry.word = owner ? *owner : w.toString();
    entry.included = true;
    entry.sortKey = LowerCaseExt(SortKey(w));
    entry.frequency = 1;
    m_entries.push_back(std::move(entry));
}

void WordTable::addOccurrence(QStringView w, const QString* owner, CountingFeedback& feedback)
{
    if (w.size() > m_maxWordLength)
        return;

    try {
        if (m_count <= 0) {
            m_count = 0;
            fitEntries();
            m_index.clear();
            m_inArrivalOrder = false;
            storeNewEntry(w, owner);
            m_count = 1;
            m_index.insert(1, WordIndex::keyOf(w), w);
            if (feedback.wantsNewWords())
                feedback.newWord(m_entries.back().word);
            return;
        }

        fitEntries();
        if (m_index.size() != m_count)
            m_index.rebuild(m_entries, m_count);
        const WordIndex::Key key = WordIndex::keyOf(w);
        if (const qint32 found = m_index.find(m_entries, w, key)) {
            WordEntry& entry = m_entries[size_t(found)];
            entry.frequency = checkedAdd(entry.frequency, 1);
            return;
        }

        if (m_capacity <= m_count)
            m_capacity = checkedAdd(m_capacity, kCapacityStep);
        const qint32 n = checkedAdd(m_count, 1);
        // A word that sorts after the last one keeps the table in word order.
        if (!m_inArrivalOrder && lessBinary(w, m_entries.back().word))
            m_inArrivalOrder = true;
        storeNewEntry(w, owner);
        m_count = n;
        m_index.insert(n, key, w);

        if (n % 10 == 0)
            feedback.distinctWords(n);
        if (feedback.wantsNewWords())
            feedback.newWord(m_entries.back().word);
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

void WordTable::clear()
{
    m_entries.assign(1, WordEntry{});
    m_entries.shrink_to_fit();
    m_capacity = kCapacityStep;
    m_count = 0;
    m_totals = Totals{};
    m_index.clear();
    m_inArrivalOrder = false;
}

void WordTable::add(const QString& word, CountingFeedback& feedback)
{
    addOccurrence(word, &word, feedback);
}

void WordTable::add(QStringView word, CountingFeedback& feedback)
{
    addOccurrence(word, nullptr, feedback);
}

void WordTable::indexAll()
{
    fitEntries();
    if (m_index.size() != m_count)
        m_index.rebuild(m_entries, m_count);
}

void WordTable::addExcluded(qint32 n)
{
    m_totals.excluded = checkedAdd(m_totals.excluded, n);
}

void WordTable::endInput()
{
    for (qint32 i = 1; i <= m_count; ++i) {
        WordEntry& e = m_entries[size_t(i)];
        if (e.frequency != e.frequencyAtInputEnd) {
            ++e.files;
            e.frequencyAtInputEnd = e.frequency;
        }
    }
}

WordTable WordTable::fromEntries(std::vector<WordEntry> entries, const Totals& totals)
{
    WordTable table;
    if (entries.empty())
        entries.resize(1);
    table.m_count = qint32(entries.size()) - 1;
    table.m_capacity = qMax(table.m_count, kCapacityStep);
    table.m_entries = std::move(entries);
    table.m_totals = totals;
    return table;
}

void WordTable::finishReading()
{
    if (!m_inArrivalOrder)
        return;
    fitEntries();
    // Sorted through a compact array of the first four code units of each word, so that most
    // comparisons stay in the cache; whole words decide only between equal beginnings.
    struct Item {
        quint64 prefix;
        qint32 entry;
    };
    const qint32 n = m_count;
    std::vector<Item> items(static_cast<size_t>(n));
    for (qint32 i = 1; i <= n; ++i) {
        const QString& w = m_entries[size_t(i)].word;
        quint64 prefix = 0;
        for (qsizetype k = 0; k < 4; ++k)
            prefix = (prefix << 16) | (k < w.size() ? w[k].unicode() : 0u);
        items[size_t(i - 1)] = Item{prefix, i};
    }
    const std::vector<WordEntry>& entries = m_entries;
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return lessBinary(entries[size_t(a.entry)].word, entries[size_t(b.entry)].word);
    });
    // Entry items[d - 1].entry goes to d: moved in place cycle by cycle (a second table of a
    // million entries costs more in fresh memory than the whole sort).
    std::vector<WordEntry>& e = m_entries;
    for (qint32 d = 1; d <= n; ++d) {
        if (items[size_t(d - 1)].entry == 0 || items[size_t(d - 1)].entry == d)
            continue;
        WordEntry held = std::move(e[size_t(d)]);
        qint32 to = d;
        for (;;) {
            const qint32 from = std::exchange(items[size_t(to - 1)].entry, 0);
            if (from == d) {
                e[size_t(to)] = std::move(held);
                break;
            }
            e[size_t(to)] = std::move(e[size_t(from)]);
            to = from;
        }
    }
    // The index holds arrival positions; it is rebuilt if words are ever added again.
    m_index.clear();
    m_inArrivalOrder = false;
}

QStringList WordTable::wordsInWordOrder()
{
    finishReading();
    QStringList words;
    words.reserve(qMax(m_count, 0));
    for (qint32 i = 1; i <= m_count && size_t(i) < m_entries.size(); ++i)
        words.append(m_entries[size_t(i)].word);
    return words;
}

bool WordTable::findWord(QStringView w, qint32 n, qint32& pos) const
{
    const qint32 inUse = qMin<qint32>(m_count, qint32(m_entries.size()) - 1);
    n = qMin(n, inUse);
    if (m_inArrivalOrder) {
        // Entries 1..n as finishReading would order them; rarely needed, so simply sorted here.
        const qint32 all = inUse;
        std::vector<QStringView> sorted;
        sorted.reserve(size_t(qMax(all, 0)));
        for (qint32 i = 1; i <= all; ++i)
            sorted.emplace_back(m_entries[size_t(i)].word);
        std::sort(sorted.begin(), sorted.end(), lessBinary);
        return searchSorted(w, n, pos, [&](qint32 i) { return sorted[size_t(i - 1)]; });
    }
    return searchSorted(w, n, pos,
                        [&](qint32 i) { return QStringView(m_entries[size_t(i)].word); });
}

void WordTable::sortBySortKey(qint32 lo, qint32 hi, qint32 start)
{
    finishReading();
    lo = qMax(lo, 1);
    hi = qMin<qint32>(hi, qint32(m_entries.size()) - 1);
    ::sortBySortKey(m_entries, lo, hi, start);
}

void WordTable::markIncludedWords(const InclusionRules& rules)
{
    fitEntries();
    for (qint32 i = 1; i <= m_count; ++i) {
        WordEntry& e = m_entries[size_t(i)];
        e.included = true;
        if (rules.ignoreInfrequent && e.frequency < rules.threshold)
            e.included = false;
        if (rules.ignoreShort && e.word.size() < rules.shortWordSize)
            e.included = false;
    }
}

void WordTable::tallyIncludedWords()
{
    fitEntries();
    Totals& t = m_totals;
    t.longestWord = 0;
    t.included = 0;
    t.maxFrequency = 0;
    t.excluded = 0;
    t.occurrences = 0;
    for (qint32 i = 1; i <= m_count; ++i) {
        const WordEntry& e = m_entries[size_t(i)];
        if (!e.included) {
            t.excluded = checkedAdd(t.excluded, 1);
            continue;
        }
        t.included = checkedAdd(t.included, 1);
        t.occurrences = checkedAdd(t.occurrences, e.frequency);
        t.maxFrequency = qMax(t.maxFrequency, e.frequency);
        t.longestWord = qMax<int>(t.longestWord, int(e.word.size()));
    }
}

void WordTable::linkByFrequency(CountingFeedback& feedback)
{
    finishReading();
    fitEntries();
    const qint32 n = m_count;
    for (qint32 i = 1; i <= n; ++i) {
        m_entries[size_t(i)].nextByFrequency = 0;
        m_entries[size_t(i)].frequencyRank = 0;
    }
    m_totals.firstByFrequency = 0;

    // Ranks: the listed entries with a frequency from maxFrequency down to 1, by descending
    // frequency, ties in table order; one sort instead of a table scan per frequency value.
    std::vector<std::pair<qint32, qint32>> order; // (frequency, index)
    for (qint32 i = 1; i <= n; ++i) {
        const WordEntry& e = m_entries[size_t(i)];
        if (e.included && e.frequency >= 1 && e.frequency <= m_totals.maxFrequency)
            order.emplace_back(e.frequency, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    const qint32 ranked = qint32(order.size());
    for (qint32 r = 0; r < ranked; ++r)
        m_entries[size_t(order[size_t(r)].second)].frequencyRank = r + 1;
    if (ranked == 0)
        return;
    m_totals.firstByFrequency = order[0].second;

    // The chain, rank k to rank k + 1, up to the number of listed words.
    const qint32 last = m_totals.included >= 1 ? m_totals.included : ranked;
    for (qint32 k = 1;; ++k) {
        if (k < ranked)
            m_entries[size_t(order[size_t(k - 1)].second)].nextByFrequency =
                order[size_t(k)].second;
        if (k >= last)
            break;
        if ((k + 1) % 1000 == 0)
            feedback.closingStep();
    }
}

void CloseWordTable(WordTable& table, const InclusionRules& rules, CountingFeedback& feedback)
{
    table.sortBySortKey(1, table.wordCount(), 1);
    table.markIncludedWords(rules);
    table.tallyIncludedWords();
    table.linkByFrequency(feedback);
}

bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos, qint32 start)
{
    n = qMin<qint32>(n, qint32(list.size()));
    return searchSorted(value, n, pos,
                        [&](qint32 i) { return fromPosition(list[qsizetype(i) - 1], start); });
}
