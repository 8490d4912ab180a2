#pragma once

#include "results/statistics.h"
#include "ui/occurrence_reading.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class WordTable;

// The statistics of the last count: tokens, types, their ratios, hapax legomena, word lengths,
// for the whole run and each input. The counts come from the finished table; the order of the
// words (the standardised ratio) and each input's share from a second reading of the inputs on
// a thread of its own, with a progress bar and Stop.
class StatisticsPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsPanel(QWidget* parent = nullptr);
    ~StatisticsPanel() override;

    // Reads the statistics of table (finished) from source again.
    void showStatistics(const WordTable& table, const OccurrenceReading::Source& source);
    bool isReading() const { return m_reading.isRunning(); }
    QString text() const;
    void stop() { m_reading.stop(); }

Q_SIGNALS:
    void readingFinished(bool complete);

private:
    void onFinished(bool complete, const QString& message);

    OccurrenceReading m_reading;
    std::unique_ptr<StatisticsBuilder> m_builder;
    bool m_severalInputs = false;
    QPlainTextEdit* m_text = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_copy = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_timer = nullptr;
};
