/*
 * Tests which words pass PassesWordLists under the rules that countingRules builds from Settings
 * and WordLists: the 7-bit ASCII setting, the words-to-ignore list matched through a
 * WordsToIgnoreLookup, and the common-words list. The fixture's offer adds each passing word to a
 * WordTable, and accepted reads the table back in word order, so each case states the words that
 * got through. IsAll7bitAscii is checked on its own at the end.
 */
#include "engine/word_acceptance.h"

#include "engine/counting_feedback.h"
#include "engine/word_lists.h"
#include "engine/word_table.h"

#include <gtest/gtest.h>

namespace {

class WordAcceptanceTest : public ::testing::Test {
protected:
    void SetUp() override { table.clear(); }

    // The words that reached the table, in word order.
    QStringList accepted() { return table.wordsInWordOrder(); }

    // Each word goes to the table when the 7-bit rule and the lists of the settings let it.
    void offer(std::initializer_list<const char*> words)
    {
        CountingFeedback quiet;
        for (const char* w : words) {
            const QString word = QString::fromUtf8(w);
            // The rules are rebuilt for each word from the current settings and lists, while one
            // lookup object is reused. This lets the tests check that edits made between calls of
            // offer take effect.
            if (PassesWordLists(countingRules(settings, lists), lookup, word))
                table.add(word, quiet);
        }
    }

    Settings settings;
    WordLists lists;
    WordsToIgnoreLookup lookup;
    WordTable table;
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
        table.clear();
        // With the setting on, "café" and "naïve" are refused and only "cafe" passes.
        settings.Only7bitASCII = c.only7bit;
        offer({"café", "naïve", "cafe"});
        EXPECT_EQ(accepted(), c.expected);
    }
}

TEST_F(WordAcceptanceTest, WordsToIgnoreMatchWholeEntriesInAnyCase)
{
    // Only whole entries match, so "then", "an" and "he" pass. Case is ignored for "The" and
    // "THE", yet "ÀND" passes because À is not a.
    lists.wordsToIgnore = " and the ";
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
    // A word is ignored only with a space on each side in the list, so "the" and "the " ignore
    // nothing. Doubled spaces still separate entries.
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
        table.clear();
        lists.wordsToIgnore = s.list;
        offer({"and", "the", "then"});
        EXPECT_EQ(accepted(), s.expected);
    }
}

TEST_F(WordAcceptanceTest, WordsToIgnoreEditedInPlace)
{
    lists.wordsToIgnore = " the ";
    offer({"the", "zoo"});
    // The list becomes " the zoo " and then " and zoo ". Each of "and", "the" and "zoo" passes
    // exactly once across the three offers.
    lists.wordsToIgnore.append("zoo ");
    offer({"the", "zoo", "and"});
    lists.wordsToIgnore.replace("the", "and");
    offer({"the", "and"});
    EXPECT_EQ(accepted(), QStringList({"and", "the", "zoo"}));
    EXPECT_EQ(table.frequency(1), 1); // and
    EXPECT_EQ(table.frequency(2), 1); // the
    EXPECT_EQ(table.frequency(3), 1); // zoo
}

// A list long enough to be built a stretch of the table at a time (with repeats, and words that
// differ only at their ends) finds each of its words and nothing else.
TEST_F(WordAcceptanceTest, LongWordsToIgnoreList)
{
    // There are 20000 entries, w0x to w19999x, plus a repeated w7x. For every seventh one, the
    // entry is ignored while the same word without the x, or with one more, passes; w20000x, one
    // past the last, passes too.
    QString list = QStringLiteral(" ");
    for (int i = 0; i < 20000; ++i)
        list += QStringLiteral("w%1x ").arg(i);
    list += QStringLiteral("w7x w7x ");
    lists.wordsToIgnore = list;
    const WordRules rules = countingRules(settings, lists);
    for (int i = 0; i < 20000; i += 7) {
        EXPECT_FALSE(PassesWordLists(rules, lookup, QStringLiteral("w%1x").arg(i))) << i;
        EXPECT_TRUE(PassesWordLists(rules, lookup, QStringLiteral("w%1").arg(i))) << i;
        EXPECT_TRUE(PassesWordLists(rules, lookup, QStringLiteral("w%1xx").arg(i))) << i;
    }
    EXPECT_TRUE(PassesWordLists(rules, lookup, QStringLiteral("w20000x")));
}

TEST_F(WordAcceptanceTest, CommonWords)
{
    struct Case {
        const char* name;
        int ignoreCommon;
        QStringList common;
        QStringList expected;
    };
    // Common words match in any case ("The" and "Of" are refused), but not as prefixes ("Then"
    // passes). With the setting off or an empty list, nothing is refused.
    const Case cases[] = {
        {"ignored", 1, {"and", "of", "the"}, {"Then", "zebra"}},
        {"setting off", 0, {"and", "of", "the"}, {"Of", "The", "Then", "and", "zebra"}},
        {"no list loaded", 1, {}, {"Of", "The", "Then", "and", "zebra"}},
        {"one word", 1, {"of"}, {"The", "Then", "and", "zebra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.clear();
        settings.IgnoreCommonWords = c.ignoreCommon;
        lists.commonWords = c.common;
        offer({"The", "Then", "and", "Of", "zebra"});
        EXPECT_EQ(accepted(), c.expected);
    }
}

TEST_F(WordAcceptanceTest, KeepsTheLetterCaseItWasGiven)
{
    settings.IgnoreCommonWords = 1;
    // "ÀLA" is refused by "àla" and "Zoo" by " zoo ". "Paris" and "paris" stay two entries, since
    // the table keeps the case it was given.
    lists.commonWords = {"àla"};
    lists.wordsToIgnore = " zoo ";
    offer({"Paris", "ÀLA", "Zoo", "paris"});
    EXPECT_EQ(accepted(), QStringList({"Paris", "paris"}));
}

TEST_F(WordAcceptanceTest, EmptyWordNeverCounted)
{
    // An empty word is refused even with no lists or settings.
    offer({""});
    EXPECT_EQ(table.wordCount(), 0);
}

TEST(IsAll7bitAscii, Table)
{
    struct Case {
        QString s;
        bool expected;
    };
    // The empty string counts as not 7-bit. 0x7F is the highest code that passes and 0x80 the
    // lowest that fails.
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
