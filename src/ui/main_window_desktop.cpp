// What a desktop program is expected to have: the chart beside the output box, the recent input
// files, the window's size and place kept between runs, and the standard shortcuts.
#include "ui/main_window.h"

#include "results/word_table_model.h"
#include "ui/results_table_panel.h"
#include "ui/widget_host.h"
#include "ui/window_state.h"
#include "ui/word_chart.h"
#include "ui/word_chart_pane.h"

#include "ui_main_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

namespace {
// The views of the results by their names in the state file, in ResultsView's order.
const QStringList kResultsViews{QStringLiteral("list"), QStringLiteral("table"),
                                QStringLiteral("chart")};
} // namespace

void MainWindow::setUpDesktopConventions()
{
    addChartTab();
    addRecentInputsMenu();
    addShortcuts();
}

void MainWindow::addChartTab()
{
    // The third view beside the list and the table. It draws the rows the table shows, so it
    // follows the table's filter, and reads them again whenever they change.
    m_chartPane = new WordChartPane(*m_prompter, m_ui->resultsStack);
    m_chartPane->setObjectName(QStringLiteral("chartPage"));
    m_ui->resultsStack->addWidget(m_chartPane);
    m_resultsViewTabs->addTab(QStringLiteral("Ch&art"));
    m_chartPane->chart().setModel(resultsTable().rowsModel(), WordTableModel::Word,
                                  WordTableModel::Frequency);
}

void MainWindow::addRecentInputsMenu()
{
    auto* button = new QToolButton(m_ui->Frame1);
    button->setObjectName(QStringLiteral("recentInputsButton"));
    button->setText(QStringLiteral("Recent"));
    button->setAccessibleName(QStringLiteral("Recent input files"));
    button->setToolTip(QStringLiteral("The input files and folders chosen last"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setArrowType(Qt::DownArrow);
    button->setFocusPolicy(Qt::StrongFocus);
    m_recentMenu = new QMenu(button);
    m_recentMenu->setObjectName(QStringLiteral("recentInputsMenu"));
    m_recentMenu->setAccessibleName(QStringLiteral("Recent input files"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentInputsMenu);
    // Opened without waiting for it to close (a menu of the button's own would hold up its
    // click until then).
    connect(button, &QToolButton::clicked, this, [this, button] {
        m_recentMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    m_ui->layoutFiles->addWidget(button, 1, 5);
    setTabOrder(m_ui->inputFolderButton, button);
    fillRecentInputsMenu();
}

void MainWindow::fillRecentInputsMenu()
{
    m_recentMenu->clear();
    int n = 0;
    for (const QString& path : m_recentFiles.paths()) {
        ++n;
        // "&1 /home/…": the number picks it from the keyboard; an & in the path stays one.
        const QString shown =
            QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action =
            m_recentMenu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(shown)
                                           : QStringLiteral("1&0 %1").arg(shown));
        connect(action, &QAction::triggered, this, [this, path] { openRecentInput(path); });
    }
    if (n == 0) {
        m_recentMenu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
        return;
    }
    m_recentMenu->addSeparator();
    connect(m_recentMenu->addAction(QStringLiteral("Clear the list")), &QAction::triggered, this,
            [this] {
                m_recentFiles.clear();
                saveWindowState();
            });
}

void MainWindow::openRecentInput(const QString& path)
{
    if (isBusy())
        return;
    const QFileInfo info(path);
    // One that has gone is told as a typed path would be, and leaves the list.
    if (!info.exists()) {
        m_recentFiles.remove(path);
        saveWindowState();
    }
    if (info.isDir())
        takeInputs({path}, path);
    else
        openInputFile(path);
    SetTheFocus();
}

void MainWindow::rememberInput(const QString& path)
{
    m_recentFiles.add(path);
    saveWindowState();
}

QString MainWindow::windowStateFile() const
{
    const QString settings = m_host->windowState().userSettingsFile;
    return settings.isEmpty() ? QString() : WindowStateFilePath(settings);
}

void MainWindow::restoreWindowState()
{
    const SavedWindowState state = ReadWindowState(windowStateFile());
    m_recentFiles = RecentFiles(state.recentFiles);
    // restoreGeometry puts a window kept on a screen that has gone on one that is there.
    if (!state.geometry.isEmpty())
        restoreGeometry(state.geometry);
    const qsizetype view = kResultsViews.indexOf(state.resultsView);
    if (view >= 0)
        setResultsView(ResultsView(view));
}

void MainWindow::saveWindowState()
{
    const QString path = windowStateFile();
    if (path.isEmpty())
        return;
    // What is kept is a convenience: a state file that cannot be written is not worth a message.
    WriteWindowState(path, {saveGeometry(), m_recentFiles.paths(),
                            kResultsViews.value(qsizetype(resultsView()))});
}

void MainWindow::addShortcuts()
{
    const auto add = [this](const QString& name, const QList<QKeySequence>& keys, auto slot) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    add(QStringLiteral("openInputAction"), {QKeySequence::Open},
        [this] { m_ui->inputBrowseButton->click(); });
    add(QStringLiteral("chooseOutputAction"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        [this] { m_ui->outputBrowseButton->click(); });
    add(QStringLiteral("countAction"),
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}, [this] {
            if (!isCounting())
                m_ui->countButton->click();
        });
    add(QStringLiteral("copyAction"), {QKeySequence::Copy}, [this] { copyShortcut(); });
    add(QStringLiteral("helpAction"), {QKeySequence::HelpContents}, [this] { onHelpClicked(); });
    add(QStringLiteral("stopAction"), {QKeySequence(Qt::Key_Escape)}, [this] {
        // The same as the count button while it reads "Stop": it asks first.
        if (isCounting())
            onCountClicked();
    });
}

void MainWindow::copyShortcut()
{
    QWidget* focus = QApplication::focusWidget();
    // An editable box takes Ctrl+C itself; a read-only one with a selection copies it here.
    if (auto* text = qobject_cast<QPlainTextEdit*>(focus);
        text && text != m_ui->resultsEdit && text->textCursor().hasSelection()) {
        text->copy();
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && line->hasSelectedText()) {
        line->copy();
        return;
    }
    // A list or table copies its own rows.
    if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(view, &copy);
        return;
    }
    m_ui->copyResultsButton->click();
}
