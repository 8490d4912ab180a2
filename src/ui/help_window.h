#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>

class Host;
namespace Ui {
class HelpWindow;
}

// The built-in instructions (helpWindow): one resizable, modeless window for the whole program,
// hidden when closed and shown again by the main window's Help button.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // mainWindow gives the first position and size and is the window the focus returns to.
    HelpWindow(Host& host, QWidget* mainWindow);
    ~HelpWindow() override;

    // The Help button: a minimized window is restored, otherwise it is shown and raised.
    void open();

    // The instructions, paragraph by paragraph; manualAddress is the online manual's address.
    static QStringList HelpParagraphs(const QString& manualAddress);

    void onCloseClicked();

protected:
    void reject() override;

private:
    void placeBesideMainWindow();

    const QScopedPointer<Ui::HelpWindow> m_ui;
    Host& m_host;
    QWidget* m_mainWindow;
};
