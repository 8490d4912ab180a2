#include "engine/word_lists.h"
#include "ui/settings_changes.h"

#include "test_context.h"

#include <gtest/gtest.h>

namespace {

class WordsToIgnore : public ::testing::Test {
protected:
    WordsToIgnore() { t.state.blnStartUpCompleted = true; }

    // Types text into the box and leaves it.
    void leaveBox(const QString& text)
    {
        t.settings.WordsToIgnore = text;
        txbWordsToIgnore_LostFocus(t.ctx);
    }

    TestContext t;
};

} // namespace

TEST_F(WordsToIgnore, LeavingTheBoxNormalisesAndStoresTheList)
{
    struct Case {
        const char* name;
        QString typed;
        QString shown;
        QString stored;
    } cases[] = {
        {"commas, capitals and double spaces", QStringLiteral("The, AND  the"),
         QStringLiteral("and the"), QStringLiteral(" and the ")},
        {"ordered by character code", QStringLiteral("Zebra \u00C4pfel apple"),
         QStringLiteral("apple zebra \u00E4pfel"), QStringLiteral(" apple zebra \u00E4pfel ")},
        {"settings-file example", QStringLiteral("the, and  a"), QStringLiteral("a and the"),
         QStringLiteral(" a and the ")},
        {"repeats keep one", QStringLiteral("of of OF the of"), QStringLiteral("of the"),
         QStringLiteral(" of the ")},
        {"only spaces: box kept, list empty", QStringLiteral("   "), QStringLiteral("   "),
         QString()},
        {"only commas: no empty word", QStringLiteral(" , ,, "), QString(), QString()},
        {"one word", QStringLiteral("  Word "), QStringLiteral("word"), QStringLiteral(" word ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.state.strWordsToIgnore = QStringLiteral(" stale ");
        leaveBox(c.typed);
        EXPECT_EQ(t.settings.WordsToIgnore, c.shown);
        EXPECT_EQ(t.state.strWordsToIgnore, c.stored);
    }
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST(QuickSortOfWords, SortsAscendingFromTheStartPositionAndOnlyTheRangeGiven)
{
    QStringList a = {QStringLiteral("pear"),   QStringLiteral("apple"),  QStringLiteral("fig"),
                     QStringLiteral("banana"), QStringLiteral("cherry"), QStringLiteral("date")};
    sortByCharacterCode(a, 0, 5, 1);
    EXPECT_EQ(a, QStringList({"apple", "banana", "cherry", "date", "fig", "pear"}));

    QStringList b = {QStringLiteral("z9"), QStringLiteral("xb"), QStringLiteral("ya"),
                     QStringLiteral("wc")};
    sortByCharacterCode(b, 1, 3, 2); // by the second letter, leaving the first item alone
    EXPECT_EQ(b, QStringList({"z9", "ya", "xb", "wc"}));

    QStringList many;
    for (int i = 999; i >= 0; --i)
        many << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
    QStringList sorted = many;
    std::sort(sorted.begin(), sorted.end());
    sortByCharacterCode(many, 0, qint32(many.size()) - 1, 1);
    EXPECT_EQ(many, sorted);

    QStringList one = {QStringLiteral("only")};
    sortByCharacterCode(one, 0, 0, 1);
    EXPECT_EQ(one, QStringList({"only"}));
}

TEST_F(WordsToIgnore, ACharacterNoWordCanHoldIsReported)
{
    struct Case {
        const char* name;
        QString text;
        int hyphens, apostrophes, numerals;
        QString prompt; // "" when the text passes
    } cases[] = {
        {"digit without numerals", QStringLiteral("mp3"), 1, 0, 0,
         QStringLiteral("The character 3 occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
        {"digit with numerals", QStringLiteral("mp3"), 1, 0, 1, QString()},
        {"plus is never allowed", QStringLiteral("c++"), 1, 1, 1,
         QStringLiteral("The character + occurs in some word to ignore\r\n"
                        "but is not a character allowed in a word.")},
        {"double quote is never allowed", QStringLiteral("say \"hi\""), 1, 1, 1,
         QStringLiteral("The character \" occurs in some word to ignore\r\n"
                        "but is not a character allowed in a word.")},
        {"comma gets the advice", QStringLiteral("the,and"), 1, 0, 0,
         QStringLiteral("The character , occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.\r\n\r\n"
                        "Words-to-ignore must be separated by a space, not by a comma.")},
        {"hyphen allowed", QStringLiteral("well-known"), 1, 0, 0, QString()},
        {"hyphen not allowed", QStringLiteral("well-known"), 0, 0, 0,
         QStringLiteral("The character - occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
        {"apostrophe and left quotation mark", QStringLiteral("don't \u2018tis"), 1, 1, 0,
         QString()},
        {"accented, Greek and Cyrillic letters",
         QStringLiteral("\u00C4pfel \u03BC\u03AE\u03BB\u03BF \u044F\u0431\u043B\u043E\u043A\u043E"),
         1, 0, 0, QString()},
        {"euro sign", QStringLiteral("5\u20AC"), 1, 0, 1,
         QStringLiteral("The character \u20AC occurs in some word to ignore\r\n"
                        "but is not currently set as a character allowed in a word.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.prompter.messages.clear();
        t.settings.WordsToIgnore = c.text;
        t.settings.AllowWordsWithHyphens = c.hyphens;
        t.settings.AllowWordsWithApostrophes = c.apostrophes;
        t.settings.AllowWordsWithNumerals = c.numerals;
        t.state.strAllowedExtraChars = QStringLiteral("run's own");
        EXPECT_EQ(CheckAllowedExtraChars(t.ctx), c.prompt.isEmpty());
        EXPECT_EQ(t.state.strAllowedExtraChars, QStringLiteral("run's own"));
        if (c.prompt.isEmpty()) {
            EXPECT_TRUE(t.prompter.messages.isEmpty());
            continue;
        }
        ASSERT_EQ(t.prompter.messages.size(), 1);
        EXPECT_EQ(t.prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::Ok);
        EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Character not allowed"));
    }
}

TEST_F(WordsToIgnore, TheCheckIsHeldBackDuringStartUpAndWhileTheWindowSetsItsBoxes)
{
    t.settings.WordsToIgnore = QStringLiteral("c++");
    t.state.blnStartUpCompleted = false;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.state.blnStartUpCompleted = true;
    t.state.blnSettingByCode = true;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.state.blnSettingByCode = false;
    t.state.blnClearingCheckboxes = true;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.state.blnClearingCheckboxes = false;
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(CheckAllowedExtraChars(t.ctx));
}

TEST_F(WordsToIgnore, LeavingTheBoxReportsButKeepsTheListAndClearEmptiesIt)
{
    leaveBox(QStringLiteral("MP3 the"));
    EXPECT_EQ(t.state.strWordsToIgnore, QStringLiteral(" mp3 the "));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(t.prompter.messages[0].prompt.startsWith(QStringLiteral("The character 3 ")));

    t.state.blnWordsGot = true;
    cmdClearWordsToIgnore_Click(t.ctx);
    EXPECT_EQ(t.settings.WordsToIgnore, QString());
    EXPECT_EQ(t.state.strWordsToIgnore, QString());
    EXPECT_TRUE(t.state.blnWordsGot);
}
