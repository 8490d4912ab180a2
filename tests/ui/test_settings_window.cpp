/*
 * Widget-level tests of SettingsWindow, driven through its real Qt controls found by object name.
 * Clicks, setChecked, combo index changes and focus-out events stand in for the user. The fixture
 * builds a Settings, a WindowSession, a MainWindowHost that counts the window's calls into the
 * main window, and a ScriptedPrompter. It binds them into one WindowContext and creates the window
 * on it. The prompter records every message and file request and hands out queued answers and file
 * names, so a test queues replies before a click and checks the recording afterwards. The groups
 * cover the re-read question, the clear and reset buttons, settings files, words to ignore, common
 * words, the form itself and the match between controls and the field table.
 */
#include "ui/settings_window.h"

#include "settings/settings_fields.h"

#include "memory_host.h"
#include "scripted_prompter.h"
#include "ui/language_chooser.h"
#include "widget_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The question asked when a word rule changes while counted words are held.
const QString kReread = QStringLiteral("Changing this entails reading the file anew.  Is this OK?");

// The main window's side as the settings window sees it: its resets and its quit.
class MainWindowHost : public MemoryHost {
public:
    // Keeps a reference to the fixture's settings so that initialize can clear the file names in
    // it.
    explicit MainWindowHost(Settings& settings) : m_settings(settings) {}
    // Counted so the failed-load test can expect exactly one call per failure.
    void initializeVariables() override { ++initializeVariablesCalls; }
    // What the main window's Initialize does to the fields this window does not set itself.
    void initialize() override
    {
        // The reset test expects both file names to be empty afterwards, and only this override
        // empties them.
        ++initializeCalls;
        m_settings.InputFile.clear();
        m_settings.OutputFile.clear();
    }
    // Counted only; no test here reads the count.
    void setTheFocus() override { ++focusCalls; }
    int initializeVariablesCalls = 0;
    int initializeCalls = 0;
    int focusCalls = 0;

private:
    Settings& m_settings;
};

// Each test gets a fresh window over fresh settings, with start-up marked complete so that rule
// changes can ask.
struct SettingsWindowTest : ::testing::Test {
    void SetUp() override
    {
        // Runs before any widget is created.
        EnsureWidgetTestApp();
        ASSERT_TRUE(dir.isValid());
        session.startUpCompleted = true;
        // Created with no parent, so the unique_ptr alone owns the window.
        window = std::make_unique<SettingsWindow>(ctx, nullptr);
    }

    template <typename T> T* control(const char* name)
    {
        // Searches the window's children by object name; a missing control fails the test with its
        // name but still returns null.
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QString caption(const char* name) { return control<QLabel>(name)->text(); }

    // Types into a text box and leaves it for another control of the window.
    void typeAndLeave(const char* name, const QString& text)
    {
        QLineEdit* edit = box(name);
        edit->setText(text);
        // Normalising and trimming happen when the box is left, so the test sends a focus-out
        // event after setting the text.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    Settings settings;
    WindowSession session;
    // host takes settings by reference, so settings must be declared before it. ctx binds all four
    // objects, and window is declared last so it is destroyed before the objects its context
    // refers to.
    MainWindowHost host{settings};
    ScriptedPrompter prompter;
    WindowContext ctx{settings, session, host, prompter};
    QTemporaryDir dir;
    std::unique_ptr<SettingsWindow> window;
};

// --- the re-read question ---

TEST_F(SettingsWindowTest, WordRuleChangeWithCountedWordsAsksToReread)
{
    // Each case names a box, the field behind it and the answer to queue; the second numerals case
    // starts from the 0 that the refused first case left.
    struct Case {
        const char* box;
        bool Settings::*field;
        Answer answer;
    } const cases[] = {
        {"allowNumeralsCheck", &Settings::AllowWordsWithNumerals, Answer::No},
        {"allowNumeralsCheck", &Settings::AllowWordsWithNumerals, Answer::Yes},
        {"caseSignificantCheck", &Settings::CaseSignificant, Answer::No},
        {"dropFinalSCheck", &Settings::DropFinalS, Answer::Yes},
        {"allowHyphensCheck", &Settings::AllowWordsWithHyphens, Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.answer == Answer::Yes ? " Yes" : " No"));
        prompter.messages.clear();
        session.wordsCounted = true;
        // The bool is read as 0 or 1 so the expected value can be computed as 1 - before: from 0,
        // a Yes gives 1 and a No leaves 0.
        const int before = settings.*c.field;
        prompter.answers = {c.answer};
        // The click asks before it applies anything: No puts the box back and keeps the field and
        // the counts, while Yes applies the change and drops the counts.
        check(c.box)->click();

        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].prompt, kReread);
        EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNo);
        EXPECT_EQ(prompter.messages[0].title, QString());
        const int expected = c.answer == Answer::Yes ? 1 - before : before;
        EXPECT_EQ(settings.*c.field, expected);
        EXPECT_EQ(check(c.box)->isChecked(), expected == 1);
        EXPECT_EQ(session.wordsCounted, c.answer == Answer::No);

        // Put the box back without counted words: no question.
        session.wordsCounted = false;
        prompter.messages.clear();
        // setChecked fires the same change as a click; with no counted words the change goes
        // through without a question.
        check(c.box)->setChecked(before == 1);
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(settings.*c.field, before);
    }
}

TEST_F(SettingsWindowTest, AfterYesTheNextRuleChangeAsksNothing)
{
    session.wordsCounted = true;
    // The Yes drops the counts, so the apostrophes click that follows has nothing to protect and
    // asks nothing.
    prompter.answers = {Answer::Yes};
    check("allowNumeralsCheck")->click();
    check("allowApostrophesCheck")->click();
    EXPECT_EQ(prompter.prompts(), QStringList{kReread});
    EXPECT_EQ(settings.AllowWordsWithApostrophes, 1);
}

TEST_F(SettingsWindowTest, RuleChangesAreSilentDuringStartUp)
{
    session.startUpCompleted = false;
    session.wordsCounted = true;
    check("caseSignificantCheck")->click();
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(settings.CaseSignificant, 1);
    EXPECT_TRUE(session.wordsCounted);
}

TEST_F(SettingsWindowTest, ThresholdAndExclusionChangesAskNothing)
{
    session.wordsCounted = true;
    // Index i of these lists shows the lowest value plus i, and both start at 2: index 2 is a
    // threshold of 4 and index 7 is a short word size of 9.
    control<QComboBox>("thresholdFrequencyCombo")->setCurrentIndex(2);
    check("ignoreInfrequentWordsCheck")->click();
    control<QComboBox>("shortWordSizeCombo")->setCurrentIndex(7);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(settings.ThresholdFrequency, 4);
    EXPECT_EQ(settings.IgnoreInfrequentWords, 1);
    EXPECT_EQ(settings.ShortWordSize, 9);
    EXPECT_TRUE(session.wordsCounted);
}

TEST_F(SettingsWindowTest, UntickingHyphensReportsAHyphenatedWordToIgnore)
{
    // With hyphens allowed, the hyphen in well-known gives no report when the box is left.
    typeAndLeave("wordsToIgnoreEdit", QStringLiteral("well-known"));
    ASSERT_TRUE(prompter.messages.isEmpty());
    session.wordsCounted = true;
    prompter.answers = {Answer::No};
    // The re-read question comes first; after No the box is ticked again, so the character check
    // finds hyphens allowed and adds no message.
    check("allowHyphensCheck")->click();
    // Refused, but the check still runs; with hyphens back on it has nothing to report.
    EXPECT_EQ(prompter.prompts(), QStringList{kReread});
    EXPECT_EQ(settings.AllowWordsWithHyphens, 1);

    prompter.messages.clear();
    session.wordsCounted = false;
    // Without counted words the untick goes through and the hyphen is reported, with wording
    // saying it is not currently set, unlike the wording for characters that are never allowed.
    check("allowHyphensCheck")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              QStringLiteral("The character - occurs in some word to ignore\r\nbut is not "
                             "currently set as a character allowed in a word."));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Character not allowed"));
    EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
}

// --- Clear checkboxes and Reinitialize ---

TEST_F(SettingsWindowTest, ClearCheckboxesUnticksTwelveBoxesSilently)
{
    // A loaded common words file lets the common words box be ticked without asking for a file;
    // the note that ticking shows is cleared just after.
    session.lists.commonWordsFile = path("words.txt");
    session.lists.commonWordsLoaded = true;
    for (QCheckBox* b : window->findChildren<QCheckBox*>())
        b->setChecked(true);
    prompter.messages.clear();
    // The hyphen and the 3 are allowed while every box is ticked, so leaving the box reports
    // nothing; the clear below turns both rules off and still reports nothing.
    typeAndLeave("wordsToIgnoreEdit", QStringLiteral("well-known mp3"));
    prompter.messages.clear();
    control<QLabel>("settingsStatusLabel")->setText(QStringLiteral("Settings saved to"));
    session.wordsCounted = true;
    // Only one Yes is queued: the first rule change asks, its Yes drops the counts, and the later
    // changes ask nothing.
    prompter.answers = {Answer::Yes};

    control<QPushButton>("clearCheckboxesButton")->click();

    // One question for the first rule; no report about the words to ignore.
    EXPECT_EQ(prompter.prompts(), QStringList{kReread});
    // The twelve fields that the clear sets to 0; comment markers and ignoring common words are
    // not among them.
    const bool Settings::*cleared[] = {&Settings::AllowWordsWithHyphens,
                                       &Settings::AllowWordsWithApostrophes,
                                       &Settings::AllowWordsWithNumerals,
                                       &Settings::CaseSignificant,
                                       &Settings::DropFinalS,
                                       &Settings::IgnoreInfrequentWords,
                                       &Settings::IgnoreShortWords,
                                       &Settings::OutputWithCommas,
                                       &Settings::WarnOnOverwrite,
                                       &Settings::SaveStateOnQuit,
                                       &Settings::Only7bitASCII,
                                       &Settings::IgnoreNoVowel};
    for (auto field : cleared)
        EXPECT_EQ(settings.*field, 0);
    EXPECT_EQ(settings.AllowCommentMarkers, 1);
    EXPECT_TRUE(check("allowCommentMarkersCheck")->isChecked());
    EXPECT_TRUE(check("ignoreCommonWordsCheck")->isChecked());
    EXPECT_FALSE(check("ignoreNoVowelCheck")->isChecked());
    EXPECT_EQ(caption("settingsStatusLabel"), QString());
    EXPECT_FALSE(host.windowState().clearingCheckboxes);
}

TEST_F(SettingsWindowTest, ReinitializeLeavesTheDefaults)
{
    settings.InputFile = QStringLiteral("/texts/a.txt");
    settings.OutputFile = QStringLiteral("/texts/a.csv");
    settings.WordOrder = WordOrder::Alphabetical;
    settings.DisplayFormat = 7;
    settings.ShowPerCent = 1;
    settings.IgnoreCommonWords = 1;
    settings.AllowWordsWithHyphens = 0;
    settings.IgnoreNoVowel = 0;
    settings.ShortWordSize = 6;
    settings.ThresholdFrequency = 9;
    settings.CaseSignificant = 1;
    // showValues copies the changed fields into the controls, so the reset has to change what is
    // shown as well as the fields.
    window->showValues();
    session.wordsCounted = true;

    // The reset asks nothing even with counted words held; it calls the host's initialize once,
    // which clears the file names, and drops the counts.
    control<QPushButton>("resetButton")->click();

    EXPECT_EQ(host.initializeCalls, 1);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(settings.InputFile, QString());
    EXPECT_EQ(settings.OutputFile, QString());
    EXPECT_EQ(settings.WordOrder, WordOrder::ByFrequency);
    EXPECT_EQ(settings.DisplayFormat, 0);
    EXPECT_EQ(settings.ShowPerCent, 0);
    EXPECT_EQ(settings.SuppressWords, 1);
    EXPECT_TRUE(host.suppressWords());
    EXPECT_EQ(settings.AllowWordsWithHyphens, 1);
    EXPECT_EQ(settings.IgnoreNoVowel, 1);
    EXPECT_EQ(settings.CaseSignificant, 0);
    EXPECT_EQ(settings.ShortWordSize, 3);
    EXPECT_EQ(settings.ThresholdFrequency, 2);
    EXPECT_EQ(settings.IgnoreCommonWords, 0);
    EXPECT_FALSE(session.wordsCounted);
    EXPECT_TRUE(check("allowHyphensCheck")->isChecked());
    EXPECT_FALSE(check("ignoreCommonWordsCheck")->isChecked());
    EXPECT_EQ(control<QComboBox>("shortWordSizeCombo")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(control<QComboBox>("thresholdFrequencyCombo")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(caption("settingsStatusLabel"), QStringLiteral("Program reinitialized."));
    EXPECT_FALSE(box("settingsFileEdit")->isVisible());
    // The window ends up visible although the test never showed it.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SettingsWindowTest, HideSettingsKeepsTheValues)
{
    window->show();
    check("commaSeparatedOutputCheck")->click();
    control<QPushButton>("closeButton")->click();
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_TRUE(check("commaSeparatedOutputCheck")->isChecked());
}

TEST_F(SettingsWindowTest, QuitAsksFirst)
{
    int quits = 0;
    // The quit action is replaced with a counter so the test can see whether it runs.
    window->quitProgram = [&] { ++quits; };
    prompter.answers = {Answer::No, Answer::Yes};
    // Each click asks "Really quit?": the first answer, No, stops the quit, and the second, Yes,
    // runs it once.
    control<QPushButton>("quitButton")->click();
    EXPECT_EQ(quits, 0);
    control<QPushButton>("quitButton")->click();
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].prompt, QStringLiteral("Really quit?"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Quit"));
    EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNo);
}

TEST_F(SettingsWindowTest, CommentMarkerIsTrimmedWhenLeft)
{
    session.wordsCounted = true;
    // Leaving the marker box trims the text in both the field and the box and drops the counts
    // without a question.
    typeAndLeave("startMarkerEdit1", QStringLiteral(" /* "));
    EXPECT_EQ(settings.StartComment[0], QStringLiteral("/*"));
    EXPECT_EQ(box("startMarkerEdit1")->text(), QStringLiteral("/*"));
    EXPECT_FALSE(session.wordsCounted);
    // The boxes are numbered from 1 and the arrays from 0, so endMarkerEdit2 holds EndComment[1].
    typeAndLeave("endMarkerEdit2", QStringLiteral("  -->"));
    EXPECT_EQ(settings.EndComment[1], QStringLiteral("-->"));
}

// --- settings files ---

TEST_F(SettingsWindowTest, SavedSettingsComeBackWhenLoaded)
{
    // A loaded file keeps the common words box ticked when every box is ticked below.
    session.lists.commonWordsFile = path("my words.txt");
    settings.CommonWordsFile = session.lists.commonWordsFile;
    session.lists.commonWordsLoaded = true;
    for (QCheckBox* b : window->findChildren<QCheckBox*>())
        b->setChecked(true);
    // Choosing the last item of each list lets the loaded numbers be told apart from the defaults.
    for (QComboBox* c : window->findChildren<QComboBox*>())
        c->setCurrentIndex(c->count() - 1);
    // "the, and  a" is normalised on leaving to "a and the", the form checked after loading.
    typeAndLeave("wordsToIgnoreEdit", QStringLiteral("the, and  a"));
    typeAndLeave("startMarkerEdit1", QStringLiteral("<!--"));
    typeAndLeave("endMarkerEdit1", QStringLiteral("-->"));
    typeAndLeave("startMarkerEdit2", QStringLiteral("#"));
    settings.InputFile = QStringLiteral("/texts/a.txt");
    settings.OutputFile = QStringLiteral("/texts/a.csv");
    settings.WordOrder = WordOrder::ByFrequency;
    settings.DisplayFormat = 9;
    settings.ShowPerCent = 1;
    settings.SuppressWords = 1;
    settings.DisableOutputToFile = 1;
    // A copy of what the save should write, compared with the loaded fields later.
    const Settings saved = settings;
    prompter.messages.clear();

    prompter.files = {path("mine.kvt")};
    // The dialog must be a Save dialog that asks before overwriting, and the save records no
    // message.
    control<QPushButton>("saveSettingsButton")->click();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title, QStringLiteral("Specify file to save settings to"));
    EXPECT_EQ(prompter.fileRequests[0].kind, FileRequest::Save);
    EXPECT_TRUE(prompter.fileRequests[0].overwritePrompt);
    EXPECT_TRUE(prompter.messages.isEmpty())
        << prompter.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption("settingsStatusLabel"), QStringLiteral("Settings saved to"));
    EXPECT_EQ(box("settingsFileEdit")->text(), path("mine.kvt"));

    session.wordsCounted = true;
    // Clearing the boxes, restoring defaults and replacing Settings wipes the saved values, so
    // each value checked below can only come from the file.
    control<QPushButton>("clearCheckboxesButton")->click();
    window->SetDefaultValues();
    settings = Settings();
    settings.AllowCommentMarkers = 0;
    session.lists.commonWordsFile.clear();
    window->showValues();
    prompter.messages.clear();
    // Counted words are held again to show that loading keeps them and asks nothing.
    session.wordsCounted = true;

    prompter.files = {path("mine.kvt")};
    control<QPushButton>("loadSettingsButton")->click();
    ASSERT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_EQ(prompter.fileRequests[1].title,
              QStringLiteral("Specify file to load settings from."));
    EXPECT_TRUE(prompter.fileRequests[1].fileMustExist);
    EXPECT_TRUE(prompter.messages.isEmpty())
        << prompter.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption("settingsStatusLabel"), QStringLiteral("Settings loaded from"));
    EXPECT_TRUE(session.wordsCounted);
    EXPECT_FALSE(host.windowState().settingByCode);

    // Every field with a file line that is not text must match the saved copy; the text fields are
    // checked one by one below because some of them are normalised.
    for (const SettingsField& field : settingsFields())
        if (field.fileLine > 0 && field.type != FieldType::Text)
            EXPECT_EQ(field.value(settings), field.value(saved)) << field.name;
    EXPECT_EQ(settings.WordsToIgnore, QStringLiteral("a and the"));
    EXPECT_EQ(session.lists.wordsToIgnore, QStringLiteral(" a and the "));
    EXPECT_EQ(settings.StartComment[0], QStringLiteral("<!--"));
    EXPECT_EQ(settings.EndComment[0], QStringLiteral("-->"));
    EXPECT_EQ(settings.StartComment[1], QStringLiteral("#"));
    // The second end marker was never typed, so it comes back empty.
    EXPECT_EQ(settings.EndComment[1], QString());
    EXPECT_EQ(settings.InputFile, saved.InputFile);
    EXPECT_EQ(settings.OutputFile, saved.OutputFile);
    EXPECT_EQ(session.lists.commonWordsFile, saved.CommonWordsFile);

    // The window shows what was loaded (a box whose field the file does not hold stays as it was).
    for (QCheckBox* b : window->findChildren<QCheckBox*>()) {
        // Boxes bound to a field with no file line are skipped, since the file cannot restore
        // them; a box with no field property is still checked.
        const SettingsField* field = findSettingsField(b->property("settingsField").toString());
        if (field && field->fileLine == 0)
            continue;
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    }
    EXPECT_EQ(control<QComboBox>("shortWordSizeCombo")->currentText(), QStringLiteral("9"));
    EXPECT_EQ(control<QComboBox>("thresholdFrequencyCombo")->currentText(), QStringLiteral("9"));
    EXPECT_EQ(box("wordsToIgnoreEdit")->text(), QStringLiteral("a and the"));
    EXPECT_EQ(box("commonWordsFileEdit")->text(), saved.CommonWordsFile);
    EXPECT_EQ(box("startMarkerEdit1")->text(), QStringLiteral("<!--"));
}

TEST_F(SettingsWindowTest, CancelledFileDialogsChangeNothing)
{
    // No file names are queued, so both dialogs come back cancelled: each is still recorded, but
    // nothing is saved, loaded or shown.
    control<QPushButton>("saveSettingsButton")->click();
    control<QPushButton>("loadSettingsButton")->click();
    EXPECT_EQ(prompter.fileRequests.size(), 2);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_FALSE(box("settingsFileEdit")->isVisibleTo(window.get()));
}

TEST_F(SettingsWindowTest, LoadingWhatIsNoSettingsFileIsReportedAndResets)
{
    struct Case {
        const char* name;
        QByteArray content;
    } const cases[] = {
        {"short.kvt", "\"a\"\r\n\"b\"\r\n"},
        {"binary.kvt", QByteArray("\x00\x01\x02\xff\xfe\x00PK\x03\x04", 11).repeated(300)},
        {"text.kvt", QByteArray("just some words\r\n").repeated(50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        prompter.messages.clear();
        // Reset each round because each failed load is expected to call initializeVariables
        // exactly once.
        host.initializeVariablesCalls = 0;

        prompter.files = {path(c.name)};
        control<QPushButton>("loadSettingsButton")->click();

        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].prompt.startsWith(
            QLatin1String("Error when attempting to restore settings: ")))
            << prompter.messages[0].prompt.toStdString();
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Load settings"));
        EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(caption("settingsStatusLabel"), QStringLiteral("Error loading from"));
        EXPECT_EQ(host.initializeVariablesCalls, 1);
        EXPECT_FALSE(host.windowState().settingByCode);
    }
}

TEST_F(SettingsWindowTest, SavingWhereNoFileCanBeWrittenIsReported)
{
    // The folder does not exist, so the save fails and is reported with the Save settings title
    // and the Error saving to caption.
    prompter.files = {path("no such folder/mine.kvt")};
    control<QPushButton>("saveSettingsButton")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].prompt.startsWith(
        QLatin1String("Error when attempting to save settings: ")));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Save settings"));
    EXPECT_EQ(caption("settingsStatusLabel"), QStringLiteral("Error saving to"));
}

// --- words to ignore ---

TEST_F(SettingsWindowTest, WordsToIgnoreAreNormalisedWhenTheBoxIsLeft)
{
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    } const cases[] = {
        {"The, AND  the", "and the", " and the "},
        {"   ", "   ", ""},
        {"Zebra Äpfel apple", "apple zebra äpfel", " apple zebra äpfel "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeAndLeave("wordsToIgnoreEdit", QString::fromUtf8(c.typed));
        EXPECT_EQ(box("wordsToIgnoreEdit")->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(settings.WordsToIgnore, QString::fromUtf8(c.shown));
        EXPECT_EQ(session.lists.wordsToIgnore, QString::fromUtf8(c.stored));
    }
    // The comma in the first case is dropped before the character check, so it draws no report.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(SettingsWindowTest, CharactersThatCannotBeInAWordAreReported)
{
    struct Case {
        const char* typed;
        bool leave; // false: checked while the box still holds the raw text
        const char* prompt;
    } const cases[] = {
        {"mp3", true,
         "The character 3 occurs in some word to ignore\r\nbut is not currently set as a "
         "character allowed in a word."},
        {"c++", true,
         "The character + occurs in some word to ignore\r\nbut is not a character allowed in a "
         "word."},
        {"the, and", false,
         "The character , occurs in some word to ignore\r\nbut is not currently set as a "
         "character allowed in a word.\r\n\r\nWords-to-ignore must be separated by a space, not "
         "by a comma."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        // Leaving the box normalises the text first, so the comma case checks the raw text
        // directly, because leaving would drop the comma.
        if (c.leave) {
            typeAndLeave("wordsToIgnoreEdit", QString::fromUtf8(c.typed));
        } else {
            box("wordsToIgnoreEdit")->setText(QString::fromUtf8(c.typed));
            // CheckAllowedExtraChars returns false when it reports a character.
            EXPECT_FALSE(window->CheckAllowedExtraChars());
        }
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Character not allowed"));
    }
}

TEST_F(SettingsWindowTest, AVeryLongListIsKeptWholeAndChecked)
{
    QString words;
    // Each round appends a group such as "worda, aaa " for i = 0 and "wordb, bbbb " for i = 1,
    // until the text passes 100000 characters.
    for (int i = 0; words.size() < 100000; ++i)
        words += QStringLiteral("word%1, ").arg(QChar(u'a' + i % 26)) +
                 QString(i % 7 + 3, QChar(u'a' + i % 26)) + QLatin1Char(' ');
    // Only the final word holds a character that is never allowed, so exactly one report is
    // expected among thousands of words and commas.
    words += QStringLiteral("last+");
    typeAndLeave("wordsToIgnoreEdit", words);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].prompt.startsWith(QStringLiteral("The character + occurs")));
    EXPECT_TRUE(box("wordsToIgnoreEdit")->text().endsWith(QStringLiteral("last+")) ||
                box("wordsToIgnoreEdit")->text().contains(QStringLiteral("last+")));
    // The padded list still holds the last word whole, so nothing was cut off from the long text.
    EXPECT_TRUE(session.lists.wordsToIgnore.contains(QStringLiteral(" last+ ")));
}

TEST_F(SettingsWindowTest, ClearEmptiesTheWordsToIgnore)
{
    typeAndLeave("wordsToIgnoreEdit", QStringLiteral("alpha beta"));
    // The button is enabled only while there are words to clear, and the click disables it again.
    ASSERT_TRUE(control<QPushButton>("clearWordsToIgnoreButton")->isEnabled());
    control<QPushButton>("clearWordsToIgnoreButton")->click();
    EXPECT_EQ(box("wordsToIgnoreEdit")->text(), QString());
    EXPECT_EQ(settings.WordsToIgnore, QString());
    EXPECT_EQ(session.lists.wordsToIgnore, QString());
    EXPECT_FALSE(control<QPushButton>("clearWordsToIgnoreButton")->isEnabled());
}

// --- common words ---

TEST_F(SettingsWindowTest, TickingWithoutAFileAsksForOne)
{
    session.lists.commonWordsFile.clear();
    // With no common words file named, ticking asks for one and the box is unticked again.
    check("ignoreCommonWordsCheck")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              QStringLiteral("Please specify the file containing common words."));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Ignore common words in file:"));
    EXPECT_FALSE(check("ignoreCommonWordsCheck")->isChecked());
    EXPECT_EQ(settings.IgnoreCommonWords, 0);
}

TEST_F(SettingsWindowTest, TickingWithTheFileLoadedReadsNothing)
{
    session.lists.commonWordsFile = path("x.txt");
    session.lists.commonWordsLoaded = true;
    // With the file already loaded, ticking only shows a note and sets the field to 1.
    check("ignoreCommonWordsCheck")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              QStringLiteral("This file has already been loaded.  Click on 'Clear' and "
                             "re-select the file if it has been changed on disk."));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Common words loaded"));
    EXPECT_EQ(settings.IgnoreCommonWords, 1);
}

TEST_F(SettingsWindowTest, OtherCommonWordsFileIsReadAndTicked)
{
    QFile f(path("mine.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has mixed case, a comma, a comment line and a line of other words; only "and" and
    // "the" are expected in the loaded list, lowercased and in that order.
    f.write("The, and\r\n// comment\r\nof the a\r\n");
    f.close();
    prompter.files = {path("mine.txt")};
    // Browsing takes the queued name, loads the file, ticks the box and ends with a note that the
    // words are loaded.
    control<QPushButton>("browseCommonWordsButton")->click();
    ASSERT_EQ(prompter.fileRequests.size(), 1);
    EXPECT_EQ(prompter.fileRequests[0].title,
              QStringLiteral("Specify file of common words to ignore"));
    EXPECT_TRUE(prompter.fileRequests[0].fileMustExist);
    EXPECT_EQ(session.lists.commonWords, (QStringList{"and", "the"}));
    EXPECT_TRUE(session.lists.commonWordsLoaded);
    EXPECT_EQ(settings.IgnoreCommonWords, 1);
    EXPECT_TRUE(check("ignoreCommonWordsCheck")->isChecked());
    EXPECT_EQ(box("commonWordsFileEdit")->text(), path("mine.txt"));
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Common words loaded"));

    // Clearing empties the file name, marks the list as not loaded and unticks the box.
    control<QPushButton>("clearCommonWordsFileButton")->click();
    EXPECT_EQ(box("commonWordsFileEdit")->text(), QString());
    EXPECT_EQ(session.lists.commonWordsFile, QString());
    EXPECT_FALSE(session.lists.commonWordsLoaded);
    EXPECT_EQ(settings.IgnoreCommonWords, 0);
}

TEST_F(SettingsWindowTest, BinaryCommonWordsFileIsRefused)
{
    QFile f(path("words.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file of repeated non-text bytes is refused with a message, and nothing is loaded or
    // ticked.
    f.write(QByteArray("\x00\x01\x02\x03\xff\x00\x10\x11", 8).repeated(2000));
    f.close();
    prompter.files = {path("words.bin")};
    control<QPushButton>("browseCommonWordsButton")->click();
    EXPECT_FALSE(prompter.messages.isEmpty());
    EXPECT_FALSE(session.lists.commonWordsLoaded);
    EXPECT_EQ(settings.IgnoreCommonWords, 0);
    EXPECT_FALSE(check("ignoreCommonWordsCheck")->isChecked());
}

TEST_F(SettingsWindowTest, LanguageChooserLoadsTheLanguagesFileOrCancels)
{
    // A previous file name is set and shown, so cancelling can be seen to keep it.
    session.lists.commonWordsFile = QStringLiteral("/previous/words.txt");
    settings.CommonWordsFile = session.lists.commonWordsFile;
    window->showValues();
    LanguageChooser& chooser = window->languageChooser();
    auto* list = chooser.findChild<QComboBox*>(QStringLiteral("languageCombo"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 7);

    // The chooser is expected to run its own event loop while it is open, so this zero-delay timer
    // fires inside that loop and cancels; the click below returns only afterwards.
    QTimer::singleShot(0, &chooser, [&] {
        chooser.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    control<QPushButton>("chooseLanguageButton")->click();
    EXPECT_EQ(session.lists.languageIndex, -1);
    EXPECT_EQ(session.lists.commonWordsFile, QStringLiteral("/previous/words.txt"));
    EXPECT_TRUE(prompter.messages.isEmpty());

    QTimer::singleShot(0, &chooser, [&] {
        // Choosing index 1 and accepting loads the file ending in cwds_de.txt, names it in the box
        // and ticks ignoring common words, while the settings window stays visible.
        list->setCurrentIndex(1);
        Q_EMIT list->activated(1);
        chooser.findChild<QPushButton*>(QStringLiteral("acceptButton"))->click();
    });
    control<QPushButton>("chooseLanguageButton")->click();
    EXPECT_EQ(session.lists.languageIndex, 1);
    EXPECT_TRUE(session.lists.commonWordsFile.endsWith(QStringLiteral("cwds_de.txt")));
    EXPECT_EQ(box("commonWordsFileEdit")->text(), session.lists.commonWordsFile);
    EXPECT_TRUE(session.lists.commonWordsLoaded)
        << prompter.prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(settings.IgnoreCommonWords, 1);
    EXPECT_FALSE(session.lists.commonWords.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

// --- the form itself ---

TEST_F(SettingsWindowTest, EveryControlIsNamedAndReachableByKeyboard)
{
    EXPECT_FALSE(window->isModal());
    QSet<QChar> mnemonics;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Children named qt_ belong to Qt itself and are skipped, as are unnamed widgets.
        if (w->objectName().startsWith(QLatin1String("qt_")) || w->objectName().isEmpty())
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->accessibleName().isEmpty());
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        // The letter after the first & is the keyboard mnemonic. It is compared lowercased so that
        // A and a count as one key, and an & at the very end is ignored.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size()) {
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(mnemonics.contains(key)) << "mnemonic used twice: " << key.toLatin1();
            mnemonics.insert(key);
        }
    }
    // More than twenty distinct mnemonics must be found.
    EXPECT_GT(mnemonics.size(), 20);
    // Which face the desktop gives the fixed-pitch font is the platform's business.
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Each line edit that does not belong to Qt must use the family of the system fixed-pitch
        // font.
        EXPECT_EQ(edit->font().family(), fixed) << edit->objectName().toStdString();
    }
}

} // namespace

// --- the controls and the field table ---

TEST_F(SettingsWindowTest, EachFieldOfTheWindowHasOneControlThatShowsAndSetsIt)
{
    // Maps each field name given in a settingsField property to its widget, failing if a name is
    // unknown or bound twice.
    QHash<QString, QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QVariant name = w->property("settingsField");
        if (!name.isValid())
            continue;
        EXPECT_NE(findSettingsField(name.toString()), nullptr) << w->objectName().toStdString();
        EXPECT_FALSE(shown.contains(name.toString())) << name.toString().toStdString();
        shown.insert(name.toString(), w);
    }
    for (const SettingsField& field : settingsFields()) {
        SCOPED_TRACE(field.name);
        QWidget* w = shown.value(QLatin1String(field.name));
        // A widget exists exactly for the fields whose window is Settings.
        ASSERT_EQ(w != nullptr, field.window == FieldWindow::Settings);
        if (!w)
            continue;
        // A value set by program is shown; one set in the control reaches the field.
        if (auto* b = qobject_cast<QCheckBox*>(w)) {
            ASSERT_EQ(field.type, FieldType::Check);
            // The field is set to the opposite of its default, such as 1 for a default of 0, so
            // showValues has to change the box.
            field.setValue(settings, 1 - field.defaultValue);
            window->showValues();
            EXPECT_EQ(b->isChecked(), field.defaultValue == 0);
            session.startUpCompleted = false; // no questions or reports here
            b->setChecked(field.defaultValue != 0);
            session.startUpCompleted = true;
            EXPECT_EQ(field.value(settings), field.defaultValue);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            ASSERT_EQ(field.type, FieldType::Number);
            // One item per value from low to high, so a range from 2 to 9 gives 8 items.
            EXPECT_EQ(list->count(), field.high - field.low + 1);
            field.setValue(settings, field.high);
            window->showValues();
            EXPECT_EQ(list->currentText(), QString::number(field.high));
            // Index 0 is the lowest value.
            list->setCurrentIndex(0);
            EXPECT_EQ(field.value(settings), field.low);
        } else {
            auto* edit = qobject_cast<QLineEdit*>(w);
            ASSERT_NE(edit, nullptr);
            ASSERT_EQ(field.type, FieldType::Text);
            // text gives a writable reference to the field; textIn reads what the control put
            // there, here right after setText without leaving the box.
            field.text(settings) = QStringLiteral("shown");
            window->showValues();
            EXPECT_EQ(edit->text(), QStringLiteral("shown"));
            edit->setText(QStringLiteral("typed"));
            EXPECT_EQ(field.textIn(settings), QStringLiteral("typed"));
        }
    }
}
