/*
 * Tests the loading of common-word lists through a test context, with no window: the fixture loads
 * the program's text table, marks start-up as complete and writes its files into a temporary
 * folder. Each test calls the loading functions and then checks the session's lists, the settings
 * and the messages that the fake prompter recorded. The tests cover the reading rules, the wording
 * of the loaded message by count, the lists shipped beside the executable, refused or missing
 * files, the silent fallback during start-up, reading in one step, offers made from an input
 * file's language, and the check box, path box and Clear button.
 */
#include "ui/common_words_choice.h"

#include "file_helpers.h"
#include "support/program_text.h"
#include "test_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's folder is the executable's, where the build puts kvt.dat and the word lists.
int argc = 1;
// Built during static initialisation, before any test runs, so that applicationDirPath works in
// programFile. QCoreApplication keeps a reference to argc and the argv pointers, so all three are
// namespace-scope objects that outlive it.
char arg0[] = "test_settings_common_words";
char* argv[] = {arg0, nullptr};
QCoreApplication app(argc, argv);

// KVT_DATA_DIR comes from the build as a macro; the shipped lists are read from that folder, while
// the paths that the code picks on its own are compared against programFile.
const QString kDataDir = QStringLiteral(KVT_DATA_DIR);

class CommonWords : public ::testing::Test {
protected:
    // The text table is loaded so that prompts come out in the program's own words, which the
    // tests compare exactly. With startUpCompleted true, a missing file is reported to the user;
    // the last part of UnreadableFilesAreRefusedAndTheBoxUnticked sets it false to reach the
    // silent fallback instead.
    CommonWords()
    {
        LoadTextTable(kDataDir + QStringLiteral("/kvt.dat"));
        t.session.startUpCompleted = true;
    }

    // Writes the bytes as given into the temporary folder and returns the full path. A failed
    // write only marks the test failed, so the caller still gets a path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    }

    // The path beside the running executable, where the loader looks for its shipped lists, for
    // example programFile("cwds_de.txt").
    QString programFile(const QString& name) const
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    }

    // Declared before t, so the folder is created first and removed only after the context is
    // destroyed.
    QTemporaryDir dir;
    TestContext t;
};

// Encodes as UTF-8 with no change to the line endings, so "\r\n" reaches the file as written.
QByteArray lines(const QString& text)
{
    return text.toUtf8();
}

} // namespace

TEST_F(CommonWords, ReadsWordsByTheWordRulesSkippingCommentsAndShortWords)
{
    const QString file =
        write(QStringLiteral("mine.txt"), "The, and\r\n// comment\r\nof the a\r\n");
    t.host.setSuppressWords(false);
    t.settings.IgnoreCommonWords = 0;
    EXPECT_TRUE(LoadCommonWordsFile(t.ctx, file));
    // "The" and "the" fold to one lowercase entry, "of" and "a" are left out as too short, and the
    // "//" line adds nothing, so two sorted words remain.
    EXPECT_EQ(t.session.lists.commonWords, QStringList({"and", "the"}));
    EXPECT_EQ(t.prompter.prompts(),
              QStringList({QStringLiteral("Two common words loaded from ") + file}));
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Common words loaded"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Information);
    // A successful load ticks the box (0 becomes 1) and records the path it read as
    // CommonWordsFile.
    EXPECT_EQ(t.settings.IgnoreCommonWords, 1);
    EXPECT_EQ(t.settings.CommonWordsFile, file);
    EXPECT_TRUE(t.session.lists.commonWordsLoaded);
    EXPECT_FALSE(t.session.readingCommonWords);
    EXPECT_FALSE(t.session.wordsCounted);
    EXPECT_FALSE(t.host.suppressWords());
    // The reading cannot be stopped: the count button keeps its caption.
    EXPECT_EQ(t.host.caption(QStringLiteral("countButton")), QString());
    EXPECT_EQ(t.host.outputText(), QString());
}

TEST_F(CommonWords, TheLoadedMessageCountsInWords)
{
    struct Case {
        const char* name;
        int words;
        QString start;
    } cases[] = {
        {"one", 1, QStringLiteral("One common word loaded from ")},
        {"seventy five", 75, QStringLiteral("Seventy five common words loaded from ")},
        {"none", 0, QStringLiteral("No common words loaded from ")},
        {"grouped digits", 1234, QStringLiteral("1,234 common words loaded from ")},
    };
    // The number is spelled out for small counts and grouped with commas for large ones: 0 gives
    // "No", 1 gives "One" with a singular noun, 75 gives "Seventy five", and 1234 gives "1,234".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QStringLiteral("// words\r\n");
        // The three added letters are the base-26 digits of i, lowest first. For example, i = 27
        // gives "babba", and i = 1233 gives 11, 21 and 1, which is "balvb". The words stay
        // distinct while i < 17576.
        for (int i = 0; i < c.words; ++i) {
            // Distinct words of letters only: "baa", "bab", ...
            text += QStringLiteral("ba") + QChar(u'a' + i % 26) + QChar(u'a' + (i / 26) % 26) +
                    QChar(u'a' + i / 676) + QStringLiteral(" ");
        }
        const QString file = write(QStringLiteral("n.txt"), lines(text));
        // Every case rewrites the same n.txt, and the messages are cleared so that each case sees
        // only its own prompt.
        t.prompter.messages.clear();
        EXPECT_TRUE(LoadCommonWordsFile(t.ctx, file));
        // Each load replaces the previous list rather than adding to it, so the size equals this
        // case's count.
        EXPECT_EQ(t.session.lists.commonWords.size(), c.words);
        EXPECT_EQ(t.prompter.prompts(), QStringList({c.start + file}));
    }
}

TEST_F(CommonWords, EveryShippedFileLoadsASensibleSortedList)
{
    for (const QString& name : CommonWordsFileNames()) {
        SCOPED_TRACE(name.toStdString());
        t.prompter.messages.clear();
        const QString file = kDataDir + QLatin1Char('/') + name;
        ASSERT_TRUE(LoadCommonWordsFile(t.ctx, file));
        const QStringList& words = t.session.lists.commonWords;
        // A German list must hold between 1500 and 2400 words; any other must hold between 200 and
        // 400.
        const qsizetype minimum = name.contains(QLatin1String("_de_")) ? 1500 : 200;
        EXPECT_GE(words.size(), minimum);
        EXPECT_LE(words.size(), name.contains(QLatin1String("_de_")) ? 2400 : 400);
        EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
        for (const QString& w : words)
            EXPECT_EQ(w, w.toLower());
        ASSERT_EQ(t.prompter.messages.size(), 1);
        EXPECT_TRUE(t.prompter.messages[0].prompt.endsWith(
            QStringLiteral(" common words loaded from ") + file));
    }
    ASSERT_TRUE(LoadCommonWordsFile(t.ctx, kDataDir + QStringLiteral("/cwds_de.txt")));
    // The German list keeps its non-ASCII letters and the English list keeps its apostrophe, so
    // reading neither drops nor splits such words.
    for (const char* w : {"\u00FCber", "k\u00F6nnen", "au\u00DFer", "und", "nicht"})
        EXPECT_TRUE(t.session.lists.commonWords.contains(QString::fromUtf8(w))) << w;
    ASSERT_TRUE(LoadCommonWordsFile(t.ctx, kDataDir + QStringLiteral("/cwds_en.txt")));
    for (const char* w : {"the", "and", "which", "would", "don't"})
        EXPECT_TRUE(t.session.lists.commonWords.contains(QString::fromUtf8(w))) << w;
}

TEST_F(CommonWords, UnreadableFilesAreRefusedAndTheBoxUnticked)
{
    t.settings.IgnoreCommonWords = 1;
    QByteArray binary;
    // 3000 bytes that cycle through the values 0 to 31, which contain no letters at all.
    for (int i = 0; i < 3000; ++i)
        binary += char(i % 32);
    const QString notText = write(QStringLiteral("bin.dat"), binary);
    EXPECT_FALSE(LoadCommonWordsFile(t.ctx, notText));
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);
    EXPECT_FALSE(t.session.lists.commonWordsLoaded);
    EXPECT_FALSE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(t.session.readingCommonWords);

    // A missing path is refused with its own exclamation message, and the box is unticked again.
    t.prompter.messages.clear();
    t.settings.IgnoreCommonWords = 1;
    EXPECT_FALSE(LoadCommonWordsFile(t.ctx, dir.filePath(QStringLiteral("missing.txt"))));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt, QStringLiteral("File for common words not found."));
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("File not found"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);

    // During start-up a missing file silently gives way to the English list.
    t.prompter.messages.clear();
    // With start-up not complete, ReadCommonWords returns false without a message and points the
    // session at the English list beside the executable, leaving the box unticked.
    t.session.startUpCompleted = false;
    t.settings.IgnoreCommonWords = 1;
    t.session.lists.commonWordsFile = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_FALSE(ReadCommonWords(t.ctx));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(t.session.lists.commonWordsFile, programFile(QStringLiteral("cwds_en.txt")));
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);
}

TEST_F(CommonWords, ReadingIsOneStepThatRunsNoEvents)
{
    // The files are small: they are read whole, with no event pump and no way to stop midway.
    t.session.lists.commonWords = QStringList({"old"});
    // The 50 lines repeat "worda" to "wordz" (i % 26), so together with "line" they give 27
    // distinct words.
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("word%1 line\r\n").arg(QChar(u'a' + i % 26));
    const QString file = write(QStringLiteral("long.txt"), lines(text));
    EXPECT_TRUE(LoadCommonWordsFile(t.ctx, file));
    // stopPoints stays at 0: the host was never asked whether Stop had been pressed during the
    // read.
    EXPECT_EQ(t.host.stopPoints, 0);
    // The 27 new words replace "old" rather than adding to it.
    EXPECT_EQ(t.session.lists.commonWords.size(), 27);
    EXPECT_TRUE(t.session.lists.commonWordsLoaded);
    EXPECT_EQ(t.settings.IgnoreCommonWords, 1);
}

TEST_F(CommonWords, AnInputFileOffersItsLanguagesWords)
{
    t.settings.InputFile = write(QStringLiteral("de.html"), "<html lang=\"de\">\n");
    t.settings.IgnoreCommonWords = 0;
    // Answers are queued before each call; the first offer is answered No, so nothing is loaded.
    t.prompter.answers.push_back(Answer::No);
    OfferCommonWordsForInputFile(t.ctx);
    const QString german = programFile(QStringLiteral("cwds_de.txt"));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              QStringLiteral("Leave out the common words listed in this file?\r\n") + german);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Common words"));
    EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_FALSE(t.session.lists.commonWordsLoaded);

    t.prompter.answers.push_back(Answer::Yes);
    OfferCommonWordsForInputFile(t.ctx);
    EXPECT_TRUE(t.session.lists.commonWordsLoaded);
    EXPECT_EQ(t.settings.CommonWordsFile, german);
    EXPECT_EQ(t.settings.IgnoreCommonWords, 1);

    // Loaded already: nothing offered. With the box ticked a new language loads at once.
    t.prompter.messages.clear();
    OfferCommonWordsForInputFile(t.ctx);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    t.settings.InputFile = write(QStringLiteral("fr.html"), "<html lang=\"fr\">\n");
    OfferCommonWordsForInputFile(t.ctx);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Common words loaded"));
    EXPECT_EQ(t.settings.CommonWordsFile, programFile(QStringLiteral("cwds_fr.txt")));

    // The list of all six languages covers every input.
    t.session.lists.languageIndex = 6;
    // Applies the language choice stored in languageIndex; after it, a German input keeps the
    // combined list and asks nothing.
    CommonWordsLanguageSelected(t.ctx);
    t.prompter.messages.clear();
    t.settings.InputFile = write(QStringLiteral("de2.html"), "<html lang=\"de\">\n");
    OfferCommonWordsForInputFile(t.ctx);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_EQ(t.settings.CommonWordsFile,
              programFile(QStringLiteral("cwds_en_de_es_pt_it_fr.txt")));
}

TEST_F(CommonWords, TheCheckBoxAndClearButton)
{
    t.settings.IgnoreCommonWords = 1;
    t.session.lists.commonWordsFile.clear();
    // Ticked with no path, the box prompts for a file and unticks itself.
    toggleIgnoreCommonWords(t.ctx);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              QStringLiteral("Please specify the file containing common words."));
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Ignore common words in file:"));
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);

    t.session.lists.commonWordsFile = kDataDir + QStringLiteral("/cwds_it.txt");
    t.settings.IgnoreCommonWords = 1;
    toggleIgnoreCommonWords(t.ctx);
    EXPECT_TRUE(t.session.lists.commonWordsLoaded);
    t.prompter.messages.clear();
    // Toggling again while the same file is loaded only warns and reads nothing.
    toggleIgnoreCommonWords(t.ctx);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              QStringLiteral("This file has already been loaded.  Click on 'Clear' and "
                             "re-select the file if it has been changed on disk."));

    // Typing another path into the box reads it.
    t.settings.CommonWordsFile = QStringLiteral("  ") + kDataDir + QStringLiteral("/cwds_es.txt");
    // The leading spaces are trimmed before the path is stored and read.
    applyCommonWordsFile(t.ctx);
    EXPECT_EQ(t.session.lists.commonWordsFile, kDataDir + QStringLiteral("/cwds_es.txt"));
    EXPECT_TRUE(t.session.lists.commonWords.contains(QStringLiteral("porque")));

    // Clear empties both paths, unticks the box and marks the list as not loaded, but the words
    // already read stay in memory.
    clearCommonWordsFile(t.ctx);
    EXPECT_EQ(t.settings.CommonWordsFile, QString());
    EXPECT_EQ(t.session.lists.commonWordsFile, QString());
    EXPECT_EQ(t.settings.IgnoreCommonWords, 0);
    EXPECT_FALSE(t.session.lists.commonWordsLoaded);
    EXPECT_FALSE(t.session.lists.commonWords.isEmpty());
}
