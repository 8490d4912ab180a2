// The main window on a small screen: it can be made narrow and low without hiding a control, the
// output box and the introduction giving up their room first.
#include "main_window_fixture.h"

#include "support/program_text.h"

namespace {

// Every control of the window lies whole inside it, with room to show something.
void expectEveryControlInside(MainWindow& window)
{
    const QRect inside(QPoint(0, 0), window.size());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window || !w->isVisibleTo(&window) ||
            w->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel*>(w))
            continue;
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString() << " at " << r.x() << ","
                                        << r.y() << " " << r.width() << "x" << r.height();
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || !label->text().trimmed().isEmpty())
            EXPECT_GT(r.width(), 8) << w->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, NarrowAndLowWithoutHidingControls)
{
    const QString input = writeFile("text.txt", "The cat sat on the mat.\r\n");
    TestWindow t;
    typePath(t, 0, input);
    count(t);
    const QSize least = t.w().minimumSizeHint().expandedTo(t.w().minimumSize());
    EXPECT_LE(least.width(), 720);
    EXPECT_LE(least.height(), 460);
    t.w().resize(700, 460);
    QCoreApplication::processEvents();
    expectEveryControlInside(t.w());
}

} // namespace
