#include "ui/popup.h"

#include "ui_popup.h"

#include <QMouseEvent>

PopUpWindow::PopUpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui::PopUpWindow)
{
    m_ui->setupUi(this);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &PopUpWindow::closePopUp);
    m_ui->lblMessage->installEventFilter(this);
}

PopUpWindow::~PopUpWindow() = default;

void PopUpWindow::PopUp(const QString& strMessage, int intWidth, int intHeight, int intInterval,
                        int intTop, int intLeft)
{
    m_ui->lblMessage->setText(strMessage);
    setFixedSize(qMax(1, intWidth / kTwipsPerPixel), qMax(1, intHeight / kTwipsPerPixel));
    m_ui->lblMessage->resize(size());
    move(intLeft / kTwipsPerPixel, intTop / kTwipsPerPixel);
    m_timer1.setInterval(qMax(0, intInterval));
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
    if (watched == m_ui->lblMessage && event->type() == QEvent::MouseButtonRelease)
        closePopUp();
    return QDialog::eventFilter(watched, event);
}
