/*
 * Builds a pane of controls above a WordChart: a combo box choosing the bar chart or the
 * rank-frequency curve, a spin box for the number of bars, and an export button. The controls
 * change the chart only through signal connections made in the constructor, so the chart keeps its
 * own kind and top count and the pane only forwards changes to them. Export asks the Prompter for
 * a file name, adds ".png" when the name has neither known suffix, and shows any error text that
 * WordChart::exportTo returns.
 */
#include "ui/word_chart_pane.h"

#include "support/program_text.h"
#include "support/prompter.h"
#include "ui/word_chart.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

WordChartPane::WordChartPane(Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_chart(new WordChart(this)),
      m_kind(new QComboBox(this)), m_topCount(new QSpinBox(this)),
      m_export(new QPushButton(QStringLiteral("Export i&mage…"), this))
{
    setObjectName(QStringLiteral("wordChartPane"));
    m_kind->setObjectName(QStringLiteral("chartKindCombo"));
    // The item order matters: the lambda below treats index 0 as the bar chart and any other index
    // as the curve.
    m_kind->addItems(
        {QStringLiteral("Most frequent words"), QStringLiteral("Frequency by rank (log-log)")});
    m_kind->setAccessibleName(QStringLiteral("Chart kind"));
    auto* kindLabel = new QLabel(QStringLiteral("Sho&w:"), this);
    kindLabel->setBuddy(m_kind);

    m_topCount->setObjectName(QStringLiteral("chartTopCountSpin"));
    // The range keeps zero and negative bar counts from reaching the chart.
    m_topCount->setRange(1, 200);
    // Set before the valueChanged connection is made, so this starting value is not sent back to
    // the chart, which already holds it.
    m_topCount->setValue(m_chart->topCount());
    m_topCount->setAccessibleName(QStringLiteral("Words in the chart"));
    auto* topLabel = new QLabel(QStringLiteral("&Bars:"), this);
    topLabel->setBuddy(m_topCount);

    m_export->setObjectName(QStringLiteral("exportChartButton"));
    m_export->setAccessibleName(QStringLiteral("Export chart"));
    m_export->setToolTip(QStringLiteral("Save the chart as a PNG image or an SVG drawing"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(kindLabel);
    controls->addWidget(m_kind);
    // Two average character widths, so the gap scales with the font.
    controls->addSpacing(fontMetrics().averageCharWidth() * 2);
    controls->addWidget(topLabel);
    controls->addWidget(m_topCount);
    controls->addStretch(1);
    controls->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    // Stretch 1 gives the chart all spare height; the row of controls keeps its natural height.
    layout->addWidget(m_chart, 1);
    setTabOrder(m_kind, m_topCount);
    setTabOrder(m_topCount, m_export);
    setTabOrder(m_export, m_chart);

    // Connected after addItems, so the index change from filling the combo reaches no one; index 0
    // matches the chart's starting TopWords kind. The bar count means nothing for the curve, which
    // charts every row, so its spin box is disabled there.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int i) {
        const bool bars = i == 0;
        m_chart->setKind(bars ? WordChart::Kind::TopWords : WordChart::Kind::RankFrequency);
        m_topCount->setEnabled(bars);
    });
    connect(m_topCount, &QSpinBox::valueChanged, m_chart, &WordChart::setTopCount);
    connect(m_export, &QPushButton::clicked, this, &WordChartPane::exportChart);
}

QSize WordChartPane::exportSize() const
{
    // expandedTo takes the larger of each dimension: a 700×400 chart exports at 960×600, and a
    // 1200×500 one at 1200×600.
    return m_chart->size().expandedTo(QSize(960, 600));
}

void WordChartPane::exportChart()
{
    FileRequest request;
    request.kind = FileRequest::Save;
    request.title = QStringLiteral("Export the chart");
    request.filter = QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)");
    request.folder = QDir::homePath();
    request.fileName = QStringLiteral("chart.png");
    request.overwritePrompt = true;
    const std::optional<QString> chosen = m_prompter.chooseFile(request);
    // A cancelled dialog or a blank name writes nothing.
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    QString path = *chosen;
    // A name without either extension is written as PNG, under a name that says so.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case: "chart.PNG" is kept as it is, "chart.jpg" becomes
    // "chart.jpg.png", and "report" becomes "report.png".
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        path += QStringLiteral(".png");
    const QString error = m_chart->exportTo(path, exportSize());
    if (!error.isEmpty())
        m_prompter.tell(QStringLiteral("The chart could not be written to %1:\r\n%2")
                            .arg(QDir::toNativeSeparators(path), error),
                        Icon::Exclamation, GetProgramText(TextId::Error));
}
