#pragma once

// Shared by the window tests: an application with the offscreen platform, the user's
// configuration and cache folders in a temporary folder (the real ~/.config is never touched),
// and a main window whose dialogs are answered by a scripted prompter.

#include "scripted_prompter.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_home = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_home->isValid());
        qputenv("XDG_CONFIG_HOME", (m_home->path() + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home->path() + "/cache").toUtf8());
        qputenv("XDG_DATA_HOME", (m_home->path() + "/data").toUtf8());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kvtcount-test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        m_app.reset();
        m_home.reset();
    }
    static QString configFolder() { return qEnvironmentVariable("XDG_CONFIG_HOME"); }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QApplication> m_app;
};

inline ::testing::Environment* const kUiEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// A main window after its start-up, with every dialog answered by script.
struct TestWindow {
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(&prompter);
    bool started = window->start();

    MainWindow& w() { return *window; }
    // A control of the window by its name.
    template <typename T> T* c(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    WindowContext ctx() { return window->context(); }
};
