/*
 * Builds the results panel: a WordTableModel filled from a closed count sits behind a sortable,
 * row-selecting table, with a filter row above it. Typing restarts a single-shot timer whose
 * timeout calls applyFilter, which sets the model's filter, marks an invalid pattern and refreshes
 * the row label. The copy key in the table reaches copySelectedRows through the view subclass,
 * which puts the selected rows on the clipboard as TSV. Export asks the prompter for a file and
 * writes the shown rows through a file replacement. Copy and export do nothing while the model has
 * no count.
 */
#include "ui/results_table_panel.h"

#include "engine/word_count.h"
#include "results/word_list_export.h"
#include "results/word_table_model.h"
#include "support/file_replacement.h"
#include "support/prompter.h"
#include "support/run_error.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Typing into the filter box filters after this pause, so that a million words are not filtered
// again at every key.
constexpr int kFilterPauseMilliseconds = 150;

// Ctrl+C copies whole rows, with a header, rather than the current cell alone.
class WordTableView : public QTableView {
public:
    // The panel is the view's parent, so the reference stays valid for as long as the view exists.
    WordTableView(ResultsTablePanel& panel, QWidget* parent) : QTableView(parent), m_panel(panel) {}

protected:
    // The key is the table's own, before any shortcut of the window's with the same key.
    bool event(QEvent* event) override
    {
        // Accepting ShortcutOverride for the copy key makes Qt deliver it to this view as a key
        // press, instead of firing a window shortcut bound to the same sequence.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->accept();
            return true;
        }
        return QTableView::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // The copy key goes to the panel instead of QTableView's own handling.
        if (event->matches(QKeySequence::Copy)) {
            m_panel.copySelectedRows();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    ResultsTablePanel& m_panel;
};

// Chooses the format from the extension, ignoring case: report.CSV gives Csv, data.json gives
// Json, and any other or missing extension gives Tsv.
ExportFormat FormatOfFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv")
        return ExportFormat::Csv;
    if (suffix == u"json")
        return ExportFormat::Json;
    return ExportFormat::Tsv;
}

} // namespace

ResultsTablePanel::ResultsTablePanel(QWidget* parent)
    : QWidget(parent), m_model(new WordTableModel(this)), m_filterEdit(new QLineEdit(this)),
      m_patternCheck(new QCheckBox(QStringLiteral("Re&gular expression"), this)),
      m_rowsLabel(new QLabel(this)),
      m_exportButton(new QPushButton(QStringLiteral("Export…"), this)),
      m_view(new WordTableView(*this, this))
{
    // The window's other controls hold most letters; Ctrl+F reaches the filter box.
    auto* filterLabel = new QLabel(QStringLiteral("Filter:"), this);
    filterLabel->setBuddy(m_filterEdit);
    m_filterEdit->setObjectName(QStringLiteral("tableFilterEdit"));
    m_filterEdit->setAccessibleName(QStringLiteral("Filter"));
    m_filterEdit->setPlaceholderText(QStringLiteral("Part of a word"));
    m_filterEdit->setClearButtonEnabled(true);
    m_patternCheck->setObjectName(QStringLiteral("tablePatternCheck"));
    m_patternCheck->setAccessibleName(QStringLiteral("Filter as a regular expression"));
    m_rowsLabel->setObjectName(QStringLiteral("tableRowsLabel"));
    m_rowsLabel->setAccessibleName(QStringLiteral("Rows shown"));
    m_exportButton->setObjectName(QStringLiteral("tableExportButton"));
    m_exportButton->setAccessibleName(QStringLiteral("Export the rows shown"));

    m_view->setObjectName(QStringLiteral("resultsTable"));
    m_view->setAccessibleName(QStringLiteral("Word table"));
    m_view->setModel(m_model);
    // Whole-row extended selection matters to copySelectedRows, which reads selectedRows and so
    // sees only fully selected rows.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(true);
    // No taller at its least than the output box it stands in for.
    m_view->setMinimumHeight(m_view->fontMetrics().height() * 3);
    m_view->setTabKeyNavigation(false);
    // Fixed row heights and no row header: a million rows scroll without measuring any of them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(WordTableModel::Word, m_view->fontMetrics().averageCharWidth() * 24);
    // The rows start in the list's order; a third click on a header goes back to it.
    m_view->horizontalHeader()->setSortIndicatorClearable(true);
    // The indicator is set to no column before sorting is enabled, because enabling sorting sorts
    // at once by the indicator's column; with -1 the rows keep the list's order.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filterEdit, 1);
    filterRow->addWidget(m_patternCheck);
    filterRow->addWidget(m_rowsLabel);
    filterRow->addWidget(m_exportButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filterRow);
    layout->addWidget(m_view, 1);

    // Each key restarts the timer, so the filter runs once, 150 ms after the last key; Enter and
    // the check box apply it without waiting.
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(kFilterPauseMilliseconds);
    connect(&m_filterTimer, &QTimer::timeout, this, &ResultsTablePanel::applyFilter);
    connect(m_filterEdit, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(); });
    connect(m_filterEdit, &QLineEdit::returnPressed, this, &ResultsTablePanel::applyFilter);
    connect(m_patternCheck, &QCheckBox::toggled, this, &ResultsTablePanel::applyFilter);
    connect(m_exportButton, &QPushButton::clicked, this, &ResultsTablePanel::exportShownRows);
    // Sorting and filtering reorder rows, so the view row is mapped through entryAt to the count's
    // table entry before the word and frequency are read.
    connect(m_view, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        const qint32 entry = m_model->entryAt(index.row());
        const WordTable& table = m_model->count()->table;
        Q_EMIT wordActivated(table.word(entry).toString(), table.frequency(entry));
    });
    showRowCounts();
}

ResultsTablePanel::~ResultsTablePanel() = default;

void ResultsTablePanel::showCount(const WordCount* count, const Settings& settings)
{
    // The model takes the word order and case choice as they are now; a later settings change
    // reaches it only through another showCount.
    m_model->setCount(count, settings.WordOrder,
                      settings.CaseSignificant ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // When the model is back in list order, the header's indicator is cleared as well, so it does
    // not mark a column the rows are not sorted by.
    if (m_model->sortColumn() == WordTableModel::kListOrder)
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    showRowCounts();
}

QList<QWidget*> ResultsTablePanel::tabOrder() const
{
    return {m_filterEdit, m_patternCheck, m_exportButton, m_view};
}

QAbstractItemModel* ResultsTablePanel::rowsModel() const
{
    return m_model;
}

void ResultsTablePanel::focusFilter()
{
    m_filterEdit->setFocus(Qt::ShortcutFocusReason);
    m_filterEdit->selectAll();
}

void ResultsTablePanel::applyFilter()
{
    m_filterTimer.stop();
    // setFilter returns false when the model rejects the pattern; filterError then holds the
    // reason shown in the tool tip and the label.
    const bool valid = m_model->setFilter(m_filterEdit->text(), m_patternCheck->isChecked());
    // An invalid pattern is shown in the box itself as well as in words beside it.
    QPalette palette = m_filterEdit->palette();
    // A valid filter takes the base colour from a default QPalette, so a box tinted by an earlier
    // invalid pattern goes back to normal.
    palette.setColor(QPalette::Base,
                     valid ? QPalette().color(QPalette::Base) : QColor(255, 220, 220));
    m_filterEdit->setPalette(palette);
    m_filterEdit->setToolTip(valid ? QString() : m_model->filterError());
    showRowCounts();
}

void ResultsTablePanel::showRowCounts()
{
    // The label shows either the error or both counts with the locale's grouping, e.g. "1,234 of
    // 56,789 words" in an English locale.
    if (!m_model->filterError().isEmpty()) {
        m_rowsLabel->setText(QStringLiteral("Invalid pattern: %1").arg(m_model->filterError()));
    } else {
        const QLocale locale;
        m_rowsLabel->setText(QStringLiteral("%1 of %2 words")
                                 .arg(locale.toString(m_model->shownCount()),
                                      locale.toString(m_model->listedCount())));
    }
    m_exportButton->setEnabled(m_model->count() != nullptr);
}

void ResultsTablePanel::copySelectedRows()
{
    if (!m_model->count())
        return;
    QModelIndexList selected = m_view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // Selected rows come in the order they were selected; sorting by view row keeps the copied
    // lines in the order shown.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<qint32> entries;
    entries.reserve(size_t(selected.size()));
    for (const QModelIndex& index : selected)
        entries.push_back(m_model->entryAt(index.row()));
    QString text;
    WriteExportedList(m_model->count()->table, m_model->exportOptions(ExportFormat::Tsv, entries),
                      [&text](const QString& piece) { text += piece; });
    QGuiApplication::clipboard()->setText(text);
}

void ResultsTablePanel::exportShownRows()
{
    // Without a prompter there is no way to ask for a file or report a failure, so Export does
    // nothing.
    if (!m_model->count() || !m_prompter)
        return;
    FileRequest request;
    request.kind = FileRequest::Save;
    request.title = QStringLiteral("Export the rows shown");
    request.filter = QStringLiteral(
        "Tab-separated values (*.tsv);;Comma-separated values (*.csv);;JSON (*.json)");
    request.fileName = QStringLiteral("words.tsv");
    request.overwritePrompt = true;
    const std::optional<QString> path = m_prompter->chooseFile(request);
    // A cancelled dialog or an empty path writes nothing and reports nothing.
    if (!path || path->isEmpty())
        return;
    QString failure;
    FileReplacement file(*path);
    if (!file.open()) {
        failure = file.file().errorString();
    } else {
        try {
            WriteExportedListToDevice(
                m_model->count()->table,
                m_model->exportOptions(FormatOfFile(*path), m_model->shownEntries()), file.file());
            if (!file.commit())
                failure = file.file().errorString();
        } catch (const RunError& e) {
            failure = e.description;
        }
    }
    // A failure to open, commit or write (a RunError) is reported; a successful export shows no
    // message.
    if (!failure.isEmpty())
        m_prompter->tell(
            QStringLiteral("The rows could not be written to %1: %2").arg(*path, failure),
            Icon::Exclamation, QStringLiteral("Export"));
}
