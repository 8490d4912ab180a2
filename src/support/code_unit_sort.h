#pragma once

#include <QStringView>

#include <array>
#include <vector>

// Sorting texts by their UTF-16 code units (the order of QStringView::compare), with a text
// before the longer ones it begins. The first units of each text are packed beside it, so that
// the sort moves and compares small records in one array and reads a text itself only where
// two agree in all the packed units: a sort of millions of words then does not wander over
// their memory.

struct CodeUnitSortItem {
    QStringView key;
    qsizetype index = 0; // whatever the caller keeps with the key
};

// Ascending by key; items with equal keys keep their order.
void sortByCodeUnits(std::vector<CodeUnitSortItem>& items);

// The first kUnits code units of a text, packed so that packs compare as the texts do as far
// as the units go (missing units count as 0), with the text's length and a number the caller
// keeps with it.
struct PackedText {
    static constexpr qsizetype kUnits = 12;
    std::array<quint64, 3> units{};
    qsizetype length = 0;
    qsizetype index = 0;

    PackedText() = default;
    PackedText(QStringView text, qsizetype index);
    // Whether the pack holds the whole text.
    bool whole() const { return length <= kUnits; }
    // Appends the text (a whole one) to out.
    void appendTo(QString& out) const;
    bool sameUnits(const PackedText& o) const
    {
        return units[0] == o.units[0] && units[1] == o.units[1] && units[2] == o.units[2];
    }
    bool unitsBefore(const PackedText& o) const
    {
        if (units[0] != o.units[0])
            return units[0] < o.units[0];
        if (units[1] != o.units[1])
            return units[1] < o.units[1];
        return units[2] < o.units[2];
    }
};

// Sorts packs by their texts, ascending, equal texts by index; textOf(pack) gives a text that
// its pack does not hold whole.
template <typename TextOf> void sortPackedTexts(std::vector<PackedText>& packs, TextOf textOf);
// Whether two packs stand for the same text.
template <typename TextOf>
bool samePackedText(const PackedText& a, const PackedText& b, TextOf textOf)
{
    if (!a.sameUnits(b) || a.length != b.length)
        return false;
    return a.whole() || textOf(a) == textOf(b);
}

#include <algorithm>

template <typename TextOf> void sortPackedTexts(std::vector<PackedText>& packs, TextOf textOf)
{
    std::sort(packs.begin(), packs.end(), [&](const PackedText& a, const PackedText& b) {
        if (!a.sameUnits(b))
            return a.unitsBefore(b);
        if (!a.whole() || !b.whole()) {
            const int c = textOf(a).compare(textOf(b));
            if (c != 0)
                return c < 0;
        } else if (a.length != b.length) {
            // Equal but for units 0 beyond the shorter: the shorter comes first.
            return a.length < b.length;
        }
        return a.index < b.index;
    });
}
