#include "ui/popup.h"

#include "ui_popup.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>

PopUpWindow::PopUpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui::PopUpWindow)
{
    m_ui->setupUi(this);
    QLabel* label = m_ui->messageLabel;
    label->setWordWrap(true);
    label->setFrameShape(QFrame::Box);
    // The text scrolls when it is longer than the screen is high.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delete layout()->replaceWidget(label, area);
    area->setWidget(label);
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
    // A text too high for the screen at that width takes up to the screen's whole width, and
    // scrolls when even that is not enough.
    if (label->heightForWidth(width) > free.height())
        width = std::max(width, std::min(natural, free.width()));
    const int needed = label->heightForWidth(width);
    const int height = std::clamp(needed, std::min(least.height(), free.height()), free.height());
    // The scroll bar only when the text is higher than the window: one shown by a passing
    // layout would make the text narrower, and so higher, than measured here.
    findChild<QScrollArea*>()->setVerticalScrollBarPolicy(needed > height ? Qt::ScrollBarAsNeeded
                                                                          : Qt::ScrollBarAlwaysOff);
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
