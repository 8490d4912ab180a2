#include "engine/word_acceptance.h"

#include "test_context.h"

#include <gtest/gtest.h>

namespace {

class WordAcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override { RecreateWordTable(t.state.table); }

    // The words that reached the table, in word order.
    QStringList accepted() { return WordsInWordOrder(t.state.table); }

    void offer(std::initializer_list<const char*> words)
    {
        for (const char* w : words)
            addUnlessIgnored(t.ctx, QString::fromUtf8(w));
    }

    TestContext t;
};

TEST_F(WordAcceptanceTest, SevenBitRule)
{
    struct Case {
        const char* name;
        int only7bit;
        QStringList expected;
    };
    const Case cases[] = {
        {"7-bit only", 1, {"cafe"}},
        {"any characters", 0, {"cafe", "café", "naïve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecreateWordTable(t.state.table);
        t.settings.Only7bitASCII = c.only7bit;
        offer({"café", "naïve", "cafe"});
        EXPECT_EQ(accepted(), c.expected);
    }
}

TEST_F(WordAcceptanceTest, WordsToIgnoreMatchWholeEntriesInAnyCase)
{
    t.state.wordsToIgnore = " and the ";
    offer({"the", "The", "THE", "and", "then", "an", "he", "ÀND"});
    EXPECT_EQ(accepted(), QStringList({"an", "he", "then", "ÀND"}));
}

TEST_F(WordAcceptanceTest, WordsToIgnoreFollowChangesOfTheList)
{
    struct Step {
        const char* name;
        QString list;
        QStringList expected; // accepted among "and", "the", "then"
    };
    const Step steps[] = {
        {"the", " the ", {"and", "then"}},
        {"then", " then ", {"and", "the"}},
        {"no spaces around", "the", {"and", "the", "then"}},
        {"only a trailing space", "the ", {"and", "the", "then"}},
        {"none", "", {"and", "the", "then"}},
        {"both", " and then ", {"the"}},
        {"doubled spaces", "  and  the  ", {"then"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        RecreateWordTable(t.state.table);
        t.state.wordsToIgnore = s.list;
        offer({"and", "the", "then"});
        EXPECT_EQ(accepted(), s.expected);
    }
}

TEST_F(WordAcceptanceTest, WordsToIgnoreEditedInPlace)
{
    t.state.wordsToIgnore = " the ";
    offer({"the", "zoo"});
    t.state.wordsToIgnore.append("zoo ");
    offer({"the", "zoo", "and"});
    t.state.wordsToIgnore.replace("the", "and");
    offer({"the", "and"});
    const WordTable& table = t.state.table;
    EXPECT_EQ(accepted(), QStringList({"and", "the", "zoo"}));
    EXPECT_EQ(table.entry(1).frequency, 1); // and
    EXPECT_EQ(table.entry(2).frequency, 1); // the
    EXPECT_EQ(table.entry(3).frequency, 1); // zoo
}

TEST_F(WordAcceptanceTest, CommonWords)
{
    struct Case {
        const char* name;
        int ignoreCommon;
        QStringList common;
        QStringList expected;
    };
    const Case cases[] = {
        {"ignored", 1, {"and", "of", "the"}, {"Then", "zebra"}},
        {"setting off", 0, {"and", "of", "the"}, {"Of", "The", "Then", "and", "zebra"}},
        {"no list loaded", 1, {}, {"Of", "The", "Then", "and", "zebra"}},
        {"one word", 1, {"of"}, {"The", "Then", "and", "zebra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecreateWordTable(t.state.table);
        t.settings.IgnoreCommonWords = c.ignoreCommon;
        t.state.commonWords = c.common;
        offer({"The", "Then", "and", "Of", "zebra"});
        EXPECT_EQ(accepted(), c.expected);
    }
}

TEST_F(WordAcceptanceTest, KeepsTheLetterCaseItWasGiven)
{
    t.settings.IgnoreCommonWords = 1;
    t.state.commonWords = {"àla"};
    t.state.wordsToIgnore = " zoo ";
    offer({"Paris", "ÀLA", "Zoo", "paris"});
    EXPECT_EQ(accepted(), QStringList({"Paris", "paris"}));
}

TEST_F(WordAcceptanceTest, EmptyWordNeverCounted)
{
    offer({""});
    EXPECT_EQ(t.state.table.wordCount(), 0);
}

TEST(IsAll7bitAscii, Table)
{
    struct Case {
        QString s;
        bool expected;
    };
    const Case cases[] = {
        {"", false},
        {"abc", true},
        {"café", false},
        {QString(QChar(0x7f)), true},
        {QString(QChar(0x80)), false},
        {"a-b'c1", true},
        {"œ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.toStdString());
        EXPECT_EQ(IsAll7bitAscii(c.s), c.expected);
    }
}

} // namespace
