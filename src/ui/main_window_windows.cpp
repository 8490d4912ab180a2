#include "ui/main_window.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QWidget* placeholderWindow(QWidget* parent, const QString& title)
{
    auto* window = new QDialog(parent);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(title, window));
    window->resize(400, 300);
    return window;
}
} // namespace

void MainWindow::openSettingsWindow()
{
    if (!m_settingsWindow)
        m_settingsWindow = placeholderWindow(this, QStringLiteral("Settings"));
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void MainWindow::openHelpWindow()
{
    if (!m_helpWindow)
        m_helpWindow = placeholderWindow(this, QStringLiteral("KVT Help"));
    if (m_helpWindow->isMinimized())
        m_helpWindow->showNormal();
    else
        m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}
