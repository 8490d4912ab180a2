/*
 * Copies the included entries of a WordTable into a flat table of word and frequency rows, so the
 * chart reads its own snapshot rather than the table. The model answers only the display role.
 */
#include "ui/word_chart_rows.h"

#include "engine/word_table.h"

void ChartRowsModel::setWords(const WordTable* table)
{
    // The reset tells attached views to drop everything they held, including when table is null
    // and the model becomes empty.
    beginResetModel();
    m_rows.clear();
    if (table) {
        m_rows.reserve(size_t(table->includedCount()));
        // Indices run from 1 to wordCount inclusive.
        for (qint32 i = 1; i <= table->wordCount(); ++i) { // entries count from 1
            if (table->included(i))
                m_rows.push_back({table->word(i).toString(), table->frequency(i)});
        }
    }
    endResetModel();
}

int ChartRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ChartRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ChartRowsModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end give an empty variant rather than an out-of-range read.
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    // Any column other than WordColumn yields the frequency.
    return index.column() == WordColumn ? QVariant(row.word) : QVariant(row.frequency);
}
