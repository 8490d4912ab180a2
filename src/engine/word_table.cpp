#include "engine/word_table.h"

#include "engine/counting_feedback.h"
#include "support/parallel_for.h"
#include "support/parallel_sort.h"
#include "support/run_error.h"
#include "support/word_normalization.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr qint32 kCapacityStep = 500;
// A sort or pass over fewer words than this for each thread is not worth another thread.
constexpr size_t kWordsPerThread = 16384;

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

// The first eight code units of a text as two numbers, the first unit in the high bits and
// missing ones 0: they compare as the texts do, but for texts that agree in the eight (or
// differ only by trailing units 0), which the texts themselves then decide.
struct LeadingUnits {
    quint64 high = 0;
    quint64 low = 0;

    explicit LeadingUnits(QStringView s)
    {
        const qsizetype n = s.size();
        for (qsizetype k = 0; k < 4; ++k)
            high = (high << 16) | (k < n ? s[k].unicode() : 0u);
        for (qsizetype k = 4; k < 8; ++k)
            low = (low << 16) | (k < n ? s[k].unicode() : 0u);
    }
    LeadingUnits() = default;
    bool operator==(const LeadingUnits&) const = default;
    bool operator<(const LeadingUnits& o) const
    {
        return high != o.high ? high < o.high : low < o.low;
    }
};

// A text to sort with the leading units of its key kept beside it, so that most comparisons
// stay within the array being sorted.
struct SortItem {
    LeadingUnits leading;
    quint32 key; // the key's offset in the arena of keys, or kKeyIsWord
    qint32 entry;
};
constexpr quint32 kKeyIsWord = 0xFFFFFFFFu;

// Whether a word is its own sort key: nothing in it to lower-case, fold or expand.
bool isOwnSortKey(QStringView w)
{
    for (QChar c : w) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z'))
            return false;
    }
    return true;
}

QString sortKeyOf(QStringView w)
{
    return LowerCaseExt(SortKey(w));
}

// One partition step of the closing quicksort over items[lo..hi]: afterwards lo..j and i..hi
// (j < i) are the parts left to sort, every item of the first not after any of the second.
template <typename Less>
std::pair<qint32, qint32> partitionItems(std::vector<SortItem>& items, qint32 lo, qint32 hi,
                                         const Less& less)
{
    qint32 i = lo, j = hi;
    const SortItem pivot = items[size_t(lo + (hi - lo) / 2)];
    while (i <= j) {
        while (i < hi && less(items[size_t(i)], pivot))
            ++i;
        while (j > lo && less(pivot, items[size_t(j)]))
            --j;
        if (i <= j) {
            if (i < j)
                std::swap(items[size_t(i)], items[size_t(j)]);
            ++i;
            --j;
        }
    }
    return {j, i};
}

template <typename KeyOf> auto lessByKey(const KeyOf& keyOf)
{
    return [&keyOf](const SortItem& a, const SortItem& b) {
        if (!(a.leading == b.leading))
            return a.leading < b.leading;
        return lessBinary(keyOf(a), keyOf(b));
    };
}

// Quicksort of items[lo..hi] (positions) by key(item): the partition steps decide where equal
// keys end up, so they are those the table has always taken.
template <typename KeyOf>
void quicksortItems(std::vector<SortItem>& items, qint32 lo, qint32 hi, const KeyOf& keyOf)
{
    const auto less = lessByKey(keyOf);
    while (lo < hi) {
        const auto [j, i] = partitionItems(items, lo, hi, less);
        // lo..j and i..hi are disjoint, so the order in which they are sorted does not change
        // the result; the smaller one is sorted first to keep the recursion shallow.
        if (j - lo < hi - i) {
            if (lo < j)
                quicksortItems(items, lo, j, keyOf);
            lo = i;
        } else {
            if (i < hi)
                quicksortItems(items, i, hi, keyOf);
            hi = j;
        }
    }
}

// The same quicksort on several threads: the first partition steps are taken level by level,
// the ranges of a level side by side, until there are ranges enough to share out; each is then
// sorted whole. Ranges never overlap, so the result is the one-thread sort's.
template <typename KeyOf>
void quicksortItems(std::vector<SortItem>& items, qint32 lo, qint32 hi, const KeyOf& keyOf,
                    int threads)
{
    if (threads <= 1) {
        quicksortItems(items, lo, hi, keyOf);
        return;
    }
    struct Range {
        qint32 lo = 0, hi = -1;
    };
    const auto less = lessByKey(keyOf);
    const size_t wanted = size_t(threads) * 4;
    const qint64 smallRange = qMax<qint64>((qint64(hi) - lo + 1) / qint64(wanted), 1024);
    std::vector<Range> ranges{{lo, hi}};
    std::vector<Range> whole;
    while (!ranges.empty() && ranges.size() + whole.size() < wanted) {
        std::vector<Range> parts(2 * ranges.size());
        runTasks(threads, ranges.size(), [&](size_t r) {
            const Range range = ranges[r];
            const auto [j, i] = partitionItems(items, range.lo, range.hi, less);
            parts[2 * r] = {range.lo, j};
            parts[2 * r + 1] = {i, range.hi};
        });
        ranges.clear();
        for (const Range& part : parts) {
            if (part.lo >= part.hi)
                continue;
            (qint64(part.hi) - part.lo + 1 <= smallRange ? whole : ranges).push_back(part);
        }
    }
    whole.insert(whole.end(), ranges.begin(), ranges.end());
    // The largest first, so that no thread is left with a large one at the end.
    std::sort(whole.begin(), whole.end(),
              [](const Range& a, const Range& b) { return a.hi - a.lo > b.hi - b.lo; });
    runTasks(threads, whole.size(),
             [&](size_t r) { quicksortItems(items, whole[r].lo, whole[r].hi, keyOf); });
}

// The sort item of entry i (from position start on); a key the word is not itself is made into
// keys.
SortItem makeSortItem(const WordTable& table, qint32 i, qint32 start, WordArena& keys,
                      QString& made)
{
    const QStringView w = table.word(i);
    SortItem item{LeadingUnits(), kKeyIsWord, i};
    QStringView key = w;
    if (!isOwnSortKey(w)) {
        made = sortKeyOf(w);
        if (made != w) {
            item.key = keys.append(made);
            key = made;
        }
    }
    item.leading = LeadingUnits(fromPosition(key, start));
    return item;
}

// The entries lo..hi of table with their sort keys (from position start on), for the closing
// sort. With several threads each makes the keys of its part into an arena of its own, and
// they are then copied side by side into keys, every part's where the one before ends.
void makeSortItems(const WordTable& table, qint32 lo, qint32 hi, qint32 start, WordArena& keys,
                   std::vector<SortItem>& items, int threads)
{
    items.clear();
    const size_t n = size_t(hi - lo + 1);
    QString made;
    if (threads <= 1) {
        items.reserve(n);
        for (qint32 i = lo; i <= hi; ++i)
            items.push_back(makeSortItem(table, i, start, keys, made));
        return;
    }
    items.resize(n);
    std::vector<WordArena> partKeys(static_cast<size_t>(threads));
    parallelFor(threads, n, [&](size_t part, size_t begin, size_t end) {
        QString partMade;
        for (size_t k = begin; k < end; ++k)
            items[k] = makeSortItem(table, lo + qint32(k), start, partKeys[part], partMade);
    });
    std::vector<size_t> base(partKeys.size());
    size_t units = 0;
    for (size_t p = 0; p < partKeys.size(); ++p) {
        base[p] = units;
        units += partKeys[p].unitCount();
    }
    if (units == 0)
        return;
    const quint32 first = keys.makeRoom(units);
    parallelFor(threads, n, [&](size_t part, size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            SortItem& item = items[k];
            if (item.key == kKeyIsWord)
                continue;
            const QStringView key = partKeys[part].at(item.key);
            item.key = first + quint32(base[part]) + item.key;
            keys.writeAt(item.key, key);
        }
    });
}

// a[d] = a[order[d - 1]] for d = 1..order.size(); a holds one value more than order.
template <typename T>
void reorderArray(FlatArray<T>& a, const std::vector<qint32>& order, int threads)
{
    if (a.empty())
        return;
    FlatArray<T> moved;
    moved.resizeUninitialized(a.size());
    moved[0] = a[0];
    parallelFor(threads, a.size() - 1, [&](size_t, size_t begin, size_t end) {
        for (size_t d = begin + 1; d <= end; ++d)
            moved[d] = a[size_t(order[d - 1])];
    });
    a.swap(moved);
}

} // namespace

// --- the table ---

WordTable::WordTable()
{
    clear();
}

// The arrays of entries always hold wordCount() + 1 values (a table left by an interrupted
// growth is brought back to that).
inline void WordTable::fitEntries()
{
    const size_t wanted = size_t(qMax(m_count, 0)) + 1;
    if (m_frequencies.size() != wanted || m_offsets.size() != wanted) [[unlikely]] {
        m_offsets.resize(wanted);
        m_frequencies.resize(wanted);
        for (FlatArray<qint32>* a : {&m_files, &m_frequencyAtInputEnd, &m_ranks, &m_next})
            if (!a->empty())
                a->resize(wanted);
        if (!m_included.empty())
            m_included.resize(wanted, 1);
    }
}

// A table without words (its count left at 0, or below by an interrupted growth) made ready for
// its first entry.
inline void WordTable::startEntries()
{
    m_count = 0;
    fitEntries();
    m_index.clearKeepingStorage();
    m_inArrivalOrder = false;
}

// Before a new word is stored after entry m_count: the capacity grows in steps, and a word that
// sorts after the last one keeps the table in word order.
inline void WordTable::prepareNextEntry(QStringView w)
{
    if (m_capacity <= m_count)
        m_capacity = checkedAdd(m_capacity, kCapacityStep);
    if (!m_inArrivalOrder && lessBinary(w, word(m_count)))
        m_inArrivalOrder = true;
}

void WordTable::storeNewEntry(QStringView w, qint32 frequency)
{
    // Each array grows before the count does, so that running out of memory leaves the table
    // as it was but for values beyond its count, which fitEntries drops.
    m_offsets.push_back(m_arena.append(w));
    m_frequencies.push_back(frequency);
    for (FlatArray<qint32>* a : {&m_files, &m_frequencyAtInputEnd, &m_ranks, &m_next})
        if (!a->empty())
            a->push_back(0);
    if (!m_included.empty())
        m_included.push_back(1);
}

void WordTable::add(QStringView w, CountingFeedback& feedback, qint32 occurrences)
{
    if (w.size() > m_maxWordLength)
        return;

    try {
        if (m_count <= 0) {
            startEntries();
            storeNewEntry(w, occurrences);
            m_count = 1;
            m_index.insert(1, m_offsets[1], WordIndex::keyOf(w));
            if (feedback.wantsNewWords())
                feedback.newWord(word(1));
            return;
        }

        fitEntries();
        if (m_index.size() != m_count)
            m_index.rebuild(m_arena, m_offsets.data(), m_count);
        const WordIndex::Key key = WordIndex::keyOf(w);
        if (const qint32 found = m_index.find(m_arena, w, key)) {
            qint32& frequency = m_frequencies[size_t(found)];
            frequency = checkedAdd(frequency, occurrences);
            return;
        }

        const qint32 n = checkedAdd(m_count, 1);
        prepareNextEntry(w);
        storeNewEntry(w, occurrences);
        m_count = n;
        m_index.insert(n, m_offsets[size_t(n)], key);

        if (n % 10 == 0)
            feedback.distinctWords(n);
        if (feedback.wantsNewWords())
            feedback.newWord(word(n));
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

void WordTable::appendUnindexed(QStringView w, qint32 frequency)
{
    try {
        if (m_count <= 0) {
            startEntries();
        } else {
            fitEntries();
            prepareNextEntry(w);
        }
        const qint32 n = checkedAdd(m_count, 1);
        storeNewEntry(w, frequency);
        m_count = n;
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

void WordTable::clear()
{
    m_arena.clear();
    m_offsets.release();
    m_frequencies.release();
    for (FlatArray<qint32>* a : {&m_files, &m_frequencyAtInputEnd, &m_ranks, &m_next})
        a->release();
    m_included.release();
    m_index.clear();
    clearKeepingStorage();
}

void WordTable::clearKeepingStorage()
{
    m_arena.clearKeepingStorage();
    m_offsets.clear();
    m_frequencies.clear();
    m_offsets.push_back(0);
    m_frequencies.push_back(0);
    for (FlatArray<qint32>* a : {&m_files, &m_frequencyAtInputEnd, &m_ranks, &m_next})
        a->clear();
    m_included.clear();
    m_capacity = kCapacityStep;
    m_count = 0;
    m_totals = Totals{};
    m_index.clearKeepingStorage();
    m_inArrivalOrder = false;
}

void WordTable::indexAll()
{
    fitEntries();
    if (m_index.size() != m_count)
        m_index.rebuild(m_arena, m_offsets.data(), m_count);
}

void WordTable::addExcluded(qint32 n)
{
    m_totals.excluded = checkedAdd(m_totals.excluded, n);
}

QString WordTable::sortKey(qint32 i) const
{
    return sortKeyOf(word(i));
}

void WordTable::setNextByFrequency(qint32 i, qint32 next)
{
    if (m_next.empty())
        m_next.resize(size_t(m_count) + 1, 0);
    m_next[size_t(i)] = next;
}

void WordTable::makeInputArrays()
{
    try {
        fitEntries();
        if (m_files.empty()) {
            m_files.resize(size_t(m_count) + 1, 0);
            m_frequencyAtInputEnd.resize(size_t(m_count) + 1, 0);
        }
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

void WordTable::endInput()
{
    makeInputArrays();
    for (qint32 i = 1; i <= m_count; ++i) {
        const qint32 frequency = m_frequencies[size_t(i)];
        if (frequency != m_frequencyAtInputEnd[size_t(i)]) {
            ++m_files[size_t(i)];
            m_frequencyAtInputEnd[size_t(i)] = frequency;
        }
    }
}

WordTable WordTable::fromEntries(std::vector<WordEntry> entries, const Totals& totals)
{
    WordTable table;
    if (entries.empty())
        entries.resize(1);
    const qint32 n = qint32(entries.size()) - 1;
    table.m_files.resize(size_t(n) + 1, 0);
    table.m_included.resize(size_t(n) + 1, 0);
    table.m_ranks.resize(size_t(n) + 1, 0);
    table.m_next.resize(size_t(n) + 1, 0);
    for (qint32 i = 1; i <= n; ++i) {
        const WordEntry& e = entries[size_t(i)];
        table.m_offsets.push_back(table.m_arena.append(e.word));
        table.m_frequencies.push_back(e.frequency);
        table.m_files[size_t(i)] = e.files;
        table.m_included[size_t(i)] = e.included ? 1 : 0;
        table.m_ranks[size_t(i)] = e.frequencyRank;
        table.m_next[size_t(i)] = e.nextByFrequency;
    }
    table.m_count = n;
    table.m_capacity = qMax(n, kCapacityStep);
    table.m_totals = totals;
    return table;
}

std::vector<qint32> WordTable::wordOrder() const
{
    // Sorted through a compact array of the first eight code units of each word, so that most
    // comparisons stay in the cache; whole words decide only between equal beginnings. The
    // words are distinct, so however the sort is shared out there is one order.
    struct Item {
        LeadingUnits leading;
        qint32 entry;
    };
    const qint32 n = m_count;
    const int threads = threadsFor(m_closingThreads, size_t(n), kWordsPerThread);
    std::vector<Item> items(static_cast<size_t>(n));
    parallelFor(threads, size_t(n), [&](size_t, size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            items[k] = Item{LeadingUnits(word(qint32(k) + 1)), qint32(k) + 1};
    });
    parallelSort(
        items,
        [&](const Item& a, const Item& b) {
            if (!(a.leading == b.leading))
                return a.leading < b.leading;
            return lessBinary(word(a.entry), word(b.entry));
        },
        threads);
    std::vector<qint32> order(static_cast<size_t>(n));
    parallelFor(threads, size_t(n), [&](size_t, size_t begin, size_t end) {
        for (size_t d = begin; d < end; ++d)
            order[d] = items[d].entry;
    });
    return order;
}

void WordTable::reorder(const std::vector<qint32>& order)
{
    // The index holds the old numbers; it is rebuilt if words are ever added again.
    m_index.clear();
    // The words are copied into a new arena in their new order: the passes that follow (the
    // closing ones, the listings) then read it from start to end instead of at random. With
    // several threads each copies a part, at the place the words before it end.
    const size_t n = m_offsets.size() - 1;
    const int threads = threadsFor(m_closingThreads, n, kWordsPerThread);
    WordArena arena;
    FlatArray<quint32> offsets;
    offsets.resizeUninitialized(m_offsets.size());
    offsets[0] = 0;
    if (threads <= 1) {
        arena.reserve(m_arena.unitCount());
        for (size_t d = 1; d <= n; ++d)
            offsets[d] = arena.append(m_arena.at(m_offsets[size_t(order[d - 1])]));
    } else {
        std::vector<size_t> partUnits(size_t(threads), 0);
        parallelFor(threads, n, [&](size_t part, size_t begin, size_t end) {
            size_t units = 0;
            for (size_t d = begin + 1; d <= end; ++d)
                units += WordArena::unitsFor(m_arena.at(m_offsets[size_t(order[d - 1])]).size());
            partUnits[part] = units;
        });
        size_t units = 0;
        for (size_t& part : partUnits)
            units += std::exchange(part, units);
        const quint32 first = arena.makeRoom(units);
        parallelFor(threads, n, [&](size_t part, size_t begin, size_t end) {
            size_t at = first + partUnits[part];
            for (size_t d = begin + 1; d <= end; ++d) {
                const QStringView w = m_arena.at(m_offsets[size_t(order[d - 1])]);
                arena.writeAt(quint32(at), w);
                offsets[d] = quint32(at);
                at += WordArena::unitsFor(w.size());
            }
        });
    }
    m_arena = std::move(arena);
    m_offsets.swap(offsets);
    reorderArray(m_frequencies, order, threads);
    for (FlatArray<qint32>* a : {&m_files, &m_frequencyAtInputEnd, &m_ranks, &m_next})
        reorderArray(*a, order, threads);
    reorderArray(m_included, order, threads);
}

void WordTable::finishReading()
{
    if (!m_inArrivalOrder)
        return;
    try {
        fitEntries();
        reorder(wordOrder());
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
    m_inArrivalOrder = false;
}

QStringList WordTable::wordsInWordOrder()
{
    finishReading();
    QStringList words;
    words.reserve(qMax(m_count, 0));
    for (qint32 i = 1; i <= m_count && size_t(i) < m_offsets.size(); ++i)
        words.append(word(i).toString());
    return words;
}

bool WordTable::findWord(QStringView w, qint32 n, qint32& pos) const
{
    const qint32 inUse = qMin<qint32>(m_count, qint32(m_offsets.size()) - 1);
    n = qMin(n, inUse);
    if (m_inArrivalOrder) {
        // Entries 1..n as finishReading would order them; rarely needed, so simply sorted here.
        std::vector<QStringView> sorted;
        sorted.reserve(size_t(qMax(inUse, 0)));
        for (qint32 i = 1; i <= inUse; ++i)
            sorted.emplace_back(word(i));
        std::sort(sorted.begin(), sorted.end(), lessBinary);
        return searchSorted(w, n, pos, [&](qint32 i) { return sorted[size_t(i - 1)]; });
    }
    return searchSorted(w, n, pos, [&](qint32 i) { return word(i); });
}

void WordTable::sortBySortKey(qint32 lo, qint32 hi, qint32 start)
{
    fitEntries();
    lo = qMax(lo, 1);
    hi = qMin<qint32>(hi, m_count);
    // Part of a table still in arrival order is sorted as the part of the table in word order.
    if (m_inArrivalOrder && (lo > 1 || hi < m_count || lo >= hi))
        finishReading();
    if (lo >= hi)
        return;
    // The index is of no use once entries move: its memory goes before the sort takes more.
    m_index.clear();
    try {
        // Words that are not their own keys (capitals, accents, ligatures) have theirs made
        // once, into an arena of their own.
        const int threads = threadsFor(m_closingThreads, size_t(hi - lo + 1), kWordsPerThread);
        WordArena keys;
        std::vector<SortItem> items;
        makeSortItems(*this, lo, hi, start, keys, items, threads);
        const auto keyOf = [&](const SortItem& item) {
            return fromPosition(item.key == kKeyIsWord ? word(item.entry) : keys.at(item.key),
                                start);
        };
        const auto sameKey = [&](const SortItem& a, const SortItem& b) {
            return a.leading == b.leading && keyOf(a) == keyOf(b);
        };
        // Where no two keys are equal, the order is the keys' alone, however it is reached:
        // one sort from the order the words came in, shared out between the threads. Where
        // some are, the order among them is the one the table's quicksort leaves from word
        // order.
        parallelSort(items, lessByKey(keyOf), threads);
        std::atomic<bool> equalKeys{false};
        parallelFor(threads, items.size(), [&](size_t, size_t begin, size_t end) {
            // Each part looks at the pairs that begin in it, the last one reaching into the next.
            const size_t last = qMin(end + 1, items.size());
            if (std::adjacent_find(items.begin() + std::ptrdiff_t(begin),
                                   items.begin() + std::ptrdiff_t(last),
                                   sameKey) != items.begin() + std::ptrdiff_t(last))
                equalKeys = true;
        });
        if (equalKeys) {
            if (m_inArrivalOrder) {
                finishReading();
                keys.clear();
                makeSortItems(*this, lo, hi, start, keys, items, threads);
            } else {
                parallelSort(
                    items, [](const SortItem& a, const SortItem& b) { return a.entry < b.entry; },
                    threads);
            }
            // Positions lo..hi are items 0..hi - lo.
            quicksortItems(items, 0, hi - lo, keyOf, threads);
        }
        std::vector<qint32> order(static_cast<size_t>(m_count));
        parallelFor(threads, size_t(m_count), [&](size_t, size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                const qint32 d = qint32(k) + 1;
                order[k] = d >= lo && d <= hi ? items[size_t(d - lo)].entry : d;
            }
        });
        std::vector<SortItem>().swap(items);
        keys.clear();
        reorder(order);
        m_inArrivalOrder = false;
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

void WordTable::markIncludedWords(const InclusionRules& rules)
{
    fitEntries();
    try {
        m_included.resize(size_t(m_count) + 1, 1);
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
    for (qint32 i = 1; i <= m_count; ++i) {
        bool included = true;
        if (rules.ignoreInfrequent && m_frequencies[size_t(i)] < rules.threshold)
            included = false;
        if (rules.ignoreShort && word(i).size() < rules.shortWordSize)
            included = false;
        m_included[size_t(i)] = included ? 1 : 0;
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
        if (!included(i)) {
            t.excluded = checkedAdd(t.excluded, 1);
            continue;
        }
        const qint32 frequency = m_frequencies[size_t(i)];
        t.included = checkedAdd(t.included, 1);
        t.occurrences = checkedAdd(t.occurrences, frequency);
        t.maxFrequency = qMax(t.maxFrequency, frequency);
        t.longestWord = qMax<int>(t.longestWord, int(word(i).size()));
    }
}

std::vector<qint32> WordTable::entriesByFrequency() const
{
    const qint32 n = m_count;
    const qint32 top = m_totals.maxFrequency;
    const auto ranked = [&](qint32 i) {
        const qint32 frequency = m_frequencies[size_t(i)];
        return included(i) && frequency >= 1 && frequency <= top;
    };
    std::vector<qint32> order;
    if (top <= 4 * qint64(n) + 1024) {
        // Frequencies are mostly small: a counting sort, in time linear in the words.
        std::vector<qint32> start(size_t(top) + 2, 0);
        for (qint32 i = 1; i <= n; ++i)
            if (ranked(i))
                ++start[size_t(top - m_frequencies[size_t(i)]) + 1];
        for (size_t f = 1; f < start.size(); ++f)
            start[f] += start[f - 1];
        order.resize(size_t(start.back()));
        for (qint32 i = 1; i <= n; ++i)
            if (ranked(i))
                order[size_t(start[size_t(top - m_frequencies[size_t(i)])]++)] = i;
        return order;
    }
    // One sort of numbers that say both (the frequency's complement above the entry).
    std::vector<quint64> keys;
    for (qint32 i = 1; i <= n; ++i)
        if (ranked(i))
            keys.push_back((quint64(quint32(INT32_MAX - m_frequencies[size_t(i)])) << 32) |
                           quint32(i));
    std::sort(keys.begin(), keys.end());
    order.reserve(keys.size());
    for (quint64 key : keys)
        order.push_back(qint32(key & 0xFFFFFFFFu));
    return order;
}

void WordTable::linkByFrequency(CountingFeedback& feedback)
{
    finishReading();
    fitEntries();
    const qint32 n = m_count;
    try {
        m_ranks.resize(size_t(n) + 1);
        m_next.resize(size_t(n) + 1);
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
    std::fill(m_ranks.data(), m_ranks.data() + m_ranks.size(), 0);
    std::fill(m_next.data(), m_next.data() + m_next.size(), 0);
    m_totals.firstByFrequency = 0;

    // Ranks: the listed entries with a frequency from maxFrequency down to 1, by descending
    // frequency, ties in table order.
    const std::vector<qint32> order = entriesByFrequency();
    const auto entryAt = [&](qint32 r) { return order[size_t(r)]; };
    const qint32 ranked = qint32(order.size());
    for (qint32 r = 0; r < ranked; ++r)
        m_ranks[size_t(entryAt(r))] = r + 1;
    if (ranked == 0)
        return;
    m_totals.firstByFrequency = entryAt(0);

    // The chain, rank k to rank k + 1, up to the number of listed words.
    const qint32 last = m_totals.included >= 1 ? m_totals.included : ranked;
    for (qint32 k = 1;; ++k) {
        if (k < ranked)
            m_next[size_t(entryAt(k - 1))] = entryAt(k);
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
