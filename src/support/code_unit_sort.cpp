/*
 * Sorts items by key in code-unit order. Up to 24 items go through insertion sort directly. Larger
 * sets become PackedText records carrying each item's position; these are sorted, and the items
 * are rebuilt in their new order. Equal keys keep their order through insertion sort's strict
 * comparison and through the index tie-break.
 */
#include "support/code_unit_sort.h"

#include <QString>
#include <algorithm>

namespace {

// So few items are sorted by insertion.
constexpr qsizetype kSmallSort = 24;

void insertionSort(std::vector<CodeUnitSortItem>& items)
{
    for (size_t i = 1; i < items.size(); ++i) {
        const CodeUnitSortItem item = items[i];
        size_t j = i;
        while (j > 0 && item.key.compare(items[j - 1].key) < 0) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

} // namespace

PackedText::PackedText(QStringView text, qsizetype index) : length(text.size()), index(index)
{
    const qsizetype n = std::min(length, kUnits);
    for (qsizetype k = 0; k < n; ++k)
        units[size_t(k / 4)] |= quint64(text[k].unicode()) << (16 * (3 - k % 4));
}

void PackedText::appendTo(QString& out) const
{
    char16_t text[kUnits];
    const qsizetype n = std::min(length, kUnits);
    for (qsizetype k = 0; k < n; ++k)
        text[k] = char16_t(units[size_t(k / 4)] >> (16 * (3 - k % 4)));
    out += QStringView(text, n);
}

void sortByCodeUnits(std::vector<CodeUnitSortItem>& items)
{
    if (items.size() <= size_t(kSmallSort)) {
        insertionSort(items);
        return;
    }
    std::vector<PackedText> packs;
    packs.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        packs.emplace_back(items[i].key, qsizetype(i));
    sortPackedTexts(packs, [&](const PackedText& p) { return items[size_t(p.index)].key; });
    std::vector<CodeUnitSortItem> sorted;
    sorted.reserve(items.size());
    for (const PackedText& p : packs)
        sorted.push_back(items[size_t(p.index)]);
    items.swap(sorted);
}
