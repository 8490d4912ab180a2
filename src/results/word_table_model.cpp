/*
 * Presents a closed count's listed words as a Qt table model that stores only table entry numbers.
 * Every change runs the same steps inside a model reset. order() fills m_ordered with every listed
 * entry in the chosen sort. applyFilter() marks, by entry number, which words pass the filter.
 * takeShownRows() copies the passing entries of m_ordered into m_rows, the rows the view sees.
 * Because the flags are kept by entry number, a new sort reuses them without re-matching, and a
 * new filter reuses the order; data() reads every value from the word table on demand.
 */
#include "results/word_table_model.h"

#include "engine/word_count.h"

#include <algorithm>

namespace {

// Runs of equal frequency in reverse order, each run keeping its own order: the list's order by
// frequency turned into ascending frequency with equal counts still alphabetical.
std::vector<qint32> LeastFrequentFirst(const WordTable& table,
                                       const std::vector<qint32>& byFrequency)
{
    std::vector<qint32> out;
    out.reserve(byFrequency.size());
    // Walks the runs of equal frequency from the back. Frequencies 5 (a), 3 (b), 3 (c), 1 (d) give
    // d, then b c, then a, so the order inside each run is kept.
    size_t end = byFrequency.size();
    while (end > 0) {
        const qint32 frequency = table.frequency(byFrequency[end - 1]);
        size_t start = end - 1;
        while (start > 0 && table.frequency(byFrequency[start - 1]) == frequency)
            --start;
        out.insert(out.end(), byFrequency.begin() + qsizetype(start),
                   byFrequency.begin() + qsizetype(end));
        end = start;
    }
    return out;
}

// A stable counting sort by the number of files that hold each word: equal numbers keep the
// order given.
std::vector<qint32> ByFiles(const WordTable& table, const std::vector<qint32>& given,
                            Qt::SortOrder order)
{
    // most sizes the buckets; slots run from 0 to most.
    qint32 most = 0;
    for (const qint32 i : given)
        most = std::max(most, table.files(i));
    // One extra slot lets each bucket's count be stored one place ahead, so the running sum turns
    // into each bucket's start offset.
    std::vector<size_t> start(size_t(most) + 2, 0);
    const auto slot = [&](qint32 i) {
        const qint32 files = std::max(table.files(i), 0);
        // Descending order maps more files to a lower slot.
        return size_t(order == Qt::AscendingOrder ? files : most - files);
    };
    for (const qint32 i : given)
        ++start[slot(i) + 1];
    // Example, ascending with files 2, 1, 2: the counts give [0,0,1,2] and the running sum
    // [0,0,1,3]. The 1 goes to position 0, and the two 2s to positions 1 and 2 in their given
    // order.
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<qint32> out(given.size());
    for (const qint32 i : given)
        out[start[slot(i)]++] = i;
    return out;
}

} // namespace

WordTableModel::WordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void WordTableModel::setCount(const WordCount* count, WordOrder listOrder,
                              Qt::CaseSensitivity filterCase)
{
    beginResetModel();
    m_count = count;
    m_listOrder = listOrder;
    m_filterCase = filterCase;
    // A count of one input has no Files column to stay sorted by.
    if (m_sortColumn >= columnCount())
        m_sortColumn = kListOrder;
    // A pattern filter takes the new case sensitivity here; a plain-text filter reads m_filterCase
    // directly in applyFilter.
    if (m_filterIsPattern && !m_pattern.pattern().isEmpty())
        m_pattern.setPatternOptions(filterCase == Qt::CaseSensitive
                                        ? QRegularExpression::NoPatternOption
                                        : QRegularExpression::CaseInsensitiveOption);
    // Reordering must come before filtering, because applyFilter only marks entries present in
    // m_ordered, and the new count can have different entries.
    order();
    applyFilter();
    takeShownRows();
    endResetModel();
}

bool WordTableModel::hasFilesColumn() const
{
    // columnCount also relies on this, so the column count changes with the count that is set.
    return m_count && m_count->inputCount > 1;
}

ExportOptions WordTableModel::exportOptions(ExportFormat format,
                                            const std::vector<qint32>& entries) const
{
    ExportOptions options;
    options.format = format;
    // options.entries points at the caller's vector, which must therefore outlive the export.
    options.entries = &entries;
    if (hasFilesColumn()) {
        const WordTable& table = m_count->table;
        // The callback captures the table by reference, so it is usable only while that count
        // exists.
        options.filesHoldingWord = [&table](qint32 entry) { return table.files(entry); };
    }
    return options;
}

bool WordTableModel::setFilter(const QString& text, bool regularExpression)
{
    beginResetModel();
    m_filterText = text;
    m_filterIsPattern = regularExpression;
    m_filterError.clear();
    // The previous pattern is dropped even for a plain-text filter, so m_pattern is set only while
    // a valid pattern is the filter.
    m_pattern = QRegularExpression();
    if (regularExpression && !text.isEmpty()) {
        m_pattern = QRegularExpression(text, m_filterCase == Qt::CaseSensitive
                                                 ? QRegularExpression::NoPatternOption
                                                 : QRegularExpression::CaseInsensitiveOption);
        if (!m_pattern.isValid()) {
            m_filterError = m_pattern.errorString();
            // Clearing the text turns the filter off in applyFilter, so every row is shown while
            // filterError holds the reason.
            m_filterText.clear();
            m_pattern = QRegularExpression();
        } else {
            // Prepares the pattern now rather than on its first match, since it is matched once
            // per listed word.
            m_pattern.optimize();
        }
    }
    // Only the filter changes here; m_ordered is reused as it is.
    applyFilter();
    takeShownRows();
    endResetModel();
    return m_filterError.isEmpty();
}

void WordTableModel::sort(int column, Qt::SortOrder order)
{
    // kListOrder is accepted even though it is negative. Other columns the current count lacks are
    // ignored, with no reset.
    if (column != kListOrder && (column < 0 || column >= columnCount()))
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    // The parameter named order hides the member function, hence the this-> qualifier.
    this->order();
    // The filter flags are kept by entry number, so they still hold for the new order and
    // applyFilter is not rerun.
    takeShownRows();
    endResetModel();
}

void WordTableModel::sortAsList()
{
    sort(kListOrder, Qt::AscendingOrder);
}

std::vector<qint32> WordTableModel::byFrequency() const
{
    const WordTable& table = m_count->table;
    std::vector<qint32> entries;
    entries.reserve(size_t(std::max(table.includedCount(), 0)));
    qint32 i = table.firstByFrequency();
    // At most includedCount links are followed; a link outside 1..wordCount stops early and gives
    // fewer rows.
    for (qint32 k = 1; k <= table.includedCount(); ++k) {
        // A broken chain ends the rows rather than reading outside the table.
        if (i < 1 || i > table.wordCount())
            break;
        entries.push_back(i);
        i = table.nextByFrequency(i);
    }
    return entries;
}

std::vector<qint32> WordTableModel::alphabetical() const
{
    const WordTable& table = m_count->table;
    std::vector<qint32> entries;
    entries.reserve(size_t(std::max(table.includedCount(), 0)));
    // Table order of the included entries serves as the alphabetical order.
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        if (table.included(i))
            entries.push_back(i);
    return entries;
}

void WordTableModel::order()
{
    m_ordered.clear();
    if (!m_count)
        return;
    const WordTable& table = m_count->table;
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    switch (m_sortColumn) {
    case kListOrder:
        m_ordered = m_listOrder == WordOrder::Alphabetical ? alphabetical() : byFrequency();
        return;
    case Rank:
        m_ordered = byFrequency();
        // Descending rank reverses the chain, so the least frequent words come first.
        if (!ascending)
            std::reverse(m_ordered.begin(), m_ordered.end());
        return;
    case Word:
        m_ordered = alphabetical();
        if (!ascending)
            std::reverse(m_ordered.begin(), m_ordered.end());
        return;
    case Frequency:
    // Percent and per million derive from frequency, so they share its ordering.
    case Percent:
    case PerMillion:
        // Descending is the chain itself. Ascending reverses the runs of equal frequency but not
        // the order inside a run, so ties keep the chain's order either way.
        m_ordered = ascending ? LeastFrequentFirst(table, byFrequency()) : byFrequency();
        return;
    case Files:
        // Starting from the frequency chain puts words with equal file counts in the chain's
        // order, most frequent first.
        m_ordered = ByFiles(table, byFrequency(), m_sortOrder);
        return;
    // Any other column leaves m_ordered empty.
    default:
        return;
    }
}

void WordTableModel::applyFilter()
{
    m_passes.clear();
    if (!m_count || m_filterText.isEmpty())
        return;
    const WordTable& table = m_count->table;
    // Holds one flag per entry number, with index 0 unused; only entries in m_ordered are
    // evaluated, and the rest stay 0.
    m_passes.assign(size_t(table.wordCount()) + 1, 0);
    if (m_filterIsPattern) {
        for (const qint32 i : m_ordered)
            m_passes[size_t(i)] = m_pattern.match(table.word(i)).hasMatch();
    } else {
        for (const qint32 i : m_ordered)
            m_passes[size_t(i)] = table.word(i).contains(m_filterText, m_filterCase);
    }
}

void WordTableModel::takeShownRows()
{
    // No flags means no filter, so every ordered entry is shown.
    if (m_passes.empty()) {
        m_rows = m_ordered;
        return;
    }
    m_rows.clear();
    for (const qint32 i : m_ordered)
        if (m_passes[size_t(i)])
            m_rows.push_back(i);
}

int WordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WordTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Files is the last column index, so this gives 6 columns with it and 5 without.
    return hasFilesColumn() ? Files + 1 : Files;
}

QVariant WordTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_count || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const WordTable& table = m_count->table;
    const qint32 i = m_rows[size_t(index.row())];
    // UserRole gives the table entry number, so a row can be mapped back to its table entry.
    if (role == Qt::UserRole)
        return i;
    if (role == Qt::TextAlignmentRole)
        return index.column() == Word ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Percent and per million are computed on each call from the total of listed occurrences, with
    // the same rounding as the export.
    const qint64 total = table.listedOccurrences();
    switch (index.column()) {
    case Rank:
        return table.frequencyRank(i);
    case Word:
        return table.word(i).toString();
    case Frequency:
        return table.frequency(i);
    case Percent:
        return FixedTwoDecimals(ShareInHundredths(table.frequency(i), total, 100));
    case PerMillion:
        return FixedTwoDecimals(ShareInHundredths(table.frequency(i), total, 1000000));
    case Files:
        return table.files(i);
    default:
        return {};
    }
}

QVariant WordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Rank:
        return QStringLiteral("Rank");
    case Word:
        return QStringLiteral("Word");
    case Frequency:
        return QStringLiteral("Frequency");
    case Percent:
        return QStringLiteral("Percent");
    case PerMillion:
        return QStringLiteral("Per million");
    case Files:
        return QStringLiteral("Files");
    default:
        return {};
    }
}
