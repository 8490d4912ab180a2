#include "ui/main_window.h"

#include "ui/help_window.h"
#include "ui/settings_window.h"

// The settings window: created when first opened, hidden when closed, shown again as it was.
void MainWindow::openSettingsWindow()
{
    if (!m_settingsWindow) {
        auto* window = new SettingsWindow(context(), this);
        window->quitProgram = [this] { onQuitClicked(); };
        m_settingsWindow = window;
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

// The help window: one for the program; a minimized one is restored.
void MainWindow::openHelpWindow()
{
    if (!m_helpWindow)
        m_helpWindow = new HelpWindow(host(), this);
    static_cast<HelpWindow*>(m_helpWindow.data())->open();
}

void MainWindow::showSettingsWindowValues()
{
    if (auto* window = qobject_cast<SettingsWindow*>(m_settingsWindow.data()))
        window->showValues();
}
