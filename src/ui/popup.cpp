#include "ui/popup.h"

#include "ui_popup.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

PopUpWindow::PopUpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui::PopUpWindow)
{
    m_ui->setupUi(this);
    m_ui->messageLabel->setWordWrap(true);
    m_ui->messageLabel->setFrameShape(QFrame::Box);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &PopUpWindow::closePopUp);
    m_ui->messageLabel->installEventFilter(this);
}

PopUpWindow::~PopUpWindow() = default;

void PopUpWindow::showFor(const QString& message, const QSize& least, int intervalMs)
{
    QLabel* label = m_ui->messageLabel;
    label->setText(message);
    label->setMargin(QFontMetrics(label->font()).height() / 2);
    // As wide as the text on one line, between the least width and two thirds of the screen;
    // then as high as the text wrapped at that width needs.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect free = (owner ? owner->screen() : screen())->availableGeometry();
    label->setWordWrap(false);
    const int natural = label->sizeHint().width();
    label->setWordWrap(true);
    const int leastWidth = std::min(least.width(), free.width());
    int width = std::clamp(natural, leastWidth, std::max(leastWidth, free.width() * 2 / 3));
    layout()->activate();
    // A text too high for the screen at that width takes up to the screen's whole width.
    if (layout()->totalHeightForWidth(width) > free.height())
        width = std::max(width, std::min(natural, free.width()));
    const int height = std::clamp(layout()->totalHeightForWidth(width),
                                  std::min(least.height(), free.height()), free.height());
    setFixedSize(width, height);
    QRect place(QPoint(), size());
    place.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : free.center());
    move(place.topLeft());
    m_timer1.setInterval(std::max(0, intervalMs));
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
