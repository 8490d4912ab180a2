#pragma once

#include <QApplication>
#include <QStandardPaths>

// The widget tests need one QApplication; gtest_main does not make one. Test mode keeps
// QStandardPaths away from the real ~/.config.
inline void EnsureWidgetTestApp()
{
    if (qApp)
        return;
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char name[] = "kvt-ui-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
