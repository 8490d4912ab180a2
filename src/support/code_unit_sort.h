#pragma once

#include <QStringView>

#include <vector>

// Sorting texts by their UTF-16 code units (the order of QStringView::compare), with a text
// before the longer ones it begins: a radix sort, so that the time grows with the characters
// that tell the texts apart, never with n log n comparisons of long common beginnings.

struct CodeUnitSortItem {
    QStringView key;
    qsizetype index = 0; // whatever the caller keeps with the key
};

// Ascending by key; items with equal keys keep their order.
void sortByCodeUnits(std::vector<CodeUnitSortItem>& items);
