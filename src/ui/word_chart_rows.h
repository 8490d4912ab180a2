#pragma once

#include <QAbstractTableModel>
#include <vector>

class WordTable;

// The listed words of a count as a model of two columns, word and frequency, for the chart. A
// copy: the window's table may move to a run that lists it again while the chart is shown.
class ChartRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { WordColumn, FrequencyColumn };

    using QAbstractTableModel::QAbstractTableModel;

    // The words the table lists (its included entries); an empty model for null.
    void setWords(const WordTable* table);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        QString word;
        qint32 frequency;
    };
    std::vector<Row> m_rows;
};
