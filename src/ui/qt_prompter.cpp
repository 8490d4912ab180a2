#include "ui/qt_prompter.h"

#include "ui/popup.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {
QString shown(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box that stays inside the screen. QMessageBox wraps a long text at half the screen's
// width, however tall that makes it: with a large font or scale the end of the text and the
// buttons fall off the screen. This one grows wider first, and when the text still does not fit
// it shows it in a scrolled area.
class FittingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        fitToScreen();
    }
    bool event(QEvent* event) override
    {
        const bool done = QMessageBox::event(event);
        // QMessageBox sizes itself again on each layout request.
        if (event->type() == QEvent::LayoutRequest && isVisible())
            fitToScreen();
        return done;
    }

private:
    void fitToScreen()
    {
        const QSize room = screen()->availableGeometry().size() * 9 / 10;
        if (m_fitted.isValid()) {
            setFixedSize(m_fitted);
        } else if (height() > room.height()) {
            QLayout* box = layout();
            int width = std::min(this->width(), room.width());
            while (width < room.width() && box->totalHeightForWidth(width) > room.height())
                width = std::min(room.width(), width + width / 4);
            int height = box->totalHeightForWidth(width);
            if (height > room.height()) {
                scrollText();
                height = room.height();
            }
            m_fitted = QSize(width, height);
            setFixedSize(m_fitted);
        }
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
    // The text's label moves into a scrolled area in its place.
    void scrollText()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!grid || !label)
            return;
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        grid->removeWidget(label);
        auto* area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("messageScrollArea"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(label);
        grid->addWidget(area, row, column, rows, columns);
        // Made after the box was shown: shown by hand.
        label->show();
        area->show();
    }

    QSize m_fitted; // the size chosen once the text did not fit
};

QMessageBox::StandardButton boxButton(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}
} // namespace

QtPrompter::QtPrompter(QWidget* parent) : m_parent(parent) {}

QWidget* QtPrompter::dialogParent() const
{
    // A question asked from the settings window belongs to it: it stays in front and keeps the
    // keyboard once the question is answered.
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && !active->isModal() && !(active->windowType() == Qt::Popup))
        return active;
    return m_parent;
}

// The window a dialog was asked from becomes the active one again when the dialog has closed.
class QtPrompter::ReturnTo {
public:
    explicit ReturnTo(QWidget* window) : m_window(window) {}
    ~ReturnTo()
    {
        if (m_window && m_window->isVisible()) {
            m_window->raise();
            m_window->activateWindow();
        }
    }

private:
    QPointer<QWidget> m_window;
};

QtPrompter::~QtPrompter() = default;

Answer QtPrompter::ask(const Message& message)
{
    QMessageBox::StandardButtons buttons;
    Answer closed = Answer::Ok; // the answer when the box is closed without a button
    switch (message.buttons) {
    case Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        closed = Answer::Cancel;
        break;
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        closed = Answer::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        closed = Answer::Cancel;
        break;
    }
    QWidget* parent = dialogParent();
    const ReturnTo returnTo(parent);
    FittingMessageBox box(boxIcon(message.icon), message.title, shown(message.prompt), buttons,
                          parent);
    box.setTextFormat(Qt::PlainText);
    if (message.defaultAnswer)
        box.setDefaultButton(boxButton(*message.defaultAnswer));
    box.setEscapeButton(boxButton(closed));
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return closed;
    }
}

std::optional<QString> QtPrompter::input(const InputRequest& request)
{
    bool ok = false;
    QWidget* parent = dialogParent();
    const ReturnTo returnTo(parent);
    const QString text = QInputDialog::getText(parent, request.title, shown(request.prompt),
                                               QLineEdit::Normal, request.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtPrompter::chooseFile(const FileRequest& request)
{
    const QStringList chosen = chooseFiles(request);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst();
}

QStringList QtPrompter::chooseFiles(const FileRequest& request)
{
    QWidget* parent = dialogParent();
    const ReturnTo returnTo(parent);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    if (request.kind == FileRequest::OpenSeveral) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else if (request.kind == FileRequest::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else if (request.kind == FileRequest::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // An open dialog for a file that need not exist yet (an output file) takes any name.
        dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void QtPrompter::popUp(const QString& text, int width, int height, int milliseconds, int, int)
{
    // The size asked for is the least; the note grows to its text and stands over the window it
    // belongs to, not at a place on the screen that another screen's size made up.
    if (!m_popUp)
        m_popUp = new PopUpWindow(m_parent);
    m_popUp->showFor(text, QSize(width, height), milliseconds);
}
