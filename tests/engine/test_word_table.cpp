#include "engine/word_table.h"

#include "support/run_error.h"
#include "test_context.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>

namespace {

class WordTableTest : public ::testing::Test {
protected:
    void SetUp() override { RecreateWordTable(t.state.table); }

    void add(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            AddWordToList(t.ctx, QString::fromUtf8(w));
    }
    void add(const QString& w) { AddWordToList(t.ctx, w); }

    WordTable& table() { return t.state.table; }
    const WordEntry& entry(qint32 i) { return table().entries[size_t(i)]; }

    QStringList wordsInTable()
    {
        QStringList words;
        for (qint32 i = 1; i <= table().lngNumWords; ++i)
            words << entry(i).strWord;
        return words;
    }

    // n distinct words that sort in the order they are made.
    static QString numbered(int i) { return QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')); }

    TestContext t;
};

TEST_F(WordTableTest, CountsOccurrencesAndShowsNewWordsOnce)
{
    t.host.setOutputText("left over from before");
    add({"beta", "alpha", "beta", "gamma"});
    FinishReading(table());
    EXPECT_EQ(table().lngNumWords, 3);
    EXPECT_EQ(wordsInTable(), QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(entry(1).lngFreq, 1);
    EXPECT_EQ(entry(2).lngFreq, 2);
    EXPECT_EQ(entry(3).lngFreq, 1);
    EXPECT_EQ(t.host.outputText(), "beta alpha gamma ");
}

TEST_F(WordTableTest, NewEntryFields)
{
    add({"Größe"});
    const WordEntry& e = entry(1);
    EXPECT_EQ(e.strWord, "Größe");
    EXPECT_EQ(e.strSortKey, "groesse");
    EXPECT_EQ(e.lngFreq, 1);
    EXPECT_TRUE(e.blnInclude);
    EXPECT_EQ(e.lngFreqRank, 0);
    EXPECT_EQ(e.lngNextByFreq, 0);
}

TEST_F(WordTableTest, WordsOverThirtyCharactersAreDropped)
{
    const QString thirty(30, 'a');
    add(thirty);
    add(thirty + "b");
    EXPECT_EQ(table().lngNumWords, 1);
    EXPECT_EQ(entry(1).strWord, thirty);
    EXPECT_EQ(t.host.outputText(), thirty + " ");
}

TEST_F(WordTableTest, NothingShownWhileSuppressed)
{
    t.host.setOutputText("kept");
    t.host.setSuppressWords(true);
    add({"one", "two", "one"});
    EXPECT_EQ(t.host.outputText(), "kept");
    EXPECT_EQ(table().lngNumWords, 2);
}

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
        EXPECT_EQ(table().capacity, s.capacity);
    }
    add(numbered(5000)); // a repeat
    FinishReading(table());
    ASSERT_EQ(table().lngNumWords, 1001);
    for (qint32 i = 1; i <= 1001; ++i) {
        ASSERT_EQ(entry(i).strWord, numbered(5000 - 1001 + i));
        ASSERT_EQ(entry(i).lngFreq, i == 1001 ? 2 : 1);
    }
}

TEST_F(WordTableTest, RecreateEmptiesTheTable)
{
    add({"x", "y", "z"});
    RecreateWordTable(table());
    EXPECT_EQ(table().lngNumWords, 0);
    EXPECT_EQ(table().capacity, 500);
    add({"y"});
    EXPECT_EQ(wordsInTable(), QStringList({"y"}));
    EXPECT_EQ(entry(1).lngFreq, 1);
}

TEST_F(WordTableTest, CommonWordsCounterEveryTenWords)
{
    t.host.setVisible("lblNumberOfWords", false);
    t.state.blnReadingWords = true;
    for (int i = 1; i <= 9; ++i)
        add(numbered(i));
    EXPECT_FALSE(t.host.isVisible("lblNumberOfWords"));
    EXPECT_EQ(t.host.caption("lblNumberOfWords"), "");
    add(numbered(10));
    add(numbered(1)); // a repeat does not count
    EXPECT_TRUE(t.host.isVisible("lblNumberOfWords"));
    EXPECT_EQ(t.host.caption("lblNumberOfWords"), "Number of common words read so far: 10");
    for (int i = 11; i <= 1005; ++i)
        add(numbered(i));
    EXPECT_EQ(t.host.caption("lblNumberOfWords"), "Number of common words read so far: 1000");
}

TEST_F(WordTableTest, CounterLabelOnlyShownDuringARun)
{
    t.host.setVisible("lblNumberOfWords", false);
    t.host.setCaption("lblNumberOfWords", "set by the clock");
    for (int i = 1; i <= 10; ++i)
        add(numbered(i));
    EXPECT_TRUE(t.host.isVisible("lblNumberOfWords"));
    EXPECT_EQ(t.host.caption("lblNumberOfWords"), "set by the clock");
}

TEST_F(WordTableTest, LiveDisplayStopsBeforeTheBoxOverflows)
{
    const QString notice = "\r\n\r\n[Suppressing display of words to avoid buffer overflow.]";
    add({"first"});
    const QString atLimit(65000 - 100, 'x');
    t.host.setOutputText(atLimit);
    add({"second"}); // the box is at the limit, not over it
    EXPECT_EQ(t.host.outputText(), atLimit + "second ");
    EXPECT_FALSE(t.host.suppressWords());

    add({"third"});
    EXPECT_EQ(t.host.outputText(), atLimit + "second " + notice);
    EXPECT_TRUE(t.state.blnSuppressionOfWordDisplayShown);
    EXPECT_TRUE(t.host.suppressWords());

    // The notice is given once per run, however often the box is unchecked again.
    t.host.setSuppressWords(false);
    add({"fourth"});
    EXPECT_EQ(t.host.outputText(), atLimit + "second " + notice);
    EXPECT_TRUE(t.host.suppressWords());
    EXPECT_EQ(table().lngNumWords, 4);
}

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
            EXPECT_EQ(FindWord(table(), c.word, c.n, pos), c.found);
            EXPECT_EQ(pos, c.pos);
        }
        FinishReading(table());
    }
}

TEST_F(WordTableTest, BinaryComparisonOrder)
{
    // Code unit order: capitals before small letters, Latin-1 after ASCII, prefix first.
    add({"é", "z", "Z", "a", "ab", "A", "€", "a-b"});
    EXPECT_EQ(WordsInWordOrder(table()), QStringList({"A", "Z", "a", "a-b", "ab", "z", "é", "€"}));
}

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
        const QStringList words = WordsInWordOrder(table());
        ASSERT_EQ(words.size(), qsizetype(expected.size()));
    }
    FinishReading(table());
    qint32 i = 1;
    for (const auto& [word, count] : expected) {
        ASSERT_EQ(entry(i).strWord.toStdU16String(), word);
        ASSERT_EQ(entry(i).lngFreq, count);
        ++i;
    }
}

TEST_F(WordTableTest, SortByKeyKeepsTheOrderItsStepsGiveEqualKeys)
{
    t.settings.CaseSignificant = 1;
    add({"Eclair", "Zebra", "apple", "eclair", "Éclair", "éclair", "Apple", "zebra", "èclair",
         "Êclair"});
    QuickSortWordTable(table(), 1, table().lngNumWords, 1);
    EXPECT_EQ(wordsInTable(), QStringList({"apple", "Apple", "Êclair", "Éclair", "éclair", "èclair",
                                           "Eclair", "eclair", "zebra", "Zebra"}));
}

TEST_F(WordTableTest, SortOfTwoEqualKeysSwapsThem)
{
    add({"resume", "résumé"});
    QuickSortWordTable(table(), 1, 2, 1);
    EXPECT_EQ(wordsInTable(), QStringList({"résumé", "resume"}));
    EXPECT_EQ(entry(1).strSortKey, entry(2).strSortKey);
}

TEST_F(WordTableTest, SortFromALaterCharacter)
{
    add({"xc", "ya", "zb"});
    QuickSortWordTable(table(), 1, 3, 2);
    EXPECT_EQ(wordsInTable(), QStringList({"ya", "zb", "xc"}));
}

TEST_F(WordTableTest, SortsALargeTableByKey)
{
    QRandomGenerator random(7);
    for (int i = 0; i < 30000; ++i)
        add(QString::number(random.bounded(100000), 36));
    QuickSortWordTable(table(), 1, table().lngNumWords, 1);
    for (qint32 i = 2; i <= table().lngNumWords; ++i)
        ASSERT_LE(entry(i - 1).strSortKey, entry(i).strSortKey);
}

struct Listed {
    const char* word;
    qint32 freq;
};

class ClosingPassesTest : public WordTableTest {
protected:
    // Builds a table of the given words (already in word order) and frequencies.
    void fill(std::initializer_list<Listed> words)
    {
        for (const Listed& w : words) {
            add(QString::fromUtf8(w.word));
            table().entries.back().lngFreq = w.freq;
        }
    }
};

TEST_F(ClosingPassesTest, RanksByFrequencyTiesInTableOrder)
{
    fill({{"a", 5}, {"b", 7}, {"c", 5}});
    CloseWordTable(t.ctx);
    EXPECT_EQ(entry(1).lngFreqRank, 2);
    EXPECT_EQ(entry(2).lngFreqRank, 1);
    EXPECT_EQ(entry(3).lngFreqRank, 3);
    EXPECT_EQ(table().lngFirstFreq, 2);
    EXPECT_EQ(entry(2).lngNextByFreq, 1);
    EXPECT_EQ(entry(1).lngNextByFreq, 3);
    EXPECT_EQ(entry(3).lngNextByFreq, 0);
    EXPECT_EQ(table().lngNumWordsIncluded, 3);
    EXPECT_EQ(table().lngNumOccurrences, 17);
    EXPECT_EQ(table().lngMaxFrequency, 7);
    EXPECT_EQ(table().intMaxWordLengthFound, 1);
}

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
        RecreateWordTable(table());
        fill({{"be", 1}, {"cat", 3}, {"horse", 2}, {"to", 4}, {"zebras", 1}});
        t.settings.IgnoreInfrequentWords = c.ignoreInfrequent;
        t.state.intThresholdFrequency = c.threshold;
        t.settings.IgnoreShortWords = c.ignoreShort;
        t.settings.ShortWordSize = c.shortSize;
        CloseWordTable(t.ctx);
        qint32 included = 0, excluded = 0, maxFreq = 0, maxLen = 0;
        for (qint32 i = 1; i <= 5; ++i) {
            EXPECT_EQ(entry(i).blnInclude, c.included[size_t(i - 1)]) << i;
            if (c.included[size_t(i - 1)]) {
                ++included;
                maxFreq = qMax(maxFreq, entry(i).lngFreq);
                maxLen = qMax<qint32>(maxLen, qint32(entry(i).strWord.size()));
            } else {
                ++excluded;
                EXPECT_EQ(entry(i).lngFreqRank, 0);
            }
        }
        EXPECT_EQ(table().lngNumWordsIncluded, included);
        EXPECT_EQ(table().lngNumWordsExcluded, excluded);
        EXPECT_EQ(table().lngNumOccurrences, c.occurrences);
        EXPECT_EQ(table().lngMaxFrequency, maxFreq);
        EXPECT_EQ(table().intMaxWordLengthFound, maxLen);
    }
}

TEST_F(ClosingPassesTest, NothingListed)
{
    fill({{"a", 1}, {"b", 1}});
    t.settings.IgnoreInfrequentWords = 1;
    t.state.intThresholdFrequency = 2;
    CloseWordTable(t.ctx);
    EXPECT_EQ(table().lngFirstFreq, 0);
    EXPECT_EQ(entry(1).lngFreqRank, 0);
    EXPECT_EQ(entry(2).lngFreqRank, 0);
    EXPECT_EQ(table().lngMaxFrequency, 0);
    EXPECT_EQ(table().intMaxWordLengthFound, 0);
    EXPECT_EQ(table().lngNumWordsExcluded, 2);
    EXPECT_EQ(t.host.processEventsCalls, 0);
}

TEST_F(ClosingPassesTest, EmptyTable)
{
    t.state.blnStartUpCompleted = true;
    CloseWordTable(t.ctx);
    EXPECT_EQ(table().lngNumWords, 0);
    EXPECT_EQ(table().lngNumWordsIncluded, 0);
    EXPECT_EQ(table().lngNumWordsExcluded, 0);
    EXPECT_EQ(table().lngNumOccurrences, 0);
    EXPECT_EQ(table().lngMaxFrequency, 0);
    EXPECT_EQ(table().lngFirstFreq, 0);
    EXPECT_EQ(t.host.outputText(), "");
    EXPECT_EQ(t.host.processEventsCalls, 0);
}

TEST_F(ClosingPassesTest, ChainVisitsDescendingFrequencyTiesAscending)
{
    QRandomGenerator random(3);
    for (int i = 0; i < 3000; ++i) {
        add(numbered(i));
        table().entries.back().lngFreq = 1 + random.bounded(40);
    }
    CloseWordTable(t.ctx);
    qint32 visited = 0;
    qint32 prev = 0;
    for (qint32 i = table().lngFirstFreq; i != 0; i = entry(i).lngNextByFreq) {
        ++visited;
        ASSERT_EQ(entry(i).lngFreqRank, visited);
        if (prev != 0) {
            ASSERT_GE(entry(prev).lngFreq, entry(i).lngFreq);
            if (entry(prev).lngFreq == entry(i).lngFreq) {
                ASSERT_LT(prev, i);
            }
        }
        prev = i;
    }
    EXPECT_EQ(visited, 3000);
}

TEST_F(ClosingPassesTest, ProgressDotsAndEvents)
{
    struct Case {
        const char* name;
        bool startUpCompleted;
        int words;
        QString dots;
        qint64 events;
    };
    // All words occur once: one frequency value, then one event per rank from the second
    // on once the window is up.
    const Case cases[] = {
        {"before start-up", false, 2500, " . .", 1},
        {"after start-up", true, 2500, " . .", 1 + 2499},
        {"just under a thousand", true, 999, "", 1 + 998},
        {"exactly a thousand", true, 1000, " .", 1 + 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecreateWordTable(table());
        t.host.setSuppressWords(true);
        for (int i = 0; i < c.words; ++i)
            add(numbered(i));
        t.host.setOutputText("list:");
        t.host.processEventsCalls = 0;
        t.state.blnStartUpCompleted = c.startUpCompleted;
        CloseWordTable(t.ctx);
        EXPECT_EQ(t.host.outputText(), "list:" + c.dots);
        EXPECT_EQ(t.host.processEventsCalls, c.events);
    }
}

TEST_F(ClosingPassesTest, EventsOncePerFrequencyPresent)
{
    fill({{"a", 9}, {"b", 2}, {"c", 9}, {"d", 1}});
    CloseWordTable(t.ctx);
    EXPECT_EQ(t.host.processEventsCalls, 3);
}

TEST_F(WordTableTest, FrequencyOverflowRaisesError6)
{
    add({"w"});
    table().entries[1].lngFreq = 2147483646;
    add({"w"});
    EXPECT_EQ(entry(1).lngFreq, 2147483647);
    try {
        add({"w"});
        FAIL() << "no overflow";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 6);
    }
    EXPECT_EQ(entry(1).lngFreq, 2147483647);
}

TEST_F(ClosingPassesTest, OccurrenceSumOverflowRaisesError6)
{
    fill({{"a", 2147483647}, {"b", 1}});
    MarkIncludedWords(t.ctx);
    try {
        TallyIncludedWords(t.ctx);
        FAIL() << "no overflow";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 6);
    }
}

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
    EXPECT_TRUE(BinarySearch(u"b", tails, 3, pos, 2));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(BinarySearch(u"bb", tails, 3, pos, 2));
    EXPECT_EQ(pos, -3);
}

} // namespace
