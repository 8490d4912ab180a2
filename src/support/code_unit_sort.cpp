#include "support/code_unit_sort.h"

#include <array>

namespace {

// Buckets this small are sorted by insertion: counting 257 buckets would cost more.
constexpr qsizetype kSmallBucket = 24;

// Digit depth of a key: the high byte of code unit depth / 2, then its low byte; 0 once the
// key has ended, so that a key sorts before the longer ones it begins.
inline int digitAt(QStringView key, qsizetype depth)
{
    const qsizetype unit = depth / 2;
    if (unit >= key.size())
        return 0;
    const char16_t c = key[unit].unicode();
    return 1 + ((depth & 1) ? (c & 0xFF) : (c >> 8));
}

// Keys of items[lo, hi) agree before code unit from: they are compared from there on.
void insertionSort(std::vector<CodeUnitSortItem>& items, qsizetype lo, qsizetype hi, qsizetype from)
{
    const auto less = [from](const CodeUnitSortItem& a, const CodeUnitSortItem& b) {
        const QStringView x = a.key.size() > from ? a.key.sliced(from) : QStringView();
        const QStringView y = b.key.size() > from ? b.key.sliced(from) : QStringView();
        return x.compare(y) < 0;
    };
    for (qsizetype i = lo + 1; i < hi; ++i) {
        CodeUnitSortItem item = items[size_t(i)];
        qsizetype j = i;
        while (j > lo && less(item, items[size_t(j - 1)])) {
            items[size_t(j)] = items[size_t(j - 1)];
            --j;
        }
        items[size_t(j)] = item;
    }
}

// Whether every key of items[lo, hi) has code unit `unit`, and the same one.
bool sameUnitAt(const std::vector<CodeUnitSortItem>& items, qsizetype lo, qsizetype hi,
                qsizetype unit)
{
    const QStringView first = items[size_t(lo)].key;
    if (unit >= first.size())
        return false;
    const QChar c = first[unit];
    for (qsizetype i = lo + 1; i < hi; ++i) {
        const QStringView key = items[size_t(i)].key;
        if (unit >= key.size() || key[unit] != c)
            return false;
    }
    return true;
}

struct Range {
    qsizetype lo;
    qsizetype hi;
    qsizetype depth;
};

} // namespace

void sortByCodeUnits(std::vector<CodeUnitSortItem>& items)
{
    std::vector<CodeUnitSortItem> spare(items.size());
    // The ranges still to sort: a list rather than recursion, since keys may be long.
    std::vector<Range> pending{{0, qsizetype(items.size()), 0}};
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        if (r.hi - r.lo < 2)
            continue;
        // A long beginning the keys share is passed a code unit at a time, without buckets.
        while (r.hi - r.lo > kSmallBucket && r.depth % 2 == 0 &&
               sameUnitAt(items, r.lo, r.hi, r.depth / 2))
            r.depth += 2;
        if (r.hi - r.lo <= kSmallBucket) {
            insertionSort(items, r.lo, r.hi, r.depth / 2);
            continue;
        }
        std::array<qsizetype, 258> start{};
        for (qsizetype i = r.lo; i < r.hi; ++i)
            ++start[size_t(digitAt(items[size_t(i)].key, r.depth)) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        std::array<qsizetype, 257> next{};
        for (size_t b = 0; b < next.size(); ++b)
            next[b] = r.lo + start[b];
        for (qsizetype i = r.lo; i < r.hi; ++i) {
            const int d = digitAt(items[size_t(i)].key, r.depth);
            spare[size_t(next[size_t(d)]++)] = items[size_t(i)];
        }
        std::copy(spare.begin() + r.lo, spare.begin() + r.hi, items.begin() + r.lo);
        // Bucket 0 holds keys that have ended: equal, and in their order already.
        for (size_t b = 1; b < 257; ++b) {
            const qsizetype lo = r.lo + start[b];
            const qsizetype hi = r.lo + start[b + 1];
            if (hi - lo > 1)
                pending.push_back({lo, hi, r.depth + 1});
        }
    }
}
