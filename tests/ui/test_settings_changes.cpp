/*
 * Tests the settings-change functions on a TestContext, with no widgets involved. Each test puts
 * values straight into t.settings and t.session, calls one function with t.ctx, and then checks
 * the fields, the session flags, the host's captions and the messages the prompter recorded. The
 * prompter hands out the answers queued in t.prompter.answers, so a test that expects a question
 * queues its reply first.
 */
#include "ui/settings_changes.h"

#include "test_context.h"

#include <gtest/gtest.h>

namespace {

// The question asked when a word rule changes while counted words are held; answering No keeps
// both the old value and the counts.
const QString kConfirm =
    QStringLiteral("Changing this entails reading the file anew.  Is this OK?");

class SettingsWindowLogic : public ::testing::Test {
protected:
    // With start-up marked complete, rule changes take the path that can ask the re-read question;
    // the second test clears the flag again to show the silent path.
    SettingsWindowLogic() { t.session.startUpCompleted = true; }
    TestContext t;
};

} // namespace

TEST_F(SettingsWindowLogic, DefaultsAskNothingAndLeaveTheOtherFieldsAlone)
{
    Settings& s = t.settings;
    // Every value set here differs from what SetDefaultValues gives, so each expectation below
    // shows either a field it resets or one it leaves alone.
    s.CaseSignificant = s.AllowWordsWithApostrophes = s.AllowWordsWithNumerals = 1;
    s.AllowWordsWithHyphens = s.IgnoreNoVowel = s.AllowCommentMarkers = 0;
    s.IgnoreShortWords = s.IgnoreInfrequentWords = s.DropFinalS = s.OutputWithCommas = 1;
    s.WarnOnOverwrite = s.SaveStateOnQuit = s.Only7bitASCII = 1;
    s.ShortWordSize = 7;
    s.ThresholdFrequency = 5;
    s.IgnoreCommonWords = 1;
    s.WordsToIgnore = QStringLiteral("c++");
    s.WordOrder = WordOrder::ByFrequency;
    s.StartComment[0] = QStringLiteral("{");
    t.session.wordsCounted = true;

    // The counted words are dropped without the re-read question being asked, even though start-up
    // is complete and wordsCounted is set; only the three '+' reports checked below are recorded.
    SetDefaultValues(t.ctx);
    const Settings d;
    EXPECT_EQ(s.CaseSignificant, d.CaseSignificant);
    EXPECT_EQ(s.AllowWordsWithHyphens, 1);
    EXPECT_EQ(s.AllowWordsWithApostrophes, 0);
    EXPECT_EQ(s.AllowWordsWithNumerals, 0);
    EXPECT_EQ(s.IgnoreNoVowel, 1);
    EXPECT_EQ(s.AllowCommentMarkers, 1);
    // Each of the seven flags is 0 or 1, so a sum of 0 means every one was cleared.
    EXPECT_EQ(s.IgnoreShortWords + s.IgnoreInfrequentWords + s.DropFinalS + s.OutputWithCommas +
                  s.WarnOnOverwrite + s.SaveStateOnQuit + s.Only7bitASCII,
              0);
    EXPECT_EQ(s.ShortWordSize, 3);
    EXPECT_EQ(s.ThresholdFrequency, 2);
    EXPECT_EQ(s.IgnoreCommonWords, 1);
    EXPECT_EQ(s.WordOrder, WordOrder::ByFrequency);
    EXPECT_EQ(s.StartComment[0], QStringLiteral("{"));
    EXPECT_FALSE(t.session.wordsCounted);
    // Each change of the hyphen, apostrophe and numeral rules checks the words to ignore, as a
    // click would: the plus is reported each time, and nothing else is asked.
    ASSERT_EQ(t.prompter.messages.size(), 3);
    for (const Message& m : t.prompter.messages)
        EXPECT_TRUE(m.prompt.startsWith(QStringLiteral("The character + ")));
}

TEST_F(SettingsWindowLogic, AWordRuleChangeWhileWordsAreHeldAsksFirst)
{
    t.session.wordsCounted = true;
    // The No keeps AllowWordsWithNumerals at 0 and keeps the counts; the Yes queued next applies
    // the change and drops them.
    t.prompter.answers.push_back(Answer::No);
    SetSettingsField(t.ctx, "AllowWordsWithNumerals", 1);
    ASSERT_EQ(t.prompter.prompts(), QStringList({kConfirm}));
    EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(t.prompter.messages[0].title, QString());
    EXPECT_EQ(t.settings.AllowWordsWithNumerals, 0);
    EXPECT_TRUE(t.session.wordsCounted);

    t.prompter.answers.push_back(Answer::Yes);
    SetSettingsField(t.ctx, "AllowWordsWithNumerals", 1);
    EXPECT_EQ(t.settings.AllowWordsWithNumerals, 1);
    EXPECT_FALSE(t.session.wordsCounted);
    // With wordsCounted now false, the case rule changes without a question, and the frequency
    // threshold asks nothing, so the count stays at the two answered questions.
    SetSettingsField(t.ctx, "CaseSignificant", 1);
    SetSettingsField(t.ctx, "ThresholdFrequency", 4);
    EXPECT_EQ(t.prompter.messages.size(), 2);

    // Before start-up is over nothing is asked.
    t.session.startUpCompleted = false;
    t.session.wordsCounted = true;
    SetSettingsField(t.ctx, "DropFinalS", 1);
    EXPECT_EQ(t.prompter.messages.size(), 2);
}

TEST_F(SettingsWindowLogic, ClearCheckboxesUnticksTwelveBoxesWithoutReports)
{
    t.settings.WordsToIgnore = QStringLiteral("well-known");
    t.settings.IgnoreCommonWords = 1;
    t.settings.AllowCommentMarkers = 1;
    t.settings.CaseSignificant = 1;
    t.host.setCaption(QStringLiteral("settingsStatusLabel"), QStringLiteral("Settings saved to"));
    // Hyphens are unticked while the words to ignore hold a hyphen, yet no report is made, and the
    // clearingCheckboxes flag is false again when the call returns.
    ClearCheckboxes(t.ctx);
    const Settings& s = t.settings;
    EXPECT_EQ(s.AllowWordsWithHyphens + s.CaseSignificant + s.IgnoreNoVowel, 0);
    EXPECT_EQ(s.IgnoreCommonWords, 1);
    EXPECT_EQ(s.AllowCommentMarkers, 1);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(t.host.windowState().clearingCheckboxes);
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsStatusLabel")), QString());
}

TEST_F(SettingsWindowLogic, ReinitializeAndCommentMarkerBoxes)
{
    t.settings.WordOrder = WordOrder::Alphabetical;
    t.settings.DisplayFormat = 4;
    t.settings.ShowPerCent = 1;
    t.settings.IgnoreCommonWords = 1;
    t.settings.IgnoreNoVowel = 0;
    // Reinitializing resets the listed fields, also turns on word suppression in the host, writes
    // the status caption and hides the settings file box.
    resetSettings(t.ctx);
    EXPECT_EQ(t.settings.WordOrder, WordOrder::ByFrequency);
    EXPECT_EQ(t.settings.DisplayFormat, 0);
    EXPECT_EQ(t.settings.ShowPerCent, 0);
    EXPECT_EQ(t.settings.SuppressWords, 1);
    EXPECT_TRUE(t.host.suppressWords());
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);
    EXPECT_EQ(t.settings.IgnoreNoVowel, 1);
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsStatusLabel")),
              QStringLiteral("Program reinitialized."));
    EXPECT_FALSE(t.host.isVisible(QStringLiteral("settingsFileEdit")));

    t.session.wordsCounted = true;
    t.settings.StartComment[0] = QStringLiteral(" /* ");
    // With these arguments the first start marker loses its surrounding spaces and the counted
    // words are dropped without a question.
    applyCommentMarker(t.ctx, true, 0);
    EXPECT_EQ(t.settings.StartComment[0], QStringLiteral("/*"));
    EXPECT_FALSE(t.session.wordsCounted);
}
