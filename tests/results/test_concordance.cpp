// The orders of a concordance and its tab-separated lines.

#include "results/concordance.h"

#include "qstring_printer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Builds a concordance line for "word" in f.txt, with the same number in both numeric fields; the
// tab-separated line shows it after the file name.
ConcordanceLine line(const char* left, const char* right, qint64 sequence)
{
    return {QString::fromUtf8(left),
            QStringLiteral("word"),
            QString::fromUtf8(right),
            QStringLiteral("f.txt"),
            sequence,
            sequence};
}

// The sequences in the lines' current order, for comparison with the expected orders.
QList<qint64> sequences(const std::vector<ConcordanceLine>& lines)
{
    QList<qint64> s;
    for (const ConcordanceLine& l : lines)
        s.append(l.sequence);
    return s;
}

TEST(Concordance, SortsByLeftOrRightContextAndBackInTextOrder)
{
    std::vector<ConcordanceLine> lines = {
        line("the big ", " went home", 1),
        line("a Small ", " ran", 2),
        line("one big ", " Ran", 3),
        line("", " and", 4),
    };
    SortConcordance(lines, ConcordanceOrder::Left);
    // By the word just before, read leftwards: "" < "big" (the, one: ties in text order) < small.
    EXPECT_EQ(sequences(lines), QList<qint64>({4, 1, 3, 2}));
    // By the first word after, read rightwards: and, ran, Ran, went; capitals do not sort before
    // small letters, as Small coming after big also shows.
    SortConcordance(lines, ConcordanceOrder::Right);
    EXPECT_EQ(sequences(lines), QList<qint64>({4, 2, 3, 1}));
    // Text order restores sequence order, whatever order came before.
    SortConcordance(lines, ConcordanceOrder::Text);
    EXPECT_EQ(sequences(lines), QList<qint64>({1, 2, 3, 4}));
}

TEST(Concordance, TabSeparatedLines)
{
    EXPECT_EQ(ConcordanceTsvHeader(), u"file\tline\tleft\tword\tright");
    // The fields are file, line, left, word and right, in that order, with the contexts' spaces
    // kept.
    EXPECT_EQ(ConcordanceTsvLine(line("the ", " end", 7)), u"f.txt\t7\tthe \tword\t end");
}

} // namespace
