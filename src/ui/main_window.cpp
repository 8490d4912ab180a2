#include "ui/main_window.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("kvtcount"));
    resize(800, 600);
}
