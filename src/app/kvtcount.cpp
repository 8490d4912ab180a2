#include "support/signal_cleanup.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

// kvtcount [FILE]: the desktop program; a file given (as the desktop's "Open with" does) becomes
// the input file once start-up is over.
int main(int argc, char** argv)
{
    // A window ended by a signal leaves no half-written file of ours behind.
    InstallSignalHandling();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("kvtcount"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kvtcount"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kvtcount")));

    MainWindow window;
    if (!window.start())
        return 1;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1)
        window.openInputFile(QFileInfo(args.at(1)).absoluteFilePath());
    return app.exec();
}
