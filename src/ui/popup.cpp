#include "ui/popup.h"

#include "ui_popup.h"

#include <QMouseEvent>

PopUpWindow::PopUpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui::PopUpWindow)
{
    m_ui->setupUi(this);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &PopUpWindow::closePopUp);
    m_ui->messageLabel->installEventFilter(this);
}

PopUpWindow::~PopUpWindow() = default;

void PopUpWindow::PopUp(const QString& message, int widthTwips, int heightTwips, int intervalMs,
                        int topTwips, int leftTwips)
{
    m_ui->messageLabel->setText(message);
    setFixedSize(qMax(1, widthTwips / kTwipsPerPixel), qMax(1, heightTwips / kTwipsPerPixel));
    m_ui->messageLabel->resize(size());
    move(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel);
    m_timer1.setInterval(qMax(0, intervalMs));
    m_timer1.start();
    setModal(true);
    exec();
}

void PopUpWindow::closePopUp()
{
    m_timer1.stop();
    if (isVisible())
        done(QDialog::Accepted);
}

bool PopUpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->messageLabel && event->type() == QEvent::MouseButtonRelease)
        closePopUp();
    return QDialog::eventFilter(watched, event);
}
