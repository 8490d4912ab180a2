// The main window with the results table shown and filtered, after counting a file, saved as a
// picture of the window alone (docs/results-table.png). Run by table_screenshot.sh.
#include "bench_prompter.h"
#include "ui/main_window.h"
#include "ui/results_table_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT FILTER PICTURE.png\n", argv[0]);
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
    window.setResultsView(MainWindow::ResultsView::Table);
    window.findChild<QLineEdit*>(QStringLiteral("tableFilterEdit"))
        ->setText(QString::fromLocal8Bit(argv[2]));
    window.resultsTable().applyFilter();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
