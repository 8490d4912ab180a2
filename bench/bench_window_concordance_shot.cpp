// A picture of the concordance pane: the main window counts a file, then shows the concordance
// of a word; the pane alone is saved. Run under Xvfb for the README's picture:
//   xvfb-run -a build/bin/bench_window_concordance_shot data/sample.txt the
//   docs/concordance-pane.png
#include "bench_prompter.h"
#include "ui/concordance_pane.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT WORD PICTURE.png\n", argv[0]);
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
    window.showConcordance(QString::fromLocal8Bit(argv[2]));
    auto* pane = window.findChild<ConcordancePane*>();
    QElapsedTimer clock;
    clock.start();
    while (pane && (pane->isReading() || clock.elapsed() < 1500))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pane && pane->grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
