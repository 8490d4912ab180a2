/*
 * Tests writing and reading settings files. It covers a full SaveState and RestoreSavedState round
 * trip, the rule for reading each line of a file built from defaultFile(), a file one line short
 * or with LF endings, and the save and load commands with their captions, pop-ups, dialogs and
 * error messages. All files live in a QTemporaryDir owned by the fixture. SaveState and
 * RestoreSavedState return an empty string on success, which the tests assert.
 */
#include "settings/settings_file.h"
#include "ui/settings_changes.h"

#include "file_helpers.h"
#include "settings_file_lines.h"
#include "support/program_text.h"
#include "test_context.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsFile : public ::testing::Test {
protected:
    // saveState writes to userSettingsFile without a dialog, so the file is placed in the
    // temporary folder; one test later points it at a missing folder to make the save fail.
    SettingsFile() { t.host.windowState().userSettingsFile = path(QStringLiteral("kvt.usr")); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Restores from bytes written to a file of the temporary folder.
    QString restore(const QByteArray& bytes)
    {
        const QString file = path(QStringLiteral("test.kvt"));
        EXPECT_TRUE(WriteBytes(file, bytes));
        // Returns RestoreSavedState's message, which is empty when the file was read without
        // error.
        return RestoreSavedState(t.ctx, file);
    }

    QTemporaryDir dir;
    TestContext t;
};

// Gives the saved fields mostly non-default values. The input path holds a comma, quotes and an
// accented letter to exercise quoting, and the common words file goes to the session lists rather
// than to Settings.
void fillEveryField(Settings& s, WindowSession& session)
{
    s.InputFile = QStringLiteral("/home/ana/Textos/Caf\u00E9, \"draft\".TXT");
    s.OutputFile = QStringLiteral("/home/ana/out.csv");
    s.WordsToIgnore = QStringLiteral("a and the");
    s.StartComment[0] = QStringLiteral("{");
    s.EndComment[0] = QStringLiteral("}");
    s.StartComment[1] = QStringLiteral("--");
    s.EndComment[1] = QStringLiteral("--");
    s.ShortWordSize = 9;
    s.ThresholdFrequency = 9;
    s.IgnoreInfrequentWords = 1;
    s.IgnoreCommonWords = 1;
    s.IgnoreShortWords = 1;
    s.CaseSignificant = 1;
    s.DropFinalS = 1;
    s.AllowWordsWithHyphens = 1;
    s.AllowWordsWithApostrophes = 1;
    s.AllowWordsWithNumerals = 1;
    s.OutputWithCommas = 1;
    s.AllowCommentMarkers = 0;
    s.WarnOnOverwrite = 1;
    s.SaveStateOnQuit = 1;
    s.SuppressWords = 1;
    s.DisableOutputToFile = 1;
    s.WordOrder = WordOrder::Alphabetical;
    s.DisplayFormat = 9;
    session.lists.commonWordsFile = QStringLiteral("/usr/share/kvtcount/cwds_de.txt");
    s.Only7bitASCII = 1;
    s.IgnoreNoVowel = 1;
    s.ShowPerCent = 1;
}

// Compares the fields a settings file holds one at a time, so a failure names the field that did
// not come back.
void expectSameSettings(const Settings& a, const Settings& b)
{
    EXPECT_EQ(a.InputFile, b.InputFile);
    EXPECT_EQ(a.OutputFile, b.OutputFile);
    EXPECT_EQ(a.WordsToIgnore, b.WordsToIgnore);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.StartComment[i], b.StartComment[i]);
        EXPECT_EQ(a.EndComment[i], b.EndComment[i]);
    }
    EXPECT_EQ(a.ShortWordSize, b.ShortWordSize);
    EXPECT_EQ(a.ThresholdFrequency, b.ThresholdFrequency);
    EXPECT_EQ(a.IgnoreInfrequentWords, b.IgnoreInfrequentWords);
    EXPECT_EQ(a.IgnoreCommonWords, b.IgnoreCommonWords);
    EXPECT_EQ(a.IgnoreShortWords, b.IgnoreShortWords);
    EXPECT_EQ(a.CaseSignificant, b.CaseSignificant);
    EXPECT_EQ(a.DropFinalS, b.DropFinalS);
    EXPECT_EQ(a.AllowWordsWithHyphens, b.AllowWordsWithHyphens);
    EXPECT_EQ(a.AllowWordsWithApostrophes, b.AllowWordsWithApostrophes);
    EXPECT_EQ(a.AllowWordsWithNumerals, b.AllowWordsWithNumerals);
    EXPECT_EQ(a.OutputWithCommas, b.OutputWithCommas);
    EXPECT_EQ(a.WarnOnOverwrite, b.WarnOnOverwrite);
    EXPECT_EQ(a.SaveStateOnQuit, b.SaveStateOnQuit);
    EXPECT_EQ(a.SuppressWords, b.SuppressWords);
    EXPECT_EQ(a.DisableOutputToFile, b.DisableOutputToFile);
    EXPECT_EQ(a.WordOrder, b.WordOrder);
    EXPECT_EQ(a.DisplayFormat, b.DisplayFormat);
    EXPECT_EQ(a.CommonWordsFile, b.CommonWordsFile);
    EXPECT_EQ(a.Only7bitASCII, b.Only7bitASCII);
    EXPECT_EQ(a.IgnoreNoVowel, b.IgnoreNoVowel);
    EXPECT_EQ(a.ShowPerCent, b.ShowPerCent);
}

} // namespace

TEST_F(SettingsFile, EveryValueComesBackExceptThatCommentMarkersAreAlwaysAllowed)
{
    // Variant 0 keeps the values above. Variant 1 sets every check to false, picks the first item
    // of each list and uses a non-ASCII input path, so both values of each check pass through the
    // file.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        TestContext saved;
        fillEveryField(saved.settings, saved.session);
        if (variant == 1) {
            // The other value of every check and the first item of every list.
            Settings& s = saved.settings;
            for (bool* check :
                 {&s.IgnoreInfrequentWords, &s.IgnoreCommonWords, &s.IgnoreShortWords,
                  &s.CaseSignificant, &s.DropFinalS, &s.AllowWordsWithHyphens,
                  &s.AllowWordsWithApostrophes, &s.AllowWordsWithNumerals, &s.OutputWithCommas,
                  &s.WarnOnOverwrite, &s.SaveStateOnQuit, &s.SuppressWords, &s.DisableOutputToFile,
                  &s.Only7bitASCII, &s.IgnoreNoVowel, &s.ShowPerCent})
                *check = false;
            s.ShortWordSize = 2;
            s.ThresholdFrequency = 2;
            s.WordOrder = WordOrder::ByFrequency;
            s.DisplayFormat = 0;
            s.InputFile = QStringLiteral("/tmp/\u044F\u0431\u043B\u043E\u043A\u043E.txt");
        }
        // Restoring fills both Settings.CommonWordsFile and the session's file name, so the saved
        // side gets the same value before the two are compared.
        saved.settings.CommonWordsFile = saved.session.lists.commonWordsFile;
        const QString file = path(QStringLiteral("all.kvt"));
        ASSERT_EQ(SaveState(saved.ctx, file), QString());

        TestContext loaded;
        // Comment markers are 0 on both sides before the restore, yet they come back as 1; the
        // saved copy is set to 1 only so the field-by-field comparison can hold.
        loaded.settings.AllowCommentMarkers = 0;
        EXPECT_EQ(RestoreSavedState(loaded.ctx, file), QString());
        saved.settings.AllowCommentMarkers = 1;
        expectSameSettings(loaded.settings, saved.settings);
        EXPECT_EQ(loaded.session.lists.commonWordsFile, saved.session.lists.commonWordsFile);
        // The list form of the words to ignore is padded with a space at each end, so "a and the"
        // becomes " a and the ".
        EXPECT_EQ(loaded.session.lists.wordsToIgnore, QStringLiteral(" a and the "));
        EXPECT_EQ(loaded.host.suppressWords(), saved.settings.SuppressWords != 0);
    }
}

TEST_F(SettingsFile, ReadingFollowsTheLineRules)
{
    // Index i of lines is line i+1 of the default file.
    QList<QByteArray> lines = linesOf(defaultFile());
    lines[0] = "  \"/a, b.txt\" trailing"; // quoted text up to its closing quote
    lines[1] = "/out.txt, more";           // unquoted text up to a comma
    // Read as "The, AND  the" and normalised to "and the": lowercased, comma dropped, duplicate
    // and extra spaces removed.
    lines[2] = "\"The, AND  the\"";        // normalised after reading
    lines[11] = "1.4 and more";            // check line: its leading number, rounded
    lines[12] = "\"1\"";
    lines[13] = "text"; // no leading number: 0
    lines[7] = " 3 ";   // number line with spaces
    lines[29] = "0";    // comment markers: still allowed
    lines[36] = "\"/my/words.txt\"";
    // IgnoreShortWords starts at 1, so the 0 read from "text" is seen to replace it; markers start
    // at 0 and end at 1 although the file says 0.
    t.settings.IgnoreShortWords = 1;
    t.settings.AllowCommentMarkers = 0;
    EXPECT_EQ(restore(joinLines(lines)), QString());
    EXPECT_EQ(t.settings.InputFile, QStringLiteral("/a, b.txt"));
    EXPECT_EQ(t.settings.OutputFile, QStringLiteral("/out.txt"));
    EXPECT_EQ(t.settings.WordsToIgnore, QStringLiteral("and the"));
    EXPECT_EQ(t.session.lists.wordsToIgnore, QStringLiteral(" and the "));
    EXPECT_EQ(t.settings.IgnoreInfrequentWords, 1);
    EXPECT_EQ(t.settings.IgnoreCommonWords, 1);
    EXPECT_EQ(t.settings.IgnoreShortWords, 0);
    EXPECT_EQ(t.settings.ShortWordSize, 5);
    EXPECT_EQ(t.settings.AllowCommentMarkers, 1);
    EXPECT_EQ(t.session.lists.commonWordsFile, QStringLiteral("/my/words.txt"));
    EXPECT_EQ(t.settings.CommonWordsFile, QStringLiteral("/my/words.txt"));
}

TEST_F(SettingsFile, ThirtyNineLinesLoadWithoutPercentagesAndAnEmptyOutputDisablesNothing)
{
    QList<QByteArray> lines = linesOf(defaultFile());
    // Disabling output while no output file is named is not kept: the field reads back 0 and the
    // host's noOutputFileCheck ends up disabled.
    lines[33] = "1"; // DisableOutputToFile, with no output file
    // Dropping the last line leaves thirty-nine lines; ShowPerCent was set to 1 beforehand and
    // comes back 0.
    lines.removeLast();
    t.settings.ShowPerCent = 1;
    EXPECT_EQ(restore(joinLines(lines)), QString());
    EXPECT_EQ(t.settings.ShowPerCent, 0);
    EXPECT_EQ(t.settings.DisableOutputToFile, 0);
    EXPECT_FALSE(t.host.isEnabled(QStringLiteral("noOutputFileCheck")));

    // Without the last line end too, and with LF only.
    QByteArray lf = joinLines(lines).replace("\r\n", "\n");
    lf.chop(1);
    EXPECT_EQ(restore(lf), QString());
}

TEST_F(SettingsFile, SaveAndLoadButtonsTellTheOutcome)
{
    // Loads the text table from the data folder; the test stops if the table yields no entries.
    ASSERT_GT(LoadTextTable(QStringLiteral(KVT_DATA_DIR "/kvt.dat")), 0);
    // The plain save writes to userSettingsFile with no dialog and reports through a pop-up shown
    // for 2000 milliseconds.
    saveState(t.ctx);
    ASSERT_EQ(t.prompter.popUps.size(), 1);
    EXPECT_EQ(t.prompter.popUps[0].text, QStringLiteral("Settings saved."));
    EXPECT_EQ(t.prompter.popUps[0].milliseconds, 2000);

    const QString file = path(QStringLiteral("chosen.kvt"));
    t.settings.CaseSignificant = 1;
    t.prompter.files.push_back(file);
    // The second argument chooses the command: 0 saves through a file dialog and 1 loads through
    // one, each taking the next queued file name.
    saveOrLoadSettings(t.ctx, 0);
    EXPECT_EQ(t.prompter.fileRequests.last().title,
              QStringLiteral("Specify file to save settings to"));
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsStatusLabel")),
              QStringLiteral("Settings saved to"));
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsFileEdit")), file);

    // Loading changes the boxes without questions, even with counted words held.
    t.settings.CaseSignificant = 0;
    t.session.startUpCompleted = true;
    t.session.wordsCounted = true;
    t.prompter.files.push_back(file);
    // Loading restores CaseSignificant to the saved 1 without the re-read question, although
    // start-up is complete and counted words are held.
    saveOrLoadSettings(t.ctx, 1);
    EXPECT_EQ(t.settings.CaseSignificant, 1);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsStatusLabel")),
              QStringLiteral("Settings loaded from"));

    // A file holding one quoted line is too short to be a settings file, so the load is reported
    // as an error.
    ASSERT_TRUE(WriteBytes(file, "\"short\"\r\n"));
    t.prompter.files.push_back(file);
    saveOrLoadSettings(t.ctx, 1);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Load settings"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsStatusLabel")),
              QStringLiteral("Error loading from"));

    // A name without an extension is saved with the one the Load dialog shows; both dialogs open
    // where settings were saved last, not in the folder of the input file.
    t.settings.InputFile = QStringLiteral("/elsewhere/text.txt");
    t.prompter.files.push_back(path(QStringLiteral("mysettings")));
    saveOrLoadSettings(t.ctx, 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("mysettings.kvt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("mysettings"))));
    EXPECT_EQ(t.host.caption(QStringLiteral("settingsFileEdit")), path("mysettings.kvt"));
    saveOrLoadSettings(t.ctx, 1); // cancelled
    // The first dialog opened in the home folder although saveState had already written into the
    // temporary folder; every later dialog opens where the dialog save went.
    for (const FileRequest& request : t.prompter.fileRequests.mid(1))
        EXPECT_EQ(request.folder, dir.path());
    EXPECT_EQ(t.prompter.fileRequests.first().folder, QDir::homePath());

    // kvt.usr under a folder that does not exist cannot be written, so saveState shows an error
    // message titled Error instead of the pop-up.
    t.host.windowState().userSettingsFile = path(QStringLiteral("no/folder/kvt.usr"));
    saveState(t.ctx);
    ASSERT_EQ(t.prompter.messages.size(), 2);
    EXPECT_EQ(t.prompter.messages[1].prompt,
              QStringLiteral("Error when attempting to save settings: Path not found"));
    EXPECT_EQ(t.prompter.messages[1].title, QStringLiteral("Error"));
}
