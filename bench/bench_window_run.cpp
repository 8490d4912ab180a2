// Counts one file in the real main window, offscreen, as a user would: the input and output
// files typed into their boxes, "Don't display words as found" ticked, the count button
// clicked. Prints the seconds from the click to the end of the run and how often the run let
// events run. Built and run by window_vs_cli.sh (it links the window library, which the
// benchmarks built by CMake do not).
#include "ui/main_window.h"
#include "ui/widget_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {
// Lets the count go on: no common words, no second thoughts; notes are dismissed.
class BenchPrompter : public Prompter {
public:
    Answer ask(const Message& m) override
    {
        std::fprintf(stderr, "message: %s | %s\n", qPrintable(m.title), qPrintable(m.prompt));
        switch (m.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
            return Answer::Ok;
        default:
            return Answer::No;
        }
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void popUp(const QString&, int, int, int, int, int) override {}
};
} // namespace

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
    BenchPrompter prompter;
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
