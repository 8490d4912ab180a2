#include "ui/main_window.h"

#include "ui/results_table_panel.h"
#include "ui_main_window.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

void MainWindow::connectResultsTable()
{
    ResultsTablePanel& table = resultsTable();
    table.setPrompter(m_prompter);
    auto& ui = *m_ui;
    // The two views as tabs at the end of the row of the list's options, where they take no
    // height of their own: the window still fits a small screen.
    auto* tabs = m_resultsViewTabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("resultsViewTabs"));
    tabs->setAccessibleName(QStringLiteral("Show the list, the table or the chart"));
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->addTab(QStringLiteral("List"));
    tabs->addTab(QStringLiteral("Table"));
    ui.layoutLists->addWidget(tabs);
    connect(tabs, &QTabBar::currentChanged, ui.resultsStack, &QStackedWidget::setCurrentIndex);
    connect(ui.resultsStack, &QStackedWidget::currentChanged, tabs, &QTabBar::setCurrentIndex);
    // Reading order: the tabs after the list's options, the page shown, then the introduction.
    QList<QWidget*> order{ui.displayFormatCombo, tabs, ui.resultsEdit};
    order << table.tabOrder() << ui.introText;
    for (qsizetype k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
    // A word's row opens its concordance: each place the word occurs, in context.
    connect(&table, &ResultsTablePanel::wordActivated, this,
            [this](const QString& word) { showConcordance(word); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        setResultsView(ResultsView::Table);
        resultsTable().focusFilter();
    });
}

void MainWindow::showCountedWordsInTable()
{
    // The words are the session's while no count runs and they are whole and closed.
    const bool readable = !m_run && m_session.wordsCounted;
    resultsTable().showCount(readable ? &m_session.counted : nullptr, m_settings);
}

// The views are the results stack's pages in this order, and its tabs'.
MainWindow::ResultsView MainWindow::resultsView() const
{
    return ResultsView(m_ui->resultsStack->currentIndex());
}

void MainWindow::setResultsView(ResultsView view)
{
    m_ui->resultsStack->setCurrentIndex(int(view));
}

ResultsTablePanel& MainWindow::resultsTable() const
{
    return *m_ui->resultsTablePanel;
}
