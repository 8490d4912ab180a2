#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QPainter;

// A chart of a word list: the most frequent words as horizontal bars, or every word's frequency
// against its rank on logarithmic axes. It reads the rows of a model (a word column and a
// frequency column), so it shows what a filtered or sorted view of the list shows; the order of
// the rows does not matter, the chart ranks them by frequency itself (ties in the model's order).
class WordChart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { TopWords, RankFrequency };

    explicit WordChart(QWidget* parent = nullptr);
    ~WordChart() override;

    // The rows to chart; the frequency is read as a number from role of frequencyColumn. The
    // chart follows the model's changes; null shows nothing.
    void setModel(QAbstractItemModel* model, int wordColumn, int frequencyColumn,
                  int role = Qt::DisplayRole);
    QAbstractItemModel* model() const { return m_model; }

    void setKind(Kind kind);
    Kind kind() const { return m_kind; }
    // The number of bars of the top words.
    void setTopCount(int count);
    int topCount() const { return m_topCount; }

    // Reads the model's rows again now (otherwise done once its changes have settled).
    void refresh();
    // The number of rows charted, and the words of the bars, most frequent first.
    qsizetype rowCount() const { return qsizetype(m_frequencies.size()); }
    QStringList topWords() const;

    // Draws the chart into area (the widget, an image or an SVG drawing).
    void draw(QPainter& painter, const QRect& area) const;
    // Writes the chart drawn at size to path, as SVG when path ends in ".svg" and else as PNG,
    // replacing the file only once it is complete. An empty string when it was written, else
    // what went wrong.
    QString exportTo(const QString& path, const QSize& size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Bar {
        QString word;
        qint64 frequency = 0;
    };
    void scheduleRefresh();
    void drawBars(QPainter& painter, const QRect& area) const;
    void drawCurve(QPainter& painter, const QRect& area) const;
    void updateDescription();

    QPointer<QAbstractItemModel> m_model;
    int m_wordColumn = 0;
    int m_frequencyColumn = 1;
    int m_role = Qt::DisplayRole;
    Kind m_kind = Kind::TopWords;
    int m_topCount = 20;
    std::vector<Bar> m_bars;           // the top words, most frequent first
    std::vector<qint64> m_frequencies; // every row's frequency, highest first
    QTimer m_refreshTimer;             // the model's changes come in bursts: read it once
};
