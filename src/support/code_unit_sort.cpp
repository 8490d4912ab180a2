#include "support/code_unit_sort.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// Buckets this small are sorted by insertion: counting 257 buckets would cost more.
constexpr qsizetype kSmallBucket = 24;
constexpr qint32 kEnded = -1;

template <typename Item> QStringView keyOf(const Item& item)
{
    if constexpr (std::is_same_v<Item, CodeUnitSortItem>)
        return item.key;
    else
        return item.item.key;
}

// Keys of items[lo, hi) agree before code unit from: they are compared from there on.
template <typename Item>
void insertionSort(std::vector<Item>& items, qsizetype lo, qsizetype hi, qsizetype from)
{
    const auto less = [from](const Item& a, const Item& b) {
        const QStringView x = keyOf(a).size() > from ? keyOf(a).sliced(from) : QStringView();
        const QStringView y = keyOf(b).size() > from ? keyOf(b).sliced(from) : QStringView();
        return x.compare(y) < 0;
    };
    for (qsizetype i = lo + 1; i < hi; ++i) {
        Item item = items[size_t(i)];
        qsizetype j = i;
        while (j > lo && less(item, items[size_t(j - 1)])) {
            items[size_t(j)] = items[size_t(j - 1)];
            --j;
        }
        items[size_t(j)] = item;
    }
}

// An item with the four code units of its key from `from` on kept beside it: after the first
// pass the items lie in another order than their keys, and reading a key's unit is then a
// cache miss, once every four units rather than at every one.
struct Entry {
    CodeUnitSortItem item;
    quint64 units = 0;
    qsizetype from = -4;

    qint32 unitAt(qsizetype unit)
    {
        const QStringView key = item.key;
        if (unit >= key.size())
            return -1;
        if (unit < from || unit >= from + 4) {
            from = unit;
            units = 0;
            const qsizetype n = std::min<qsizetype>(4, key.size() - unit);
            for (qsizetype k = 0; k < n; ++k)
                units |= quint64(key[unit + k].unicode()) << (16 * k);
        }
        return qint32((units >> (16 * (unit - from))) & 0xFFFF);
    }
};

// Whether every key of items[lo, hi) has code unit `unit`, and the same one.
bool sameUnitAt(std::vector<Entry>& entries, qsizetype lo, qsizetype hi, qsizetype unit)
{
    const qint32 c = entries[size_t(lo)].unitAt(unit);
    if (c < 0)
        return false;
    for (qsizetype i = lo + 1; i < hi; ++i)
        if (entries[size_t(i)].unitAt(unit) != c)
            return false;
    return true;
}

// Keys of items[lo, hi) agree before code unit `unit`; lowByte: they agree in its high byte
// too, and are told apart by its low byte.
struct Range {
    qsizetype lo;
    qsizetype hi;
    qsizetype unit;
    bool lowByte;
};

} // namespace

void sortByCodeUnits(std::vector<CodeUnitSortItem>& items)
{
    if (items.size() <= size_t(kSmallBucket)) {
        insertionSort(items, 0, qsizetype(items.size()), 0);
        return;
    }
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (const CodeUnitSortItem& item : items)
        entries.push_back(Entry{item});
    std::vector<Entry> spare(entries.size());
    std::vector<qint32> units(entries.size());
    std::vector<quint16> digits(entries.size());
    // The ranges still to sort: a list rather than recursion, since keys may be long.
    std::vector<Range> pending{{0, qsizetype(entries.size()), 0, false}};
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        if (r.hi - r.lo < 2)
            continue;
        // A long beginning the keys share is passed a code unit at a time, without buckets.
        while (!r.lowByte && r.hi - r.lo > kSmallBucket && sameUnitAt(entries, r.lo, r.hi, r.unit))
            ++r.unit;
        if (r.hi - r.lo <= kSmallBucket) {
            insertionSort(entries, r.lo, r.hi, r.unit);
            continue;
        }
        qint32 low = 0xFFFF, high = 0;
        for (qsizetype i = r.lo; i < r.hi; ++i) {
            const qint32 u = entries[size_t(i)].unitAt(r.unit);
            units[size_t(i)] = u;
            if (u != kEnded) {
                low = std::min(low, u);
                high = std::max(high, u);
            }
        }
        // Bucket 0 holds the keys that have ended. Units that lie within 256 of each other
        // (letters of one script, mostly) take one pass; others a pass by the high byte, then
        // one by the low byte within each bucket.
        const bool wholeUnit = r.lowByte || high - low < 256;
        for (qsizetype i = r.lo; i < r.hi; ++i) {
            const qint32 u = units[size_t(i)];
            quint16 d = 0;
            if (u != kEnded)
                d = quint16(1 + (r.lowByte ? (u & 0xFF) : wholeUnit ? u - low : (u >> 8)));
            digits[size_t(i)] = d;
        }
        std::array<qsizetype, 258> start{};
        for (qsizetype i = r.lo; i < r.hi; ++i)
            ++start[size_t(digits[size_t(i)]) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        const qsizetype nextUnit = wholeUnit ? r.unit + 1 : r.unit;
        const bool nextLowByte = !wholeUnit;
        const quint16 firstDigit = digits[size_t(r.lo)];
        if (start[size_t(firstDigit) + 1] - start[firstDigit] == r.hi - r.lo) {
            // One bucket holds them all: nothing moves.
            if (firstDigit != 0)
                pending.push_back({r.lo, r.hi, nextUnit, nextLowByte});
            continue;
        }
        std::array<qsizetype, 257> fill{};
        for (size_t b = 0; b < fill.size(); ++b)
            fill[b] = r.lo + start[b];
        for (qsizetype i = r.lo; i < r.hi; ++i)
            spare[size_t(fill[digits[size_t(i)]]++)] = entries[size_t(i)];
        std::copy(spare.begin() + r.lo, spare.begin() + r.hi, entries.begin() + r.lo);
        // The keys of bucket 0 are equal, and in their order already.
        for (size_t b = 1; b < 257; ++b) {
            const qsizetype lo = r.lo + start[b];
            const qsizetype hi = r.lo + start[b + 1];
            if (hi - lo > 1)
                pending.push_back({lo, hi, nextUnit, nextLowByte});
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = entries[i].item;
}
