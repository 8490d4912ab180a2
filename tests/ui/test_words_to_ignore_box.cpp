/*
 * Tests the words-to-ignore box. When the box is left, the typed text is lowercased, split on
 * commas and spaces, stripped of repeats and sorted by character code. The box then shows the
 * result, and the stored list has one space at each end. CheckAllowedExtraChars is held back
 * during start-up and while the window sets its boxes, and clearing empties both the box and the
 * list.
 */
#include "ui/settings_changes.h"

#include "test_context.h"

#include <gtest/gtest.h>

namespace {

class WordsToIgnore : public ::testing::Test {
protected:
    // Start-up is marked complete so that checks run by default; the hold-back test switches this
    // off itself.
    WordsToIgnore() { t.session.startUpCompleted = true; }

    // Types text into the box and leaves it.
    void leaveBox(const QString& text)
    {
        t.settings.WordsToIgnore = text;
        applyWordsToIgnore(t.ctx);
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
        // A stale list is seeded before each case, so a case that stores nothing must still
        // replace it. For example, the only-spaces case ends with an empty string, not " stale ".
        t.session.lists.wordsToIgnore = QStringLiteral(" stale ");
        leaveBox(c.typed);
        EXPECT_EQ(t.settings.WordsToIgnore, c.shown);
        EXPECT_EQ(t.session.lists.wordsToIgnore, c.stored);
    }
    // No typed case contains a disallowed character, so no message is ever prompted.
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST_F(WordsToIgnore, TheCheckIsHeldBackDuringStartUpAndWhileTheWindowSetsItsBoxes)
{
    // "c++" fails the check once every hold is cleared. While any single hold is set, the check
    // returns true without prompting.
    t.settings.WordsToIgnore = QStringLiteral("c++");
    t.session.startUpCompleted = false;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.session.startUpCompleted = true;
    t.host.windowState().settingByCode = true;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.host.windowState().settingByCode = false;
    t.host.windowState().clearingCheckboxes = true;
    EXPECT_TRUE(CheckAllowedExtraChars(t.ctx));
    t.host.windowState().clearingCheckboxes = false;
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(CheckAllowedExtraChars(t.ctx));
}

TEST_F(WordsToIgnore, LeavingTheBoxReportsButKeepsTheListAndClearEmptiesIt)
{
    // The digit 3 in "MP3" is reported in one message, yet the lowercased list is still stored.
    leaveBox(QStringLiteral("MP3 the"));
    EXPECT_EQ(t.session.lists.wordsToIgnore, QStringLiteral(" mp3 the "));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_TRUE(t.prompter.messages[0].prompt.startsWith(QStringLiteral("The character 3 ")));

    // Set beforehand to show that clearing leaves the counted flag untouched.
    t.session.wordsCounted = true;
    clearWordsToIgnore(t.ctx);
    EXPECT_EQ(t.settings.WordsToIgnore, QString());
    EXPECT_EQ(t.session.lists.wordsToIgnore, QString());
    EXPECT_TRUE(t.session.wordsCounted);
}
