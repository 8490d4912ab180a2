#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QTimer>

namespace Ui {
class PopUpWindow;
}

// popUpWindow: a short note that closes by itself after a set time, or at once when the message is
// clicked. One window serves every call; it is hidden, not destroyed, when it closes.
class PopUpWindow : public QDialog {
    Q_OBJECT
public:
    explicit PopUpWindow(QWidget* parent = nullptr);
    ~PopUpWindow() override;

    // Shows message for intervalMs milliseconds in a window at least `least` large (logical
    // pixels) that grows to hold the whole text, whatever the font and scale, centred on the
    // window it belongs to (else on the screen). Returns when the window has closed; the window
    // is modal meanwhile.
    void showFor(const QString& message, const QSize& least, int intervalMs);

    QTimer& timer() { return m_timer1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePopUp();

    const QScopedPointer<Ui::PopUpWindow> m_ui;
    QTimer m_timer1;
};
