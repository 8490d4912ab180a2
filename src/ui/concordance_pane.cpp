/*
 * Shows the lines of a concordance for one typed word in a table, fills it while a reading runs,
 * and copies or exports the lines as tab-separated text. showConcordance cancels any earlier
 * reading and builds a ConcordanceBuilder whose onLine callback queues lines in m_found under
 * m_foundMutex; it then starts m_reading. A 100 ms timer moves the queued lines into the model and
 * updates the progress bar. When the reading finishes, onFinished takes the last lines, applies
 * the chosen order, updates the status and emits readingFinished. The callback touches only
 * m_found; the model is changed only by the pane's own methods.
 */
#include "ui/concordance_pane.h"

#include "engine/word_lists.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

// The lines of the concordance for the view: file, line, left context, word, right context.
class ConcordanceModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Columns counts the columns and is not one itself; the order must match the names in
    // headerData.
    enum Column { File, Line, Left, Word, Right, Columns };

    // Changes made through this reference send no model signals to the view.
    std::vector<ConcordanceLine>& lines() { return m_lines; }
    const std::vector<ConcordanceLine>& lines() const { return m_lines; }
    void clear()
    {
        // A reset rather than row removal makes the view drop all rows and the selection at once.
        beginResetModel();
        m_lines.clear();
        endResetModel();
    }
    void append(std::vector<ConcordanceLine>&& more)
    {
        // An empty batch returns before beginInsertRows, which would otherwise get a last row
        // before its first.
        if (more.empty())
            return;
        // Example: with 10 lines held and 3 more, rows 10 to 12 are announced.
        const int first = int(m_lines.size());
        beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
        for (ConcordanceLine& l : more)
            m_lines.push_back(std::move(l));
        endInsertRows();
    }
    void sort(ConcordanceOrder order)
    {
        // A sort can move every row, so the model is reset instead of reporting moves.
        beginResetModel();
        SortConcordance(m_lines, order);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat table: only the invisible root has rows and columns.
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row past the lines gives an empty value rather than reading out of range.
        if (!index.isValid() || size_t(index.row()) >= m_lines.size())
            return {};
        const ConcordanceLine& l = m_lines[size_t(index.row())];
        if (role == Qt::TextAlignmentRole) {
            // Line numbers and left contexts are right-aligned, so the left context ends against
            // the word.
            if (index.column() == Left || index.column() == Line)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Only display text and tool tips are served; every other role is empty.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        switch (index.column()) {
        case File:
            // The cell shows the part after the last '/', the tool tip the whole path; a path
            // without '/' shows whole.
            return role == Qt::ToolTipRole ? l.input : l.input.section(u'/', -1);
        case Line:
            return QString::number(l.line);
        case Left:
            return l.left;
        case Word:
            return l.word;
        case Right:
            return l.right;
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const names[] = {"File", "Line", "Left", "Word", "Right"};
        // Sections outside 0 to 4 get no header.
        return section >= 0 && section < Columns ? QString::fromLatin1(names[section]) : QVariant();
    }

private:
    std::vector<ConcordanceLine> m_lines;
};

ConcordancePane::ConcordancePane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("concordancePane"));
    setWindowTitle(QStringLiteral("Concordance"));
    m_model = new ConcordanceModel(this);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("concordanceTitle"));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("concordanceOrder"));
    m_order->addItems({QStringLiteral("Text order"), QStringLiteral("Sort by left context"),
                       QStringLiteral("Sort by right context")});
    m_order->setAccessibleName(QStringLiteral("Order of the lines"));
    auto* orderLabel = new QLabel(QStringLiteral("&Order:"), this);
    orderLabel->setBuddy(m_order);
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("concordanceContext"));
    // Context runs from 5 to 200 characters, 40 by default; the value is taken when a concordance
    // starts.
    m_width->setRange(5, 200);
    m_width->setValue(40);
    m_width->setAccessibleName(QStringLiteral("Characters of context"));
    auto* widthLabel = new QLabel(QStringLiteral("Con&text:"), this);
    widthLabel->setBuddy(m_width);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("concordanceView"));
    m_view->setAccessibleName(QStringLiteral("Concordance lines"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    // A left context too wide for its column keeps the characters beside the word.
    m_view->setTextElideMode(Qt::ElideLeft);
    m_view->verticalHeader()->hide();
    // Each row is one text line high plus 4 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // A fixed-width font makes the width of 'M', used for the column sizes, hold for every
    // character.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_view->setFont(fixed);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("concordanceProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progress of the reading"));
    m_stop = new QPushButton(QStringLiteral("&Stop"), this);
    m_stop->setObjectName(QStringLiteral("concordanceStop"));
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("concordanceCopy"));
    m_export = new QPushButton(QStringLiteral("&Export..."), this);
    m_export->setObjectName(QStringLiteral("concordanceExport"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("concordanceStatus"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(orderLabel);
    top->addWidget(m_order);
    top->addWidget(widthLabel);
    top->addWidget(m_width);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_copy);
    bottom->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);
    setTabOrder(m_order, m_width);
    setTabOrder(m_width, m_view);
    setTabOrder(m_view, m_stop);
    setTabOrder(m_stop, m_copy);
    setTabOrder(m_copy, m_export);

    // The index is cast straight to ConcordanceOrder, so the items must stay in the enum's order.
    connect(m_order, &QComboBox::currentIndexChanged, this,
            [this](int i) { sortBy(static_cast<ConcordanceOrder>(i)); });
    connect(m_width, &QSpinBox::editingFinished, this, [this] {
        // A changed width rebuilds the concordance only once one has been shown; the same width
        // does nothing.
        if (!m_word.isEmpty() && m_builder && m_width->value() != m_builderWidth)
            showConcordance(m_word);
    });
    connect(m_stop, &QPushButton::clicked, this, &ConcordancePane::stop);
    connect(m_copy, &QPushButton::clicked, this, &ConcordancePane::copySelection);
    connect(m_export, &QPushButton::clicked, this, &ConcordancePane::exportLines);
    // The shortcut acts only while the table has focus.
    auto* copyKey = new QShortcut(QKeySequence::Copy, m_view);
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &ConcordancePane::copySelection);
    // The lines themselves do not come with this signal; they come through the timer and the
    // queue.
    connect(&m_reading, &OccurrenceReading::finished, this, &ConcordancePane::onFinished);
    m_takeTimer.setInterval(100);
    connect(&m_takeTimer, &QTimer::timeout, this, &ConcordancePane::takeFoundLines);
    resize(1100, 480);
    showStatus();
}

ConcordancePane::~ConcordancePane()
{
    // The reading is cancelled before the members are destroyed, since it was given *m_builder.
    m_reading.cancel();
}

void ConcordancePane::setSource(const OccurrenceReading::Source& source)
{
    // Used by the next showConcordance.
    m_source = source;
}

void ConcordancePane::showConcordance(const QString& typed)
{
    // The reading before ends before its builder goes.
    m_reading.cancel();
    // The searched word follows the current counting rules, while m_word keeps the typed form so a
    // width change can rebuild from it.
    const QString word = ConcordanceWord(typed, countingRules(m_source.settings, m_source.lists));
    m_word = typed;
    m_model->clear();
    {
        const std::lock_guard<std::mutex> lock(m_foundMutex);
        // Lines still queued from the cancelled reading are dropped.
        m_found.clear();
    }
    m_message.clear();
    // Stays false until onFinished reports a complete reading, so an early end shows as stopped.
    m_complete = false;
    m_title->setText(QStringLiteral("Concordance of \"%1\"").arg(word));
    setWindowTitle(QStringLiteral("Concordance of \"%1\"").arg(word));
    m_builderWidth = m_width->value();
    m_builder = std::make_unique<ConcordanceBuilder>(word, m_builderWidth);
    // Called for each line found; it only queues under the mutex, leaving the model to
    // takeFoundLines.
    m_builder->onLine = [this](const ConcordanceLine& line) {
        const std::lock_guard<std::mutex> lock(m_foundMutex);
        m_found.push_back(line);
    };
    // The contexts are shown whole: the columns are as wide as their characters.
    QHeaderView* header = m_view->horizontalHeader();
    // Example: with a context of 40 the Left column is 44 'M' widths, and a 3-character word gets
    // max(5, 8) = 8.
    const int charWidth = m_view->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    header->resizeSection(ConcordanceModel::File, charWidth * 16);
    header->resizeSection(ConcordanceModel::Line, charWidth * 7);
    header->resizeSection(ConcordanceModel::Left, charWidth * (m_builderWidth + 4));
    header->resizeSection(ConcordanceModel::Word,
                          charWidth * int(std::max<qsizetype>(word.size() + 2, 8)));
    // If the index changes, the signal runs sortBy, which sorts a model that is still empty.
    m_order->setCurrentIndex(0);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_takeTimer.start();
    m_reading.start(m_source, *m_builder);
    showStatus();
}

void ConcordancePane::takeFoundLines()
{
    std::vector<ConcordanceLine> found;
    {
        const std::lock_guard<std::mutex> lock(m_foundMutex);
        // The mutex is held only for the swap; the model is filled outside it.
        found.swap(m_found);
    }
    m_model->append(std::move(found));
    const int percent = m_reading.percent();
    // A negative percent means the total is not known, and a 0-to-0 range shows a busy bar.
    if (percent < 0)
        m_progress->setRange(0, 0);
    else {
        m_progress->setRange(0, 100);
        m_progress->setValue(percent);
    }
    showStatus();
}

void ConcordancePane::onFinished(bool complete, const QString& message)
{
    m_takeTimer.stop();
    // Lines queued since the last tick are taken before the final sort and status.
    takeFoundLines();
    m_complete = complete;
    m_message = message;
    m_progress->setRange(0, 100);
    // An incomplete reading leaves the bar where it stopped.
    m_progress->setValue(complete ? 100 : m_progress->value());
    // The order chosen while the lines came in applies to them all.
    if (m_order->currentIndex() != 0)
        m_model->sort(static_cast<ConcordanceOrder>(m_order->currentIndex()));
    showStatus();
    Q_EMIT readingFinished(complete);
}

void ConcordancePane::showStatus()
{
    // Stop and progress show only while reading; export waits for the end, while copy works on the
    // lines so far.
    const bool reading = m_reading.isRunning();
    m_stop->setEnabled(reading);
    m_progress->setVisible(reading);
    m_export->setEnabled(!reading && lineCount() > 0);
    m_copy->setEnabled(lineCount() > 0);
    QString text = QStringLiteral("%1 lines").arg(lineCount());
    if (reading)
        text += QStringLiteral(" so far");
    else if (!m_complete && !m_word.isEmpty())
        text += m_message.isEmpty() ? QStringLiteral(" (stopped)")
                                    : QStringLiteral(" (%1)").arg(m_message.simplified());
    m_status->setText(text);
}

void ConcordancePane::stop()
{
    m_reading.stop();
}

qsizetype ConcordancePane::lineCount() const
{
    return qsizetype(m_model->lines().size());
}

// row must be below lineCount().
const ConcordanceLine& ConcordancePane::line(qsizetype row) const
{
    return m_model->lines()[size_t(row)];
}

void ConcordancePane::sortBy(ConcordanceOrder order)
{
    // The index is set only when it differs, so the combo's signal does not call back into this
    // method again.
    if (m_order->currentIndex() != int(order))
        m_order->setCurrentIndex(int(order));
    // While lines still come in, they are sorted once they are all in.
    if (!m_reading.isRunning())
        m_model->sort(order);
}

QString ConcordancePane::selectedText() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    // Selected rows come in the order of selection; sorting puts the text in table order.
    std::sort(rows.begin(), rows.end());
    // With no row selected, every line is taken.
    if (rows.isEmpty()) {
        for (int r = 0; r < int(lineCount()); ++r)
            rows.append(r);
    }
    QString text = ConcordanceTsvHeader() + u'\n';
    for (int r : rows)
        text += ConcordanceTsvLine(line(r)) + u'\n';
    return text;
}

void ConcordancePane::copySelection()
{
    QApplication::clipboard()->setText(selectedText());
}

bool ConcordancePane::exportTo(const QString& path, QString& error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QByteArray bytes = (ConcordanceTsvHeader() + u'\n').toUtf8();
    for (const ConcordanceLine& l : m_model->lines())
        bytes += (ConcordanceTsvLine(l) + u'\n').toUtf8();
    // A short write and a failed commit both report the file's error string.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void ConcordancePane::exportLines()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export the concordance"), QStringLiteral("concordance.tsv"),
        QStringLiteral("Tab-separated values (*.tsv);;All files (*)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // Only a failure is shown, in the status label.
    if (!exportTo(path, error))
        m_status->setText(QStringLiteral("Not written: ") + error);
}
