// The main window's concordance pane and statistics panel, opened by a shortcut or from the
// list's context menu.

#include "ui/concordance_pane.h"
#include "ui/main_window.h"
#include "ui/statistics_panel.h"

#include "ui_main_window.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// A pane or panel shown as a window of its own beside the main window, raised when it exists.
template <typename Pane> Pane* windowOf(QPointer<Pane>& pane, QWidget* parent)
{
    if (!pane) {
        pane = new Pane(parent);
        pane->setWindowFlag(Qt::Window);
        pane->setAttribute(Qt::WA_DeleteOnClose);
    }
    pane->show();
    pane->raise();
    pane->activateWindow();
    return pane;
}

} // namespace

void MainWindow::setUpResultWindows()
{
    auto* concordance = new QAction(QStringLiteral("Concordance..."), this);
    concordance->setObjectName(QStringLiteral("concordanceAction"));
    concordance->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(concordance, &QAction::triggered, this, &MainWindow::openConcordance);
    auto* statistics = new QAction(QStringLiteral("Statistics"), this);
    statistics->setObjectName(QStringLiteral("statisticsAction"));
    statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(statistics, &QAction::triggered, this, &MainWindow::openStatistics);
    addAction(concordance);
    addAction(statistics);
    // The list's context menu offers both beside its own actions.
    QPlainTextEdit* list = m_ui->resultsEdit;
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list, concordance, statistics](const QPoint& at) {
                QMenu* menu = list->createStandardContextMenu(at);
                menu->addSeparator();
                menu->addAction(concordance);
                menu->addAction(statistics);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(list->viewport()->mapToGlobal(at));
            });
}

namespace {

OccurrenceReading::Source readingSource(const Settings& settings, const WindowSession& session,
                                        const QStringList& inputs)
{
    return {settings, session.lists, inputs, session.clipboardText};
}

// The word the list's caret stands on (or the text selected), for the question's answer.
QString wordAtCaret(const QPlainTextEdit& list)
{
    QTextCursor cursor = list.textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    return cursor.selectedText().trimmed();
}

} // namespace

void MainWindow::showConcordance(const QString& word)
{
    if (word.trimmed().isEmpty())
        return;
    // The reading again finds words; a phrase of the list would have no line.
    if (word.trimmed().contains(QLatin1Char(' '))) {
        showNotice(QStringLiteral("A concordance shows the places of one word, not of a phrase."));
        return;
    }
    ConcordancePane* pane = windowOf(m_concordancePane, this);
    pane->setSource(readingSource(m_settings, m_session, m_inputs));
    pane->showConcordance(word);
}

void MainWindow::openConcordance()
{
    const std::optional<QString> word =
        m_prompter->input({QStringLiteral("Show each occurrence of the word:"),
                           QStringLiteral("Concordance"), wordAtCaret(*m_ui->resultsEdit)});
    if (word)
        showConcordance(*word);
}

void MainWindow::openStatistics()
{
    if (!m_session.wordsCounted || isBusy()) {
        showNotice(QStringLiteral("Count the words first: the statistics are those of a count."));
        return;
    }
    if (m_session.countedPhrases) {
        showNotice(
            QStringLiteral("The statistics are those of words: count again without phrases."));
        return;
    }
    StatisticsPanel* panel = windowOf(m_statisticsPanel, this);
    panel->showStatistics(m_session.counted.table, readingSource(m_settings, m_session, m_inputs));
}
