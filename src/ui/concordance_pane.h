#pragma once

#include "results/concordance.h"
#include "ui/occurrence_reading.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <mutex>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class ConcordanceModel;

// Every occurrence of one word in its context (keyword in context): the lines as they are found
// by a second reading of the counted inputs on a thread of its own, with a progress bar and Stop;
// in the text's order or sorted by the left or the right context; copied or exported as
// tab-separated lines.
class ConcordancePane : public QWidget {
    Q_OBJECT
public:
    explicit ConcordancePane(QWidget* parent = nullptr);
    ~ConcordancePane() override;

    // What the next concordance reads: the count's settings, lists, inputs and clipboard text.
    void setSource(const OccurrenceReading::Source& source);
    // Reads the concordance of word (as the list shows it, or as typed: the word rules make it
    // so) again from the source.
    void showConcordance(const QString& word);

    // --- for the tests and the window ---
    bool isReading() const { return m_reading.isRunning(); }
    qsizetype lineCount() const;
    const ConcordanceLine& line(qsizetype row) const;
    // The rows selected (all when none), as tab-separated lines after the header.
    QString selectedText() const;
    // Writes every line, in the order shown, as tab-separated lines after the header; false
    // with error set when the file could not be written.
    bool exportTo(const QString& path, QString& error) const;
    void sortBy(ConcordanceOrder order);
    void stop();

Q_SIGNALS:
    // The reading ended (complete: the whole source was read).
    void readingFinished(bool complete);

private:
    void takeFoundLines();
    void onFinished(bool complete, const QString& message);
    void copySelection();
    void exportLines();
    void showStatus();

    OccurrenceReading m_reading;
    OccurrenceReading::Source m_source;
    QString m_word;
    std::unique_ptr<ConcordanceBuilder> m_builder;
    // Lines found on the reading's thread, taken over here a few times a second.
    std::mutex m_foundMutex;
    std::vector<ConcordanceLine> m_found;
    QTimer m_takeTimer;
    ConcordanceModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QComboBox* m_order = nullptr;
    QSpinBox* m_width = nullptr;
    QTableView* m_view = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_export = nullptr;
    QLabel* m_status = nullptr;
    QString m_message;
    bool m_complete = false;
    int m_builderWidth = 40;
};
