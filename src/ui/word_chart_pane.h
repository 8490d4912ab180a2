#pragma once

#include <QWidget>

class Prompter;
class QComboBox;
class QPushButton;
class QSpinBox;
class WordChart;

// The chart with its controls: which chart, how many bars, and its export as PNG or SVG.
class WordChartPane : public QWidget {
    Q_OBJECT
public:
    // prompter asks for the export's file name and tells what went wrong.
    WordChartPane(Prompter& prompter, QWidget* parent = nullptr);

    WordChart& chart() { return *m_chart; }
    // Asks for a file name and writes the chart there.
    void exportChart();

    // The size an exported chart is drawn at: the chart's own, at least a page's width.
    QSize exportSize() const;

private:
    Prompter& m_prompter;
    WordChart* m_chart;
    QComboBox* m_kind;
    QSpinBox* m_topCount;
    QPushButton* m_export;
};
