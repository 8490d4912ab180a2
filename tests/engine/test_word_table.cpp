/*
 * Exercises WordTable, the store that counts words, together with the closing passes of
 * CloseWordTable and the free BinarySearch. Words go in through add, which counts repeats, reports
 * each new word and every tenth distinct count to the feedback, and grows capacity in steps of
 * 500. Entries stay in arrival order until finishReading or sortBySortKey reorders them, yet
 * findWord answers as in word order either way. The closing passes mark entries included under
 * InclusionRules, sum their occurrences, rank them by frequency and chain them from
 * firstByFrequency through nextByFrequency. Entries are numbered from 1, and a count that would
 * overflow raises RunError number 6.
 */
#include "engine/word_table.h"

#include "recording_feedback.h"
#include "support/run_error.h"
#include "table_entry.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>
#include <string_view>

namespace {

// Each TEST_F gets a fresh fixture: an empty table, a RecordingFeedback that records new words,
// distinct counts and closing steps, and default InclusionRules that tests change before calling
// close.
class WordTableTest : public ::testing::Test {
protected:
    // Literals are decoded as UTF-8 so that words such as "Größe" reach the table as the right
    // code units.
    void add(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            m_table.add(QString::fromUtf8(w), feedback);
    }
    void add(const QString& w) { m_table.add(w, feedback); }
    // The closing passes read the fixture's rules as they stand at this call, so any rule fields
    // must be set first.
    void close() { CloseWordTable(m_table, rules, feedback); }

    WordTable& table() { return m_table; }
    // Entries are 1-based, so valid indices run from 1 to wordCount.
    TableEntry entry(qint32 i) { return entryOf(table(), i); }

    // Gives table order, which is arrival order until finishReading or a sort has run, not
    // necessarily word order.
    QStringList wordsInTable()
    {
        QStringList words;
        for (qint32 i = 1; i <= table().wordCount(); ++i)
            words << entry(i).word;
        return words;
    }

    // n distinct words that sort in the order they are made.
    static QString numbered(int i) { return QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')); }

    WordTable m_table;
    RecordingFeedback feedback;
    InclusionRules rules;
};

// Shows both orders at once: new words are reported in arrival order, each only once, while after
// finishReading the entries themselves are in word order.
TEST_F(WordTableTest, CountsOccurrencesAndShowsNewWordsOnce)
{
    feedback.showWords = true;
    add({"beta", "alpha", "beta", "gamma"});
    table().finishReading();
    EXPECT_EQ(table().wordCount(), 3);
    EXPECT_EQ(wordsInTable(), QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(entry(1).frequency, 1);
    EXPECT_EQ(entry(2).frequency, 2);
    EXPECT_EQ(entry(3).frequency, 1);
    EXPECT_EQ(feedback.newWords, QStringList({"beta", "alpha", "gamma"}));
}

// Adding with a count gives the same result as that many single adds: beta ends at 5 + 1 + 3 = 9
// and alpha at 2.
TEST_F(WordTableTest, OccurrencesAddedAtOnceCountAsSingleOnes)
{
    // Counts made apart and added up: a new word starts at its count, a known one grows by it.
    m_table.add(u"beta", feedback, 5);
    m_table.add(u"alpha", feedback, 2);
    add({"beta"});
    m_table.add(u"beta", feedback, 3);
    table().finishReading();
    EXPECT_EQ(wordsInTable(), QStringList({"alpha", "beta"}));
    EXPECT_EQ(entry(1).frequency, 2);
    EXPECT_EQ(entry(2).frequency, 9);
}

// The sort key folds case and spells out special letters ("Größe" becomes "groesse"). Rank and
// chain link stay 0 until the closing passes have run.
TEST_F(WordTableTest, NewEntryFields)
{
    add({"Größe"});
    const TableEntry e = entry(1);
    EXPECT_EQ(e.word, "Größe");
    EXPECT_EQ(e.sortKey, "groesse");
    EXPECT_EQ(e.frequency, 1);
    EXPECT_TRUE(e.included);
    EXPECT_EQ(e.frequencyRank, 0);
    EXPECT_EQ(e.nextByFrequency, 0);
}

// Thirty characters is the limit: a 31-character word is neither stored nor reported as new.
TEST_F(WordTableTest, WordsOverThirtyCharactersAreDropped)
{
    const QString thirty(30, 'a');
    feedback.showWords = true;
    add(thirty);
    add(thirty + "b");
    EXPECT_EQ(table().wordCount(), 1);
    EXPECT_EQ(entry(1).word, thirty);
    EXPECT_EQ(feedback.newWords, QStringList({thirty}));
}

TEST_F(WordTableTest, NothingShownWhileSuppressed)
{
    feedback.showWords = false;
    add({"one", "two", "one"});
    EXPECT_TRUE(feedback.newWords.isEmpty());
    EXPECT_EQ(table().wordCount(), 2);
}

// Capacity is the word count rounded up to a multiple of 500: 1 word gives 500, 501 gives 1000,
// 1001 gives 1500. After finishReading, entry i holds numbered(3999 + i). The last word added,
// numbered(4000), comes first, and the repeated numbered(5000) comes last with frequency 2.
TEST_F(WordTableTest, CapacityGrowsInStepsOf500)
{
    struct Step {
        int words;
        qint32 capacity;
    };
    const Step steps[] = {{1, 500}, {500, 500}, {501, 1000}, {1000, 1000}, {1001, 1500}};
    int added = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.words);
        // Added in descending order, so every new word sorts first.
        for (; added < s.words; ++added)
            add(numbered(5000 - added));
        EXPECT_EQ(table().capacity(), s.capacity);
    }
    add(numbered(5000)); // a repeat
    table().finishReading();
    ASSERT_EQ(table().wordCount(), 1001);
    for (qint32 i = 1; i <= 1001; ++i) {
        ASSERT_EQ(entry(i).word, numbered(5000 - 1001 + i));
        ASSERT_EQ(entry(i).frequency, i == 1001 ? 2 : 1);
    }
}

// clear drops every entry and also shrinks capacity back to its first step of 500.
TEST_F(WordTableTest, RecreateEmptiesTheTable)
{
    add({"x", "y", "z"});
    table().clear();
    EXPECT_EQ(table().wordCount(), 0);
    EXPECT_EQ(table().capacity(), 500);
    add({"y"});
    EXPECT_EQ(wordsInTable(), QStringList({"y"}));
    EXPECT_EQ(entry(1).frequency, 1);
}

// A distinct count is reported each time the number of distinct words reaches a multiple of ten.
// With 1005 words that means 10, 20, …, 1000, which is 100 reports.
TEST_F(WordTableTest, DistinctWordsToldEveryTenNewWords)
{
    for (int i = 1; i <= 9; ++i)
        add(numbered(i));
    EXPECT_TRUE(feedback.distinct.empty());
    add(numbered(10));
    add(numbered(1)); // a repeat does not count
    EXPECT_EQ(feedback.distinct, std::vector<qint32>({10}));
    for (int i = 11; i <= 1005; ++i)
        add(numbered(i));
    EXPECT_EQ(feedback.distinct.size(), 100u);
    EXPECT_EQ(feedback.distinct.back(), 1000);
}

// With found, pos is the entry's 1-based index; otherwise it is minus the index the word would
// take. For example, "c" among b, d, f would go second, so pos is -2. Only the first n entries are
// searched: with n = 1 only "b" is seen, so "f" gives -2. "B" sorts before every small letter, so
// it gives -1.
TEST_F(WordTableTest, FindWordGivesPositionOrInsertionPoint)
{
    struct Case {
        QString word;
        qint32 n;
        bool found;
        qint32 pos;
    };
    const Case cases[] = {
        {"a", 3, false, -1}, {"b", 3, true, 1},   {"c", 3, false, -2}, {"d", 3, true, 2},
        {"e", 3, false, -3}, {"f", 3, true, 3},   {"g", 3, false, -4}, {"b", 0, false, -1},
        {"b", 1, true, 1},   {"f", 1, false, -2}, {"B", 3, false, -1}, {"bb", 3, false, -2},
    };
    // Arrival order first (answers as in word order), then word order.
    add({"f", "b", "d"});
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE((c.word + " n=" + QString::number(c.n) + " pass " + QString::number(pass))
                             .toStdString());
            qint32 pos = 0;
            EXPECT_EQ(table().findWord(c.word, c.n, pos), c.found);
            EXPECT_EQ(pos, c.pos);
        }
        table().finishReading();
    }
}

// Order is by raw UTF-16 code units: '-' (0x2D) sorts before 'b', so "a-b" precedes "ab", and "€"
// (U+20AC) follows "é" (U+00E9).
TEST_F(WordTableTest, BinaryComparisonOrder)
{
    // Code unit order: capitals before small letters, Latin-1 after ASCII, prefix first.
    add({"é", "z", "Z", "a", "ab", "A", "€", "a-b"});
    EXPECT_EQ(table().wordsInWordOrder(), QStringList({"A", "Z", "a", "a-b", "ab", "z", "é", "€"}));
}

// std::map over std::u16string orders keys by char16_t values, the same order the table uses. The
// seeded generator makes the run repeatable, and after finishReading entry i must match the map's
// i-th element.
TEST_F(WordTableTest, ManyWordsCountedAsAMapWould)
{
    std::map<std::u16string, int> expected;
    QRandomGenerator random(42);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20000; ++i) {
            const QString w = QString::number(random.bounded(3000), 36) + "q";
            add(w);
            ++expected[w.toStdU16String()];
        }
        // Reading the table in word order between two batches must not lose anything.
        const QStringList words = table().wordsInWordOrder();
        ASSERT_EQ(words.size(), qsizetype(expected.size()));
    }
    table().finishReading();
    qint32 i = 1;
    for (const auto& [word, count] : expected) {
        ASSERT_EQ(entry(i).word.toStdU16String(), word);
        ASSERT_EQ(entry(i).frequency, count);
        ++i;
    }
}

// Arguments are the first and last entry and the 1-based character of the key to start comparing
// from. Words with equal keys do not keep their arrival order: the six spellings of "eclair" come
// out as Ê, É, é, è, E, e.
TEST_F(WordTableTest, SortByKeyKeepsTheOrderItsStepsGiveEqualKeys)
{
    add({"Eclair", "Zebra", "apple", "eclair", "Éclair", "éclair", "Apple", "zebra", "èclair",
         "Êclair"});
    table().sortBySortKey(1, table().wordCount(), 1);
    EXPECT_EQ(wordsInTable(), QStringList({"apple", "Apple", "Êclair", "Éclair", "éclair", "èclair",
                                           "Eclair", "eclair", "zebra", "Zebra"}));
}

// Even with only two entries and equal keys the sort swaps them, so callers cannot rely on equal
// keys keeping their places.
TEST_F(WordTableTest, SortOfTwoEqualKeysSwapsThem)
{
    add({"resume", "résumé"});
    table().sortBySortKey(1, 2, 1);
    EXPECT_EQ(wordsInTable(), QStringList({"résumé", "resume"}));
    EXPECT_EQ(entry(1).sortKey, entry(2).sortKey);
}

// Comparing keys from their second character sees only "c", "a" and "b", which gives ya, zb, xc.
TEST_F(WordTableTest, SortFromALaterCharacter)
{
    add({"xc", "ya", "zb"});
    table().sortBySortKey(1, 3, 2);
    EXPECT_EQ(wordsInTable(), QStringList({"ya", "zb", "xc"}));
}

// Only the order of the keys is checked here, because entries with equal keys may come out in any
// order.
TEST_F(WordTableTest, SortsALargeTableByKey)
{
    // Short keys; and keys that share their first ten units (more than the sort keeps beside
    // each entry), distinct or with capitals and accents making some of them equal (the two
    // ways the closing sort takes).
    struct Case {
        const char* name;
        QString prefix;
        const char16_t* letters;
    };
    const Case cases[] = {
        {"short keys", QString(), u"0123456789abcdefghijklmnopqrstuvwxyz"},
        {"a long shared beginning, no keys equal", QStringLiteral("internatio"), u"abcz"},
        {"a long shared beginning, some keys equal", QStringLiteral("Internatio"),
         u"aAeE\u00E9\u00C9zZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table().clear();
        QRandomGenerator random(7);
        const qsizetype letters = qsizetype(std::u16string_view(c.letters).size());
        for (int i = 0; i < 30000; ++i) {
            QString w = c.prefix;
            for (int k = 1 + random.bounded(4); k > 0; --k)
                w += QChar(c.letters[random.bounded(int(letters))]);
            add(w);
        }
        table().sortBySortKey(1, table().wordCount(), 1);
        for (qint32 i = 2; i <= table().wordCount(); ++i)
            ASSERT_LE(entry(i - 1).sortKey, entry(i).sortKey);
    }
}

// A word paired with a frequency that is set directly instead of being built up by repeated adds.
struct Listed {
    const char* word;
    qint32 freq;
};

// fill adds each word and then overwrites the count of the entry it just created, which is the
// last one, since no sort runs in between.
class ClosingPassesTest : public WordTableTest {
protected:
    // Builds a table of the given words (already in word order) and frequencies.
    void fill(std::initializer_list<Listed> words)
    {
        for (const Listed& w : words) {
            add(QString::fromUtf8(w.word));
            table().setFrequency(table().wordCount(), w.freq);
        }
    }
};

// b (7) ranks 1, a (5) ranks 2 and c (5) ranks 3, because equal frequencies are ranked by lower
// table index first. That gives the chain 2 → 1 → 3 → 0, and the listed occurrences are 5 + 7 + 5
// = 17.
TEST_F(ClosingPassesTest, RanksByFrequencyTiesInTableOrder)
{
    fill({{"a", 5}, {"b", 7}, {"c", 5}});
    close();
    EXPECT_EQ(entry(1).frequencyRank, 2);
    EXPECT_EQ(entry(2).frequencyRank, 1);
    EXPECT_EQ(entry(3).frequencyRank, 3);
    EXPECT_EQ(table().firstByFrequency(), 2);
    EXPECT_EQ(entry(2).nextByFrequency, 1);
    EXPECT_EQ(entry(1).nextByFrequency, 3);
    EXPECT_EQ(entry(3).nextByFrequency, 0);
    EXPECT_EQ(table().includedCount(), 3);
    EXPECT_EQ(table().listedOccurrences(), 17);
    EXPECT_EQ(table().maxFrequency(), 7);
    EXPECT_EQ(table().longestWordLength(), 1);
}

// A word is excluded when its frequency is below threshold or its length is below shortWordSize,
// with each rule applied only when enabled. In "both", threshold 2 drops be and zebras and size 3
// drops to, leaving cat and horse with 3 + 2 = 5 occurrences. Excluded words get rank 0, and the
// maximum frequency and longest length count included words only.
TEST_F(ClosingPassesTest, ExclusionRules)
{
    struct Case {
        const char* name;
        int ignoreInfrequent, threshold, ignoreShort, shortSize;
        std::vector<bool> included; // alphabetical: be, cat, horse, to, zebras
        qint32 occurrences;
    };
    // be 1, cat 3, horse 2, to 4, zebras 1
    const Case cases[] = {
        {"nothing ignored", 0, 2, 0, 3, {true, true, true, true, true}, 11},
        {"fewer than 2 occurrences", 1, 2, 0, 3, {false, true, true, true, false}, 9},
        {"fewer than 3 occurrences", 1, 3, 0, 3, {false, true, false, true, false}, 7},
        {"fewer than 5 characters", 0, 2, 1, 5, {false, false, true, false, true}, 3},
        {"both", 1, 2, 1, 3, {false, true, true, false, false}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table().clear();
        fill({{"be", 1}, {"cat", 3}, {"horse", 2}, {"to", 4}, {"zebras", 1}});
        rules.ignoreInfrequent = c.ignoreInfrequent;
        rules.threshold = c.threshold;
        rules.ignoreShort = c.ignoreShort;
        rules.shortWordSize = c.shortSize;
        close();
        qint32 included = 0, excluded = 0, maxFreq = 0, maxLen = 0;
        for (qint32 i = 1; i <= 5; ++i) {
            EXPECT_EQ(entry(i).included, c.included[size_t(i - 1)]) << i;
            if (c.included[size_t(i - 1)]) {
                ++included;
                maxFreq = qMax(maxFreq, entry(i).frequency);
                maxLen = qMax<qint32>(maxLen, qint32(entry(i).word.size()));
            } else {
                ++excluded;
                EXPECT_EQ(entry(i).frequencyRank, 0);
            }
        }
        EXPECT_EQ(table().includedCount(), included);
        EXPECT_EQ(table().excludedCount(), excluded);
        EXPECT_EQ(table().listedOccurrences(), c.occurrences);
        EXPECT_EQ(table().maxFrequency(), maxFreq);
        EXPECT_EQ(table().longestWordLength(), maxLen);
    }
}

// When every word is excluded the chain is empty, with firstByFrequency 0, and no closing step is
// reported.
TEST_F(ClosingPassesTest, NothingListed)
{
    fill({{"a", 1}, {"b", 1}});
    rules.ignoreInfrequent = 1;
    rules.threshold = 2;
    close();
    EXPECT_EQ(table().firstByFrequency(), 0);
    EXPECT_EQ(entry(1).frequencyRank, 0);
    EXPECT_EQ(entry(2).frequencyRank, 0);
    EXPECT_EQ(table().maxFrequency(), 0);
    EXPECT_EQ(table().longestWordLength(), 0);
    EXPECT_EQ(table().excludedCount(), 2);
    EXPECT_EQ(feedback.closingSteps, 0);
}

TEST_F(ClosingPassesTest, EmptyTable)
{
    close();
    EXPECT_EQ(table().wordCount(), 0);
    EXPECT_EQ(table().includedCount(), 0);
    EXPECT_EQ(table().excludedCount(), 0);
    EXPECT_EQ(table().listedOccurrences(), 0);
    EXPECT_EQ(table().maxFrequency(), 0);
    EXPECT_EQ(table().firstByFrequency(), 0);
    EXPECT_EQ(feedback.closingSteps, 0);
}

// Walking the chain must visit all 3000 entries with ranks 1, 2, 3, … in turn. Frequencies never
// rise along the chain, and entries with equal frequency appear in ascending table index.
TEST_F(ClosingPassesTest, ChainVisitsDescendingFrequencyTiesAscending)
{
    QRandomGenerator random(3);
    for (int i = 0; i < 3000; ++i) {
        add(numbered(i));
        table().setFrequency(table().wordCount(), 1 + random.bounded(40));
    }
    close();
    qint32 visited = 0;
    qint32 prev = 0;
    for (qint32 i = table().firstByFrequency(); i != 0; i = entry(i).nextByFrequency) {
        ++visited;
        ASSERT_EQ(entry(i).frequencyRank, visited);
        if (prev != 0) {
            ASSERT_GE(entry(prev).frequency, entry(i).frequency);
            if (entry(prev).frequency == entry(i).frequency) {
                ASSERT_LT(prev, i);
            }
        }
        prev = i;
    }
    EXPECT_EQ(visited, 3000);
}

// One closing step is reported per full thousand ranks: 2500 ranks give 2, 999 give 0 and 1000
// give 1.
TEST_F(ClosingPassesTest, ClosingStepEveryThousandRanks)
{
    struct Case {
        const char* name;
        int words;
        int steps;
    };
    const Case cases[] = {
        {"two and a half thousand", 2500, 2},
        {"just under a thousand", 999, 0},
        {"exactly a thousand", 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table().clear();
        for (int i = 0; i < c.words; ++i)
            add(numbered(i));
        feedback.closingSteps = 0;
        close();
        EXPECT_EQ(feedback.closingSteps, c.steps);
    }
}

// 2147483646 plus one reaches the qint32 maximum without error. One more add throws RunError 6 and
// leaves the stored count at the maximum.
TEST_F(WordTableTest, FrequencyOverflowRaisesError6)
{
    add({"w"});
    table().setFrequency(1, 2147483646);
    add({"w"});
    EXPECT_EQ(entry(1).frequency, 2147483647);
    try {
        add({"w"});
        FAIL() << "no overflow";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 6);
    }
    EXPECT_EQ(entry(1).frequency, 2147483647);
}

// Both words are included under the default rules, and summing 2147483647 + 1 in qint32 overflows,
// so the tally throws RunError 6.
TEST_F(ClosingPassesTest, OccurrenceSumOverflowRaisesError6)
{
    fill({{"a", 2147483647}, {"b", 1}});
    table().markIncludedWords(rules);
    try {
        table().tallyIncludedWords();
        FAIL() << "no overflow";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 6);
    }
}

// BinarySearch reports results the same way as findWord: a 1-based index when found, or minus the
// insertion index. With n = 2 only "and" and "of" are searched, so "the" would go third and gives
// -3.
TEST(BinarySearch, OverSortedList)
{
    const QStringList list = {"and", "of", "the"};
    struct Case {
        QString value;
        qint32 n, start;
        bool found;
        qint32 pos;
    };
    const Case cases[] = {
        {"the", 3, 1, true, 3},    {"and", 3, 1, true, 1},   {"of", 3, 1, true, 2},
        {"a", 3, 1, false, -1},    {"zz", 3, 1, false, -4},  {"m", 3, 1, false, -2},
        {"then", 3, 1, false, -4}, {"the", 0, 1, false, -1}, {"the", 2, 1, false, -3},
        {"the", 9, 1, true, 3}, // n beyond the list is cut to its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        qint32 pos = 0;
        EXPECT_EQ(BinarySearch(c.value, list, c.n, pos, c.start), c.found);
        EXPECT_EQ(pos, c.pos);
    }
    // Items compared from their second character on: "a", "b", "c".
    const QStringList tails = {"xa", "yb", "zc"};
    qint32 pos = 0;
    // From the second character on, the tails read "a", "b" and "c". So "b" is found at 2, while
    // "bb" falls between "b" and "c" and gives -3.
    EXPECT_TRUE(BinarySearch(u"b", tails, 3, pos, 2));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(BinarySearch(u"bb", tails, 3, pos, 2));
    EXPECT_EQ(pos, -3);
}

} // namespace
