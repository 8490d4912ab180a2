/*
 * Tests the settings and help windows that the main window opens: that each button yields a single
 * window, that the settings window is modeless and reused after closing, that reset restores
 * defaults in both windows, and that the settings window follows changes made through the main
 * window. Once per suite the fixture points HOME and XDG_CONFIG_HOME at a temporary folder. Then
 * each test builds a MainWindow over a scripted prompter and requires start() to succeed before
 * anything else runs. Widgets are reached by object name as children of the window that owns them.
 */
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

#include "scripted_prompter.h"
#include "widget_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The settings and help windows as the main window opens them, over a home folder of its own
// so that no real user settings are read or written.
struct WindowsOfMainWindowTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        // The variables are set before EnsureWidgetTestApp, so the application and every
        // MainWindow in the suite resolve their paths inside the temporary folder.
        qputenv("HOME", home->path().toLocal8Bit());
        // XDG_CONFIG_HOME is set as well, because on Linux Qt takes the configuration location
        // from it before falling back to HOME.
        qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/.config")).toLocal8Bit());
        EnsureWidgetTestApp();
    }
    // QTemporaryDir removes its folder when deleted, after the last test of the suite.
    static void TearDownTestSuite() { delete home; }

    void SetUp() override
    {
        main = std::make_unique<MainWindow>(&prompter);
        // If start() fails, the messages the scripted prompter received are joined with '|' to
        // show why.
        ASSERT_TRUE(main->start()) << prompter.prompts().join(QLatin1Char('|')).toStdString();
    }

    SettingsWindow* openSettings()
    {
        main->findChild<QPushButton*>(QStringLiteral("settingsButton"))->click();
        // The window is looked up as a child of the main window rather than returned by the click,
        // so a second call finds the same object.
        return main->findChild<SettingsWindow*>();
    }

    template <typename T> static T* in(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(QLatin1String(name));
        // A missing widget is reported by name as a non-fatal failure, and null is still returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Static inline, so one temporary folder is shared by all tests of the suite.
    static inline QTemporaryDir* home = nullptr;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> main;
};

TEST_F(WindowsOfMainWindowTest, SettingsButtonOpensOneModelessWindow)
{
    SettingsWindow* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(settings->isModal());
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Settings"));

    in<QPushButton>(settings, "closeButton")->click();
    // Closing only hides the window; reopening returns the same pointer and the main window still
    // has exactly one.
    EXPECT_FALSE(settings->isVisible());
    EXPECT_EQ(openSettings(), settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(main->findChildren<SettingsWindow*>().size(), 1);
}

TEST_F(WindowsOfMainWindowTest, ReinitializeResetsBothWindows)
{
    SettingsWindow* settings = openSettings();
    Settings& s = main->settings();
    s.InputFile = home->filePath(QStringLiteral("a.txt"));
    s.OutputFile = home->filePath(QStringLiteral("a.csv"));
    s.WordOrder = WordOrder::Alphabetical;
    s.DisplayFormat = 4;
    s.ShowPerCent = 1;
    main->showSettings();
    in<QCheckBox>(settings, "ignoreNoVowelCheck")->click();
    in<QComboBox>(settings, "thresholdFrequencyCombo")->setCurrentIndex(5);
    in<QPushButton>(settings, "saveSettingsButton")->click(); // cancelled: nothing saved

    // Reset must undo both the values set directly on the settings and the widget edits made
    // above.
    in<QPushButton>(settings, "resetButton")->click();

    EXPECT_EQ(in<QLineEdit>(main.get(), "inputPathEdit")->text(), QString());
    EXPECT_EQ(in<QLineEdit>(main.get(), "outputPathEdit")->text(), QString());
    EXPECT_EQ(in<QComboBox>(main.get(), "wordOrderCombo")->currentIndex(), 0);
    EXPECT_EQ(in<QComboBox>(main.get(), "displayFormatCombo")->currentIndex(), 0);
    EXPECT_FALSE(in<QCheckBox>(main.get(), "showPercentCheck")->isChecked());
    EXPECT_TRUE(in<QCheckBox>(main.get(), "hideWordsWhileCountingCheck")->isChecked());
    EXPECT_TRUE(in<QCheckBox>(settings, "ignoreNoVowelCheck")->isChecked());
    EXPECT_TRUE(in<QCheckBox>(settings, "allowHyphensCheck")->isChecked());
    EXPECT_FALSE(in<QCheckBox>(settings, "ignoreCommonWordsCheck")->isChecked());
    EXPECT_EQ(in<QComboBox>(settings, "thresholdFrequencyCombo")->currentText(),
              QStringLiteral("2"));
    EXPECT_EQ(in<QComboBox>(settings, "shortWordSizeCombo")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(in<QLabel>(settings, "settingsStatusLabel")->text(),
              QStringLiteral("Program reinitialized."));
    EXPECT_TRUE(settings->isVisible());
    // The reference s still points at the main window's settings, so reset changes that object in
    // place.
    EXPECT_EQ(s.WordOrder, WordOrder::ByFrequency);
    EXPECT_EQ(s.SuppressWords, 1);
}

TEST_F(WindowsOfMainWindowTest, SettingsWindowShowsChangesMadeFromTheMainWindow)
{
    SettingsWindow* settings = openSettings();
    in<QCheckBox>(settings, "allowNumeralsCheck")->click();
    // Clicking the checkbox writes to the main window's settings at once.
    ASSERT_EQ(main->settings().AllowWordsWithNumerals, 1);
    main->Initialize();
    // Initialize, called on the main window, is reflected in the already open settings window.
    EXPECT_FALSE(in<QCheckBox>(settings, "allowNumeralsCheck")->isChecked());
}

TEST_F(WindowsOfMainWindowTest, HelpButtonOpensOneHelpWindow)
{
    auto* help = main->findChild<QPushButton*>(QStringLiteral("helpButton"));
    ASSERT_NE(help, nullptr);
    help->click();
    auto* window = main->findChild<HelpWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KVT Help"));
    // A second click must not create another HelpWindow.
    help->click();
    EXPECT_EQ(main->findChildren<HelpWindow*>().size(), 1);
}

} // namespace
