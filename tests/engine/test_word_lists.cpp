#include "engine/word_lists.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// The characters no word rule allows.
const QString kNeverAllowed = QStringLiteral("+;<>\"");

} // namespace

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

TEST(WordsToIgnoreCharacters, TheFirstCharacterNoWordCanHoldIsRefused)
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
        Settings settings;
        settings.AllowWordsWithHyphens = c.hyphens;
        settings.AllowWordsWithApostrophes = c.apostrophes;
        settings.AllowWordsWithNumerals = c.numerals;
        const std::optional<Message> problem =
            wordsToIgnoreCharacterProblem(c.text, settings, kNeverAllowed);
        if (c.prompt.isEmpty()) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->prompt, c.prompt);
        EXPECT_EQ(problem->icon, Icon::Exclamation);
        EXPECT_EQ(problem->buttons, Buttons::Ok);
        EXPECT_EQ(problem->title, QStringLiteral("Character not allowed"));
    }
}
