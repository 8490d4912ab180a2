#include "ui/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvtcount"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("kvtcount"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kvtcount"));
    MainWindow window;
    if (!window.Form_Load())
        return 1;
    return app.exec();
}
