/*
 * Tests LanguageChooser, a modal dialog that offers the names it is given and returns the chosen
 * index, or -1. choose blocks in its own event loop, so the fixture's choose helper queues a
 * zero-delay timer. That timer first records the dialog's state while it is open into
 * seenWhileOpen, then runs the test's action, which must close the dialog or the call never
 * returns. pick imitates a user choice by setting the index and then emitting activated, because
 * setCurrentIndex does not emit that signal.
 */
#include "ui/language_chooser.h"

#include "widget_test_app.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The last name is passed in lower case; the listing test expects the combo to show it
// capitalised.
const QStringList kNames = {QStringLiteral("English"),          QStringLiteral("German"),
                            QStringLiteral("Spanish"),          QStringLiteral("Portuguese"),
                            QStringLiteral("Italian"),          QStringLiteral("French"),
                            QStringLiteral("all six languages")};

struct LanguageChooserTest : ::testing::Test {
    void SetUp() override
    {
        EnsureWidgetTestApp();
        chooser = std::make_unique<LanguageChooser>(
            kNames, QStringLiteral("Select common words in some language"), nullptr);
        list = chooser->findChild<QComboBox*>(QStringLiteral("languageCombo"));
        accept = chooser->findChild<QPushButton*>(QStringLiteral("acceptButton"));
        cancel = chooser->findChild<QPushButton*>(QStringLiteral("cancelButton"));
        ASSERT_TRUE(list && accept && cancel);
    }

    // Runs the modal chooser; `act` runs once it is on screen.
    int choose(std::function<void()> act)
    {
        // Using the chooser as the timer's context means the queued lambda is dropped if the
        // chooser is destroyed first.
        QTimer::singleShot(0, chooser.get(), [this, act] {
            seenWhileOpen = {accept->isEnabled(), list->currentIndex(), chooser->isModal()};
            act();
        });
        return chooser->choose(QPoint(10, 10));
    }

    void pick(int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }

    // The defaults are the opposite of what the tests expect, so a timer that never fired makes
    // the checks fail.
    struct Seen {
        bool acceptEnabled = true;
        int selected = 0;
        bool modal = false;
    } seenWhileOpen;
    std::unique_ptr<LanguageChooser> chooser;
    QComboBox* list = nullptr;
    QPushButton* accept = nullptr;
    QPushButton* cancel = nullptr;
};

TEST_F(LanguageChooserTest, ListsTheSixLanguagesAndAllSix)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    EXPECT_EQ(items, (QStringList{"English", "German", "Spanish", "Portuguese", "Italian", "French",
                                  "All six languages"}));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select common words in some language"));
}

TEST_F(LanguageChooserTest, AcceptGivesTheIndexAndNamesItsLanguages)
{
    struct Case {
        int index;
        const char* caption;
    } const cases[] = {
        {1, "Load common words file for this language"},
        {6, "Load common words file for these languages"},
        {0, "Load common words file for this language"},
    };
    // One chooser serves every case, so each case also shows that a fresh choose starts with
    // nothing selected and Accept disabled, even after index 6 was accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QString caption;
        const int result = choose([&] {
            pick(c.index);
            // The caption is read after the pick. It is singular for a single language and plural
            // for index 6, the all-languages entry.
            caption = accept->text().remove(QLatin1Char('&'));
            accept->click();
        });
        EXPECT_FALSE(seenWhileOpen.acceptEnabled);
        EXPECT_EQ(seenWhileOpen.selected, -1);
        EXPECT_TRUE(seenWhileOpen.modal);
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_EQ(result, c.index);
        EXPECT_EQ(chooser->languageIndex, c.index);
        EXPECT_FALSE(chooser->isVisible());
    }
}

TEST_F(LanguageChooserTest, CancelAndEscapeGiveMinusOne)
{
    EXPECT_EQ(choose([&] {
                  pick(3);
                  cancel->click();
              }),
              -1);
    // reject() is what Escape triggers in a QDialog, so this covers the keyboard cancel.
    EXPECT_EQ(choose([&] {
                  pick(2);
                  chooser->reject();
              }),
              -1);
    // Cancelling leaves languageIndex at -1 even though an item was picked before.
    EXPECT_EQ(chooser->languageIndex, -1);
}

} // namespace
