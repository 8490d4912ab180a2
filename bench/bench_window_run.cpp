// Counts one file in the real main window, offscreen, as a user would: the input and output
// files typed into their boxes, "Don't display words as found" ticked, the count button
// clicked. Prints the seconds from the click to the end of the run and how often the run let
// events run. Run by window_vs_cli.sh.
#include "bench_prompter.h"
#include "ui/main_window.h"
#include "ui/widget_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    // Lets the count go on: no common words, no second thoughts; notes are dismissed.
    BenchPrompter prompter(Answer::No);
    MainWindow window(&prompter);
    if (!window.Form_Load())
        return 1;
    window.findChild<QCheckBox*>(QStringLiteral("chkSuppressWords"))->setChecked(true);
    window.openInputFile(QString::fromLocal8Bit(argv[1]));
    auto* output = window.findChild<QLineEdit*>(QStringLiteral("txbFile_1"));
    output->setText(QString::fromLocal8Bit(argv[2]));

    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("cmdListWords"))->click();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %lld\n", seconds,
                static_cast<long long>(static_cast<WidgetHost&>(window.host()).eventPumps()));
    return 0;
}
