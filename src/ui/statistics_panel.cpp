/*
 * Shows text statistics in a read-only fixed-width box, with a status line, a progress bar, Stop
 * and Copy. showStatistics cancels any earlier reading, builds a StatisticsBuilder over the
 * finished table and starts the OccurrenceReading with it; meanwhile a 200 ms timer copies the
 * reading's percent into the bar. When the reading emits finished, onFinished hides the progress
 * controls and either reports why it stopped or formats the builder's figures into the box, then
 * emits readingFinished. The destructor cancels the reading before the builder member it was
 * handed is destroyed.
 */
#include "ui/statistics_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

StatisticsPanel::StatisticsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsPanel"));
    setWindowTitle(QStringLiteral("Statistics"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("statisticsText"));
    m_text->setAccessibleName(QStringLiteral("Statistics"));
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("statisticsProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progress of the reading"));
    m_stop = new QPushButton(QStringLiteral("&Stop"), this);
    m_stop->setObjectName(QStringLiteral("statisticsStop"));
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("statisticsCopy"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statisticsStatus"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_stop);
    bottom->addWidget(m_copy);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    // Polled rather than signalled: each tick asks the reading for its percent. A negative percent
    // sets the range to 0..0, which QProgressBar draws as a busy indicator; otherwise the bar runs
    // 0..100 and shows the percent.
    connect(m_timer, &QTimer::timeout, this, [this] {
        const int percent = m_reading.percent();
        m_progress->setRange(0, percent < 0 ? 0 : 100);
        m_progress->setValue(std::max(percent, 0));
    });
    connect(m_stop, &QPushButton::clicked, this, &StatisticsPanel::stop);
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(text()); });
    // onFinished is the only place the timer is stopped and the progress controls are hidden
    // again.
    connect(&m_reading, &OccurrenceReading::finished, this, &StatisticsPanel::onFinished);
    m_progress->hide();
    m_stop->setEnabled(false);
    resize(560, 420);
}

StatisticsPanel::~StatisticsPanel()
{
    m_reading.cancel();
}

void StatisticsPanel::showStatistics(const WordTable& table,
                                     const OccurrenceReading::Source& source)
{
    // The running reading was started with the old builder, so it is cancelled before m_builder is
    // replaced.
    m_reading.cancel();
    // The builder takes the listed words now: the table may change once the reading runs.
    m_builder = std::make_unique<StatisticsBuilder>(table);
    // Per-input figures are shown only when the source names inputs; an empty list gives the
    // totals alone.
    m_severalInputs = !source.inputs.isEmpty();
    m_text->clear();
    m_status->setText(QStringLiteral("Reading the text again..."));
    m_progress->show();
    m_stop->setEnabled(true);
    m_timer->start();
    // The builder is passed by reference, so it has to stay alive until the reading ends or is
    // cancelled.
    m_reading.start(source, *m_builder);
}

QString StatisticsPanel::text() const
{
    return m_text->toPlainText();
}

void StatisticsPanel::onFinished(bool complete, const QString& message)
{
    m_timer->stop();
    m_progress->hide();
    m_stop->setEnabled(false);
    if (!complete) {
        // An incomplete reading leaves the box empty, as cleared at the start, and m_builder is
        // not read. The message is shown collapsed to one line, or "Stopped." when it is empty.
        m_status->setText(message.isEmpty() ? QStringLiteral("Stopped.") : message.simplified());
        Q_EMIT readingFinished(false);
        return;
    }
    const TextStatistics total = m_builder->total();
    m_text->setPlainText(FormatStatistics(total, m_severalInputs ? m_builder->inputs()
                                                                 : std::vector<TextStatistics>()));
    m_status->clear();
    Q_EMIT readingFinished(complete);
}
