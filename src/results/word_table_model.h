#pragma once

#include "results/word_list_export.h"
#include "settings/settings.h"

#include <QAbstractTableModel>
#include <QRegularExpression>
#include <QString>

#include <vector>

struct WordCount;

// The listed words of a closed count as rows of a table, read from the word table itself: the
// model keeps only entry numbers (the rows shown, a permutation of a subset of the listed words)
// and one match flag per entry, so a million words sort and filter in well under a second.
//
// The rows start in the list's order (by frequency or alphabetical, as the settings chose).
// Sorting by a column orders every listed word by it; equal values keep the list's order by
// frequency (most frequent first, equal counts alphabetically), as the list ties them; the word
// column sorts alphabetically as the list does (accents and ligatures folded). A filter keeps the
// rows whose word holds a text or matches a regular expression; it applies to whatever order is
// shown.
//
// Column Word holds the word (a QString) and column Frequency its frequency (an int) in
// Qt::DisplayRole; Files is there only for a count of several inputs. The model reads the count it
// is given until setCount(nullptr): the owner detaches it before the count changes.
class WordTableModel : public QAbstractTableModel {
public:
    enum Column { Rank, Word, Frequency, Percent, PerMillion, Files };
    // A sort column for sortColumn(): the list's own order.
    static constexpr int kListOrder = -1;

    explicit WordTableModel(QObject* parent = nullptr);

    // Shows the listed words of count (closed), in the order of the list; nullptr shows none.
    // The sort column (unless the new count lacks it) and the filter stay as they were, applied
    // to the new words.
    void setCount(const WordCount* count, WordOrder listOrder,
                  Qt::CaseSensitivity filterCase = Qt::CaseSensitive);
    const WordCount* count() const { return m_count; }

    // Keeps the rows whose word contains text (matched with the case sensitivity of setCount), or
    // with regularExpression set, whose word matches text as a regular expression anywhere. An
    // empty text keeps every row. False when text is not a valid regular expression: the filter
    // is then off (every row shown) and filterError() says why.
    bool setFilter(const QString& text, bool regularExpression);
    const QString& filterError() const { return m_filterError; }

    // The rows shown, and the listed words.
    qint32 shownCount() const { return qint32(m_rows.size()); }
    qint32 listedCount() const { return qint32(m_ordered.size()); }
    // The table entry of a row shown.
    qint32 entryAt(int row) const { return m_rows[size_t(row)]; }
    // The entries of the rows shown, first row first.
    const std::vector<qint32>& shownEntries() const { return m_rows; }
    // Whether there is a Files column (a count of several inputs).
    bool hasFilesColumn() const;

    // What the machine-readable writer needs to write the given entries (rows of this model) in
    // format, with the Files column when the model has one.
    ExportOptions exportOptions(ExportFormat format, const std::vector<qint32>& entries) const;

    // The column the rows are sorted by, or kListOrder.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Back to the list's order.
    void sortAsList();

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // Every listed entry in the chosen order, then the rows shown taken from it.
    void order();
    void applyFilter();
    void takeShownRows();
    // The listed entries by frequency, as the list chains them.
    std::vector<qint32> byFrequency() const;
    std::vector<qint32> alphabetical() const;

    const WordCount* m_count = nullptr;
    WordOrder m_listOrder = WordOrder::ByFrequency;
    Qt::CaseSensitivity m_filterCase = Qt::CaseSensitive;
    int m_sortColumn = kListOrder;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_filterText;
    bool m_filterIsPattern = false;
    QRegularExpression m_pattern;
    QString m_filterError;
    // Every listed entry in the order shown; which entries pass the filter (by entry number,
    // empty while no filter is set); the rows shown.
    std::vector<qint32> m_ordered;
    std::vector<quint8> m_passes;
    std::vector<qint32> m_rows;
};
