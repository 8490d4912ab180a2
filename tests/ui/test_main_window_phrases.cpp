// Phrases in the window: the settings window's box and list, a count of the clipboard's text
// with known counts, and the setting kept for the session but not in the settings file.

#include "main_window_fixture.h"

#include "settings/settings_file.h"
#include "ui/concordance_pane.h"
#include "ui/settings_window.h"
#include "ui/statistics_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QStatusBar>

namespace {

TEST_F(MainWindowTest, PhrasesChosenInTheSettingsWindowAreListedInTheBox)
{
    TestWindow t;
    ASSERT_TRUE(t.started);
    t.c<QPushButton>("settingsButton")->click();
    auto* settingsWindow = t.w().findChild<SettingsWindow*>();
    ASSERT_NE(settingsWindow, nullptr);
    auto* box = settingsWindow->findChild<QCheckBox*>(QStringLiteral("countPhrasesCheck"));
    auto* length = settingsWindow->findChild<QComboBox*>(QStringLiteral("phraseLengthCombo"));
    ASSERT_TRUE(box && length);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(length->currentText(), QStringLiteral("2"));
    ASSERT_EQ(length->count(), 4); // 2..5
    box->click();
    length->setCurrentIndex(length->findText(QStringLiteral("3")));
    EXPECT_TRUE(t.ctx().settings.CountPhrases);
    EXPECT_EQ(t.ctx().settings.PhraseLength, 3);

    QGuiApplication::clipboard()->setText(
        "One fish, two fish. Red fish, blue fish!\n\nOne fish, two fish; one fish two fish");
    t.c<QRadioButton>("clipboardSourceRadio")->click();
    count(t);
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    const QStringList lines = shownOutput(t).split(QLatin1Char('\n'));
    // Alphabetical: the header, then each phrase of three words with its rank and count; the
    // sentences' ends keep "fish red", "fish one" and the like out.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(1, 4).replaceInStrings(QRegularExpression(QStringLiteral(" +")), " "),
              QStringList({" 3 1 fish blue fish", " 1 3 fish two fish", " 2 3 one fish two",
                           " 4 1 red fish blue"}))
        << shownOutput(t).toStdString();
    EXPECT_TRUE(lines.value(5).trimmed().isEmpty()); // nothing more

    // The statistics and the concordance are of words: a count of phrases opens neither, and
    // says why in the status bar.
    t.w().findChild<QAction*>("statisticsAction")->trigger();
    EXPECT_TRUE(t.w().statusBar()->currentMessage().contains("without phrases"));
    EXPECT_TRUE(t.w().findChildren<StatisticsPanel*>().isEmpty());
    t.w().showConcordance("one fish two");
    EXPECT_TRUE(t.w().statusBar()->currentMessage().contains("not of a phrase"));
    EXPECT_TRUE(t.w().findChildren<ConcordancePane*>().isEmpty());

    // Kept for the session, not in the settings file.
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("mine.kvt"));
    ASSERT_TRUE(writeSettingsFile(saved, t.ctx().settings).isEmpty());
    Settings loaded;
    ASSERT_TRUE(readSettingsFile(saved, loaded).isEmpty());
    EXPECT_FALSE(loaded.CountPhrases);
    EXPECT_TRUE(t.ctx().settings.CountPhrases);
}

} // namespace
