#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QTimer>

namespace Ui {
class PopUpWindow;
}

constexpr int kTwipsPerPixel = 15;

// popUpWindow: a short note that closes by itself after a set time, or at once when the message is
// clicked. One window serves every call; it is hidden, not destroyed, when it closes.
class PopUpWindow : public QDialog {
    Q_OBJECT
public:
    explicit PopUpWindow(QWidget* parent = nullptr);
    ~PopUpWindow() override;

    // Shows message in a window of widthTwips × heightTwips twips whose outer top-left corner is
    // at (leftTwips, topTwips) twips from the screen's corner, for intervalMs milliseconds. Returns
    // when the window has closed; the window is modal meanwhile.
    void PopUp(const QString& message, int widthTwips, int heightTwips, int intervalMs,
               int topTwips, int leftTwips);

    QTimer& timer() { return m_timer1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closePopUp();

    const QScopedPointer<Ui::PopUpWindow> m_ui;
    QTimer m_timer1;
};
