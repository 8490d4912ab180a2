#pragma once

#include "settings/settings.h"

#include <QTimer>
#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Prompter;
class WordTableModel;
struct WordCount;

// The results as a table beside the output box: a filter box (text or regular expression), the
// number of rows shown against the words listed, "Export…", and the table of the listed words,
// sortable by any column. Ctrl+C copies the selected rows as tab-separated lines with a header;
// Enter or a double click on a row announces its word (wordActivated).
class ResultsTablePanel : public QWidget {
    Q_OBJECT
public:
    explicit ResultsTablePanel(QWidget* parent = nullptr);
    ~ResultsTablePanel() override;

    // Export asks for its file and tells of a failure through prompter.
    void setPrompter(Prompter* prompter) { m_prompter = prompter; }

    // Shows the listed words of a closed count in the list's order under settings (the word order
    // chosen, the case of the filter); nullptr empties the table. The panel reads count until it
    // is given another one or nullptr: call it with nullptr before the count changes.
    void showCount(const WordCount* count, const Settings& settings);

    // The rows shown, sorted and filtered, for views that follow the table (a chart): column
    // WordTableModel::Word holds the word and WordTableModel::Frequency its frequency.
    QAbstractItemModel* rowsModel() const;
    WordTableModel& model() const { return *m_model; }
    QTableView* view() const { return m_view; }
    // The panel's controls in their Tab order, for the window's own order.
    QList<QWidget*> tabOrder() const;

    // Gives the filter box the focus, its text selected.
    void focusFilter();
    // Applies the filter typed so far at once (typing applies it after a short pause).
    void applyFilter();
    // Copies the selected rows to the clipboard as tab-separated lines with a header.
    void copySelectedRows();
    // Asks for a file and writes the rows shown to it, as TSV, CSV or JSON by its extension.
    void exportShownRows();

Q_SIGNALS:
    // A row was activated (Enter or a double click): its word and frequency.
    void wordActivated(const QString& word, qint32 frequency);

private:
    void showRowCounts();

    WordTableModel* m_model;
    QLineEdit* m_filterEdit;
    QCheckBox* m_patternCheck;
    QLabel* m_rowsLabel;
    QPushButton* m_exportButton;
    QTableView* m_view;
    QTimer m_filterTimer;
    Prompter* m_prompter = nullptr;
};
