// Shows the main window as a user on a given screen would see it: the window started, a file
// counted, then the whole screen (or, with --window, the window alone) saved as a picture. Prints
// the window's frame and the screen's free area in logical pixels and whether the one lies inside
// the other. Run by window_screenshot.sh under Xvfb. With --table FILTER: the window alone with
// its results table shown, filtered by FILTER; with --chart: the window alone with its chart;
// with --concordance WORD: the concordance pane of WORD alone.
#include "bench_prompter.h"
#include "ui/concordance_pane.h"
#include "ui/main_window.h"
#include "ui/results_table_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {
void waitFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

int main(int argc, char** argv)
{
    const bool table = argc == 5 && std::strcmp(argv[3], "--table") == 0;
    const bool chart = argc == 4 && std::strcmp(argv[3], "--chart") == 0;
    const bool concordance = argc == 5 && std::strcmp(argv[3], "--concordance") == 0;
    const bool windowOnly = table || chart || (argc == 4 && std::strcmp(argv[3], "--window") == 0);
    if (argc != 3 && !windowOnly && !concordance) {
        std::fprintf(stderr,
                     "usage: %s INPUT PICTURE.png [--window | --table FILTER | --chart | "
                     "--concordance WORD]\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    BenchPrompter prompter(Answer::No);
    MainWindow window(&prompter);
    if (!window.start())
        return 1;
    window.openInputFile(QString::fromLocal8Bit(argv[1]));
    window.findChild<QPushButton*>(QStringLiteral("countButton"))->click();
    while (window.isCounting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (table) {
        window.setResultsView(MainWindow::ResultsView::Table);
        window.findChild<QLineEdit*>(QStringLiteral("tableFilterEdit"))
            ->setText(QString::fromLocal8Bit(argv[4]));
        window.resultsTable().applyFilter();
    }
    if (chart)
        window.setResultsView(MainWindow::ResultsView::Chart);
    if (concordance) {
        window.showConcordance(QString::fromLocal8Bit(argv[4]));
        auto* pane = window.findChild<ConcordancePane*>();
        QElapsedTimer clock;
        clock.start();
        while (pane && (pane->isReading() || clock.elapsed() < 1500))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pane && pane->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    waitFor(1500); // the window manager places and frames the window
    QScreen* screen = window.screen();
    const QRect free = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    std::printf("screen %dx%d (scale %.1f), free %d,%d %dx%d, window frame %d,%d %dx%d: %s\n",
                screen->geometry().width(), screen->geometry().height(), screen->devicePixelRatio(),
                free.x(), free.y(), free.width(), free.height(), frame.x(), frame.y(),
                frame.width(), frame.height(), free.contains(frame) ? "inside" : "NOT INSIDE");
    const QPixmap picture = windowOnly ? window.grab() : screen->grabWindow(0);
    if (!picture.save(QString::fromLocal8Bit(argv[2])))
        return 1;
    return free.contains(frame) ? 0 : 3;
}
