#include "engine/word_table.h"

#include "engine/context.h"
#include "engine/word_normalization.h"
#include "support/run_error.h"

#include <QHash>
#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

const QString kNumberOfWordsLabel = QStringLiteral("lblNumberOfWords");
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
    auto key = [&](qint32 i) { return fromPosition(e[size_t(i)].strSortKey, start); };
    while (lo < hi) {
        qint32 i = lo, j = hi;
        const QString pivotKey = e[size_t(lo + (hi - lo) / 2)].strSortKey;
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

// The entries vector always holds lngNumWords + 1 records (a table filled by hand, or one left
// by an interrupted growth, is brought back to that).
inline void fitEntries(WordTable& table)
{
    const size_t wanted = size_t(qMax(table.lngNumWords, 0)) + 1;
    if (table.entries.size() != wanted) [[unlikely]]
        table.entries.resize(wanted);
}

void storeNewEntry(WordTable& table, QStringView w, const QString* owner)
{
    WordEntry entry;
    entry.strWord = owner ? *owner : w.toString();
    entry.blnInclude = true;
    entry.strSortKey = LowerCaseExt(SortKey(w));
    entry.lngFreq = 1;
    table.entries.push_back(std::move(entry));
}

void showNewWord(const Context& ctx, QStringView w, const QString* owner, bool first)
{
    Host& host = ctx.host;
    if (host.suppressWords())
        return;
    const QString text = (owner ? *owner : w.toString()) + QLatin1Char(' ');
    if (first) {
        host.setOutputText(text);
        return;
    }
    CountingState& state = ctx.state;
    if (host.outputLength() <= qsizetype(state.lngMaxTextBoxLength) - 100) {
        host.appendOutput(text);
        return;
    }
    if (!state.blnSuppressionOfWordDisplayShown)
        host.appendOutput(
            QStringLiteral("\r\n\r\n[Suppressing display of words to avoid buffer overflow.]"));
    state.blnSuppressionOfWordDisplayShown = true;
    host.setSuppressWords(true);
}

void addOccurrence(const Context& ctx, QStringView w, const QString* owner)
{
    CountingState& state = ctx.state;
    WordTable& table = state.table;
    if (w.size() > state.intMaxPermittedWordLength)
        return;

    try {
        if (table.lngNumWords <= 0) {
            table.lngNumWords = 0;
            fitEntries(table);
            table.index.clear();
            table.inArrivalOrder = false;
            storeNewEntry(table, w, owner);
            table.lngNumWords = 1;
            table.index.insert(1, WordIndex::keyOf(w), w);
            showNewWord(ctx, w, owner, true);
            return;
        }

        fitEntries(table);
        if (table.index.size() != table.lngNumWords) {
            table.index.rebuild(table.entries, table.lngNumWords);
        }
        const WordIndex::Key key = WordIndex::keyOf(w);
        if (const qint32 found = table.index.find(table.entries, w, key)) {
            WordEntry& entry = table.entries[size_t(found)];
            entry.lngFreq = checkedAdd(entry.lngFreq, 1);
            return;
        }

        if (table.capacity <= table.lngNumWords)
            table.capacity = checkedAdd(table.capacity, kCapacityStep);
        const qint32 n = checkedAdd(table.lngNumWords, 1);
        // A word that sorts after the last one keeps the table in strWord order.
        if (!table.inArrivalOrder && lessBinary(w, table.entries.back().strWord))
            table.inArrivalOrder = true;
        storeNewEntry(table, w, owner);
        table.lngNumWords = n;
        table.index.insert(n, key, w);

        if (n % 10 == 0) {
            if (state.blnReadingWords)
                ctx.host.setCaption(kNumberOfWordsLabel,
                                    QStringLiteral("Number of common words read so far: ") +
                                        QString::number(n));
            ctx.host.setVisible(kNumberOfWordsLabel, true);
            ctx.host.repaint(kNumberOfWordsLabel);
        }
        showNewWord(ctx, w, owner, false);
    } catch (const std::bad_alloc&) {
        raiseOutOfMemory();
    }
}

} // namespace

// --- WordIndex ---

// A per-process seed, so that no input file can be built to make every word collide.
const quint64 WordIndex::s_seed = mixBits(quint64(QHashSeed::globalSeed()) ^ 0x9E3779B97F4A7C15ULL);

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
        insert(i, keyOf(entries[size_t(i)].strWord), entries[size_t(i)].strWord);
}

void WordIndex::clear()
{
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
    ++m_epoch;
}

// --- the table ---

void RecreateWordTable(WordTable& table)
{
    table.entries.assign(1, WordEntry{});
    table.entries.shrink_to_fit();
    table.capacity = kCapacityStep;
    table.lngNumWords = 0;
    table.index.clear();
    table.inArrivalOrder = false;
}

void AddWordToList(const Context& ctx, const QString& strWord)
{
    addOccurrence(ctx, strWord, &strWord);
}

void AddWordToList(const Context& ctx, QStringView strWord)
{
    addOccurrence(ctx, strWord, nullptr);
}

void FinishReading(WordTable& table)
{
    if (!table.inArrivalOrder)
        return;
    fitEntries(table);
    // Sorted through a compact array of the first four code units of each word, so that most
    // comparisons stay in the cache; whole words decide only between equal beginnings.
    struct Item {
        quint64 prefix;
        qint32 entry;
    };
    const qint32 n = table.lngNumWords;
    std::vector<Item> items(static_cast<size_t>(n));
    for (qint32 i = 1; i <= n; ++i) {
        const QString& w = table.entries[size_t(i)].strWord;
        quint64 prefix = 0;
        for (qsizetype k = 0; k < 4; ++k)
            prefix = (prefix << 16) | (k < w.size() ? w[k].unicode() : 0u);
        items[size_t(i - 1)] = Item{prefix, i};
    }
    const std::vector<WordEntry>& entries = table.entries;
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return lessBinary(entries[size_t(a.entry)].strWord, entries[size_t(b.entry)].strWord);
    });
    // Entry items[d - 1].entry goes to d: moved in place cycle by cycle (a second table of a
    // million entries costs more in fresh memory than the whole sort).
    std::vector<WordEntry>& e = table.entries;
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
    table.index.clear();
    table.inArrivalOrder = false;
}

QStringList WordsInWordOrder(WordTable& table)
{
    FinishReading(table);
    QStringList words;
    words.reserve(qMax(table.lngNumWords, 0));
    for (qint32 i = 1; i <= table.lngNumWords && size_t(i) < table.entries.size(); ++i)
        words.append(table.entries[size_t(i)].strWord);
    return words;
}

bool FindWord(const WordTable& table, QStringView w, qint32 n, qint32& pos)
{
    const qint32 inUse = qMin<qint32>(table.lngNumWords, qint32(table.entries.size()) - 1);
    n = qMin(n, inUse);
    if (table.inArrivalOrder) {
        // Entries 1..n as FinishReading would order them; rarely needed, so simply sorted here.
        const qint32 all = inUse;
        std::vector<QStringView> sorted;
        sorted.reserve(size_t(qMax(all, 0)));
        for (qint32 i = 1; i <= all; ++i)
            sorted.emplace_back(table.entries[size_t(i)].strWord);
        std::sort(sorted.begin(), sorted.end(), lessBinary);
        return searchSorted(w, n, pos, [&](qint32 i) { return sorted[size_t(i - 1)]; });
    }
    return searchSorted(w, n, pos,
                        [&](qint32 i) { return QStringView(table.entries[size_t(i)].strWord); });
}

void QuickSortWordTable(WordTable& table, qint32 lo, qint32 hi, qint32 start)
{
    FinishReading(table);
    lo = qMax(lo, 1);
    hi = qMin<qint32>(hi, qint32(table.entries.size()) - 1);
    sortBySortKey(table.entries, lo, hi, start);
}

void MarkIncludedWords(const Context& ctx)
{
    WordTable& table = ctx.state.table;
    fitEntries(table);
    const bool infrequent = ctx.settings.IgnoreInfrequentWords != 0;
    const bool shortWords = ctx.settings.IgnoreShortWords != 0;
    for (qint32 i = 1; i <= table.lngNumWords; ++i) {
        WordEntry& e = table.entries[size_t(i)];
        e.blnInclude = true;
        if (infrequent && e.lngFreq < ctx.state.intThresholdFrequency)
            e.blnInclude = false;
        if (shortWords && e.strWord.size() < ctx.settings.ShortWordSize)
            e.blnInclude = false;
    }
}

void TallyIncludedWords(const Context& ctx)
{
    WordTable& table = ctx.state.table;
    fitEntries(table);
    table.intMaxWordLengthFound = 0;
    table.lngNumWordsIncluded = 0;
    table.lngMaxFrequency = 0;
    table.lngNumWordsExcluded = 0;
    table.lngNumOccurrences = 0;
    for (qint32 i = 1; i <= table.lngNumWords; ++i) {
        const WordEntry& e = table.entries[size_t(i)];
        if (!e.blnInclude) {
            table.lngNumWordsExcluded = checkedAdd(table.lngNumWordsExcluded, 1);
            continue;
        }
        table.lngNumWordsIncluded = checkedAdd(table.lngNumWordsIncluded, 1);
        table.lngNumOccurrences = checkedAdd(table.lngNumOccurrences, e.lngFreq);
        table.lngMaxFrequency = qMax(table.lngMaxFrequency, e.lngFreq);
        table.intMaxWordLengthFound = qMax<int>(table.intMaxWordLengthFound, int(e.strWord.size()));
    }
}

void LinkByFrequency(const Context& ctx)
{
    WordTable& table = ctx.state.table;
    FinishReading(table);
    fitEntries(table);
    const qint32 n = table.lngNumWords;
    for (qint32 i = 1; i <= n; ++i) {
        table.entries[size_t(i)].lngNextByFreq = 0;
        table.entries[size_t(i)].lngFreqRank = 0;
    }
    table.lngFirstFreq = 0;

    // Ranks: the listed entries with a frequency from lngMaxFrequency down to 1, by descending
    // frequency, ties in table order; one sort instead of a table scan per frequency value.
    std::vector<std::pair<qint32, qint32>> order; // (frequency, index)
    for (qint32 i = 1; i <= n; ++i) {
        const WordEntry& e = table.entries[size_t(i)];
        if (e.blnInclude && e.lngFreq >= 1 && e.lngFreq <= table.lngMaxFrequency)
            order.emplace_back(e.lngFreq, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Events run after each frequency value. Nothing changes between two values that no entry
    // has, so events run once for each value present rather than for every value down to 1
    // (which would be millions of calls for a very frequent word).
    const qint32 ranked = qint32(order.size());
    for (qint32 r = 0; r < ranked; ++r) {
        table.entries[size_t(order[size_t(r)].second)].lngFreqRank = r + 1;
        if (r + 1 == ranked || order[size_t(r + 1)].first != order[size_t(r)].first)
            ctx.host.processEvents();
    }
    if (ranked == 0)
        return;
    table.lngFirstFreq = order[0].second;

    // The chain, rank k to rank k + 1, up to the number of listed words; a dot every 1000 ranks,
    // and events after each rank once the window is up.
    const qint32 last = table.lngNumWordsIncluded >= 1 ? table.lngNumWordsIncluded : ranked;
    for (qint32 k = 1;; ++k) {
        if (k < ranked)
            table.entries[size_t(order[size_t(k - 1)].second)].lngNextByFreq =
                order[size_t(k)].second;
        if (k >= last)
            break;
        if ((k + 1) % 1000 == 0) {
            ctx.host.appendOutput(QStringLiteral(" ."));
            ctx.host.repaintOutput();
        }
        if (ctx.state.blnStartUpCompleted)
            ctx.host.processEvents();
    }
}

void CloseWordTable(const Context& ctx)
{
    QuickSortWordTable(ctx.state.table, 1, ctx.state.table.lngNumWords, 1);
    MarkIncludedWords(ctx);
    TallyIncludedWords(ctx);
    LinkByFrequency(ctx);
}

bool BinarySearch(QStringView value, const QStringList& list, qint32 n, qint32& pos, qint32 start)
{
    n = qMin<qint32>(n, qint32(list.size()));
    return searchSorted(value, n, pos,
                        [&](qint32 i) { return fromPosition(list[qsizetype(i) - 1], start); });
}
