/*
 * Tests sortByCodeUnits by comparing its output with a stable sort that uses QStringView::compare,
 * which orders by UTF-16 code units. itemsOf wraps the texts with their positions, the items are
 * sorted, and keysOf turns them back into keys. The random test also checks that equal keys keep
 * their input order.
 */
#include "support/code_unit_sort.h"

#include "qstring_printer.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The keys of items in their order.
QStringList keysOf(const std::vector<CodeUnitSortItem>& items)
{
    QStringList keys;
    for (const CodeUnitSortItem& item : items)
        keys << item.key.toString();
    return keys;
}

// The order a stable comparison sort gives.
QStringList sortedByComparison(const QStringList& texts)
{
    QStringList sorted = texts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QStringView(a).compare(QStringView(b)) < 0;
    });
    return sorted;
}

// Each item holds its text and its position in the list; that index is later used to check that
// equal keys stay in input order.
std::vector<CodeUnitSortItem> itemsOf(const QStringList& texts)
{
    std::vector<CodeUnitSortItem> items;
    for (qsizetype i = 0; i < texts.size(); ++i)
        items.push_back({texts[i], i});
    return items;
}

TEST(CodeUnitSort, AgreesWithComparingTheTexts)
{
    // This builds 200 texts. 100 share a 3000-unit prefix and end in i % 37, so suffixes such as 0
    // repeat for i = 0, 37 and 74. The other 100 are prefixes of that text, of lengths 0 to 99.
    const QString shared(3000, u'k');
    QStringList many;
    for (int i = 99; i >= 0; --i)
        many << shared + QString::number(i % 37) << shared.left(i);
    struct Case {
        const char* name;
        QStringList texts;
    };
    const Case cases[] = {
        {"a text before the longer ones it begins", {"abc", "ab", "", "abcd", "a"}},
        // U+00FF against U+0100 tells the high byte from the low one; U+FFFF sorts after a
        // surrogate pair, as code units do.
        {"bytes of a code unit",
         {QStringLiteral("\u0100"), QStringLiteral("\u00FF"), QStringLiteral("\uFFFF"),
          QString::fromUcs4(U"\U00010000"), QStringLiteral("\u01FF")}},
        {"long shared beginnings in buckets beyond insertion", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CodeUnitSortItem> items = itemsOf(c.texts);
        sortByCodeUnits(items);
        EXPECT_EQ(keysOf(items), sortedByComparison(c.texts));
    }
}

TEST(CodeUnitSort, RandomTextsAndEqualKeysInTheirOrder)
{
    // A fixed seed makes the 5000 texts the same on every run.
    QRandomGenerator random(13);
    // Lone surrogates and characters above U+00FF are included so that the order depends on whole
    // code units, not on valid characters.
    const char16_t alphabet[] = {u'a', u'b', u'c', 0x00E9, 0x0100, 0x03BC, 0xD800, 0xDC00};
    QStringList texts;
    for (int i = 0; i < 5000; ++i) {
        QString text;
        const int length = random.bounded(6);
        for (int k = 0; k < length; ++k)
            text += QChar(alphabet[random.bounded(int(std::size(alphabet)))]);
        texts << text;
    }
    std::vector<CodeUnitSortItem> items = itemsOf(texts);
    sortByCodeUnits(items);
    EXPECT_EQ(keysOf(items), sortedByComparison(texts));
    // Stability check: neighbours with equal keys must keep ascending input positions.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].key == items[i - 1].key)
            EXPECT_LT(items[i - 1].index, items[i].index);
}

} // namespace
