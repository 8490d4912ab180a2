// Counts one file in the real main window, offscreen, as a user would: the input and output
// files typed into their boxes, "Don't display words as found" ticked (left unticked with
// --show-words), the count button clicked. The count runs on its worker thread while the window
// asks for a repaint every 10 ms. Prints the seconds from the click to the end of the run, the
// number of repaints and the longest gap between two of them (the longest time the window could not
// paint). Run by window_vs_cli.sh and window_live_words.sh.
#include "bench_prompter.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Notes the time of every paint of the window's widgets.
class PaintClock : public QObject {
public:
    explicit PaintClock(QElapsedTimer& clock) : m_clock(clock) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                longestGap = std::max(longestGap, now - m_last);
            m_last = now;
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
    qint64 longestGap = 0;
    qint64 paints = 0;

private:
    QElapsedTimer& m_clock;
    qint64 m_last = -1;
};
} // namespace

int main(int argc, char** argv)
{
    const bool showWords = argc == 4 && std::strcmp(argv[1], "--show-words") == 0;
    if (argc != 3 && !showWords) {
        std::fprintf(stderr, "usage: %s [--show-words] INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const char* inputPath = argv[argc - 2];
    const char* outputPath = argv[argc - 1];
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    // Lets the count go on: no common words, no second thoughts; notes are dismissed.
    BenchPrompter prompter(Answer::No);
    MainWindow window(&prompter);
    if (!window.start())
        return 1;
    window.findChild<QCheckBox*>(QStringLiteral("hideWordsWhileCountingCheck"))
        ->setChecked(!showWords);
    window.openInputFile(QString::fromLocal8Bit(inputPath));
    auto* output = window.findChild<QLineEdit*>(QStringLiteral("outputPathEdit"));
    // The file of the run before goes first: the window would ask before replacing it.
    QFile::remove(QString::fromLocal8Bit(outputPath));
    output->setText(QString::fromLocal8Bit(outputPath));

    QElapsedTimer clock;
    clock.start();
    PaintClock paints(clock);
    QWidget* box = window.findChild<QWidget*>(QStringLiteral("resultsEdit"));
    box->installEventFilter(&paints);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, box, [box] { box->update(); });
    repaint.start(10);

    window.findChild<QPushButton*>(QStringLiteral("countButton"))->click();
    while (window.isCounting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    repaint.stop();
    std::printf("%.3f %lld %.1f\n", seconds, static_cast<long long>(paints.paints),
                double(paints.longestGap) / 1e6);
    return 0;
}
