// The desktop prompter's dialogs belong to the window they were asked from: a question asked from
// the settings window stays in front of it, and that window is the active one once it is answered.
#include "ui/qt_prompter.h"
#include "widget_test_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace {

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

TEST(QtPrompterTest, QuestionBelongsToTheWindowItWasAskedFrom)
{
    EnsureWidgetTestApp();
    QWidget mainWindow;
    QWidget settingsWindow;
    QtPrompter prompter(&mainWindow);
    activate(mainWindow);
    activate(settingsWindow);
    ASSERT_EQ(QApplication::activeWindow(), &settingsWindow);

    QWidget* boxParent = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxParent = box->parentWidget();
        box->button(QMessageBox::Yes)->click();
    });
    const Answer answer = prompter.ask({"Changing this entails reading the file anew.  Is this OK?",
                                        Buttons::YesNo, Icon::None, QString(), std::nullopt});
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(boxParent, &settingsWindow);
    EXPECT_EQ(QApplication::activeWindow(), &settingsWindow);

    // With no window of the program active the main window is the parent.
    QApplication::setActiveWindow(nullptr);
    settingsWindow.hide();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxParent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    prompter.tell("Note", Icon::Information, "Title");
    EXPECT_EQ(boxParent, &mainWindow);
}

} // namespace
