/*
 * Draws word frequencies taken from one column of a model, either as horizontal bars for the most
 * frequent words or as a rank-frequency curve on log-log axes. setModel connects the model's
 * change signals to a 50 ms single-shot timer, so a burst of changes leads to one refresh. refresh
 * copies the frequencies into m_bars (the top m_topCount words) and m_frequencies (all of them,
 * largest first), then updates the accessible description and asks for a repaint. draw paints
 * either view into any rectangle; paintEvent uses it on screen and exportTo for SVG or PNG files.
 */
#include "ui/word_chart.h"

#include "support/file_replacement.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Rows a burst of model changes may take before the chart reads the model again.
constexpr int kRefreshDelayMs = 50;

// A step of 1, 2 or 5 times a power of ten that divides 0..maximum into about `parts` parts.
qint64 tickStep(qint64 maximum, int parts)
{
    // Example: maximum 730, parts 5: raw 146, power 100; factor 1 gives 100, less than 146, and
    // factor 2 gives 200, so the step is 200. Because raw is at least 1, the step is at least 1.
    const double raw = std::max(1.0, double(maximum) / std::max(1, parts));
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return std::max<qint64>(1, qint64(factor * power));
    }
    // Reached only if floating rounding leaves 10 × power below raw.
    return std::max<qint64>(1, qint64(10 * power));
}

QString numberText(qint64 n)
{
    return QString::number(n);
}

// A power of ten as an axis shows it: 1, 10, …, 1000000, then 1e7.
QString powerOfTenText(int exponent)
{
    // llround absorbs pow's floating error, so 10^3 is written as 1000 and not 999.
    if (exponent <= 6)
        return QString::number(qint64(std::llround(std::pow(10.0, exponent))));
    return QStringLiteral("1e%1").arg(exponent);
}
} // namespace

WordChart::WordChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wordChart"));
    setAccessibleName(QStringLiteral("Word chart"));
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &WordChart::refresh);
    updateDescription();
}

WordChart::~WordChart() = default;

void WordChart::setModel(QAbstractItemModel* model, int wordColumn, int frequencyColumn, int role)
{
    // The earlier model is disconnected, so its signals no longer schedule refreshes here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_wordColumn = wordColumn;
    m_frequencyColumn = frequencyColumn;
    m_role = role;
    if (model) {
        const auto changed = [this] { scheduleRefresh(); };
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::dataChanged, this, changed);
        connect(model, &QObject::destroyed, this, changed);
    }
    // The new model is read at once rather than after the delay.
    refresh();
}

void WordChart::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    updateDescription();
    update();
}

void WordChart::setTopCount(int count)
{
    // Counts below 1 become 1, so at least one bar is kept.
    count = std::max(1, count);
    if (count == m_topCount)
        return;
    m_topCount = count;
    refresh();
}

void WordChart::scheduleRefresh()
{
    // Restarting an active timer pushes the refresh back, so it runs 50 ms after the last change
    // of a burst.
    m_refreshTimer.start();
}

void WordChart::refresh()
{
    m_refreshTimer.stop();
    m_bars.clear();
    m_frequencies.clear();
    const QAbstractItemModel* model = m_model;
    const int rows = model ? model->rowCount() : 0;
    std::vector<qint64> frequencies;
    frequencies.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row)
        frequencies.push_back(
            std::max<qint64>(0, model->index(row, m_frequencyColumn).data(m_role).toLongLong()));

    // The top words: row numbers ranked by frequency, ties in the model's order.
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    const auto top = order.begin() + std::min(rows, m_topCount);
    // Only the first min(rows, m_topCount) positions are put in order; the rest stay unsorted.
    std::partial_sort(order.begin(), top, order.end(), [&frequencies](int a, int b) {
        return frequencies[size_t(a)] != frequencies[size_t(b)]
                   ? frequencies[size_t(a)] > frequencies[size_t(b)]
                   : a < b;
    });
    for (auto it = order.begin(); it != top; ++it)
        m_bars.push_back({model->index(*it, m_wordColumn).data(Qt::DisplayRole).toString(),
                          frequencies[size_t(*it)]});

    // Largest first: front() is the maximum, back() the minimum, and index rank − 1 gives the
    // frequency at that rank.
    std::sort(frequencies.begin(), frequencies.end(), std::greater<>());
    m_frequencies = std::move(frequencies);
    updateDescription();
    update();
}

QStringList WordChart::topWords() const
{
    QStringList words;
    for (const Bar& bar : m_bars)
        words << bar.word;
    return words;
}

// A screen reader reads the chart as what it shows.
void WordChart::updateDescription()
{
    if (m_frequencies.empty()) {
        setAccessibleDescription(QStringLiteral("No words"));
        return;
    }
    // The curve is described by its size and range; the bars are described word by word.
    if (m_kind == Kind::RankFrequency) {
        setAccessibleDescription(QStringLiteral("Frequency by rank of %1 words, from %2 to %3")
                                     .arg(m_frequencies.size())
                                     .arg(m_frequencies.front())
                                     .arg(m_frequencies.back()));
        return;
    }
    QStringList parts;
    for (const Bar& bar : m_bars)
        parts << QStringLiteral("%1 %2").arg(bar.word).arg(bar.frequency);
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

QSize WordChart::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 60, metrics.height() * 20};
}

QSize WordChart::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 20, metrics.height() * 2};
}

void WordChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter, rect());
    // The focus frame is drawn outside draw, so exported images do not show it.
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::Highlight));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void WordChart::draw(QPainter& painter, const QRect& area) const
{
    painter.save();
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);
    // The background is filled here, so an exported image gets it as well.
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const int line = QFontMetrics(font()).height();
    // Margins are a line wide on the left and right, and half a line at the top and bottom.
    const QRect inner = area.adjusted(line, line / 2, -line, -line / 2);
    if (m_frequencies.empty())
        painter.drawText(inner, Qt::AlignCenter, QStringLiteral("No words to chart"));
    else if (m_kind == Kind::TopWords)
        drawBars(painter, inner);
    else
        drawCurve(painter, inner);
    painter.restore();
}

void WordChart::drawBars(QPainter& painter, const QRect& area) const
{
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    // Below the bars: the frequency axis with its numbers and its name.
    const int axisHeight = 2 * line + line / 2;
    const QRect plot(area.left(), area.top(), area.width(), area.height() - axisHeight);
    // As many bars as the height holds, each at least a line of text high.
    const int shown = std::clamp(plot.height() / std::max(1, line), 1, int(m_bars.size()));
    int labelWidth = 0;
    for (int i = 0; i < shown; ++i)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(m_bars[size_t(i)].word));
    // Word labels take at most a third of the width.
    labelWidth = std::min(labelWidth, area.width() / 3) + line / 2;
    const qint64 maximum = std::max<qint64>(1, m_bars.front().frequency);
    const qint64 step = tickStep(maximum, 5);
    // Rounded up to a whole step: maximum 730 with step 200 gives an axis to 800.
    const qint64 axisMaximum = (maximum + step - 1) / step * step;
    // Room on the right for the largest number beside its bar.
    const int numberWidth = metrics.horizontalAdvance(numberText(maximum)) + line / 2;
    const int barsLeft = plot.left() + labelWidth;
    const int barsWidth = std::max(1, plot.right() - barsLeft - numberWidth);
    const double pitch = double(plot.height()) / shown;
    // A linear scale: 0 maps to barsLeft and axisMaximum to the right end of the bar area.
    const auto xOf = [&](qint64 f) { return barsLeft + double(barsWidth) * f / axisMaximum; };

    const QColor text = palette().color(QPalette::Text);
    const QColor bar = palette().color(QPalette::Highlight);
    for (int i = 0; i < shown; ++i) {
        const Bar& b = m_bars[size_t(i)];
        const double top = plot.top() + i * pitch;
        const QRectF row(plot.left(), top, labelWidth - line / 4, pitch);
        painter.setPen(text);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(b.word, Qt::ElideRight, int(row.width())));
        // Each bar fills the middle 70% of its row's height, and its number is written just after
        // its end.
        const QRectF rect(barsLeft, top + pitch * 0.15, xOf(b.frequency) - barsLeft, pitch * 0.7);
        painter.fillRect(rect, bar);
        painter.drawText(QRectF(rect.right() + line / 4, top, numberWidth, pitch),
                         Qt::AlignLeft | Qt::AlignVCenter, numberText(b.frequency));
    }
    // The frequency axis.
    QColor grid = text;
    grid.setAlpha(60);
    const int axisY = plot.bottom() + 1;
    painter.setPen(text);
    painter.drawLine(barsLeft, axisY, int(xOf(axisMaximum)), axisY);
    // Ticks run from 0 to axisMaximum in steps; each label is centred on its tick in a box twice
    // its width.
    for (qint64 tick = 0; tick <= axisMaximum; tick += step) {
        const int x = int(std::lround(xOf(tick)));
        painter.setPen(grid);
        painter.drawLine(x, plot.top(), x, axisY);
        painter.setPen(text);
        painter.drawLine(x, axisY, x, axisY + line / 4);
        const QString label = numberText(tick);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRect(x - w, axisY + line / 4, 2 * w, line), Qt::AlignCenter, label);
    }
    painter.drawText(QRect(barsLeft, axisY + line + line / 4, barsWidth, line), Qt::AlignCenter,
                     QStringLiteral("Frequency"));
}

void WordChart::drawCurve(QPainter& painter, const QRect& area) const
{
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    const int ranks = int(m_frequencies.size());
    const qint64 maximum = std::max<qint64>(1, m_frequencies.front());
    // Whole powers of ten on both axes.
    const int rankDecades = std::max(1, int(std::ceil(std::log10(double(ranks)))));
    const int frequencyDecades = std::max(1, int(std::ceil(std::log10(double(maximum)))));
    const int labelWidth = metrics.horizontalAdvance(powerOfTenText(frequencyDecades)) + line / 2;
    const QRect plot(area.left() + labelWidth + line, area.top() + line / 2,
                     std::max(1, area.width() - labelWidth - line - line),
                     std::max(1, area.height() - 3 * line));
    const auto xOf = [&](double rank) {
        // Rank 1 maps to the left edge and 10^rankDecades to the right.
        return plot.left() + plot.width() * std::log10(rank) / rankDecades;
    };
    const auto yOf = [&](double frequency) {
        // Frequencies below 1 are drawn on the bottom line rather than below it.
        return plot.bottom() -
               plot.height() * std::log10(std::max(1.0, frequency)) / frequencyDecades;
    };

    const QColor text = palette().color(QPalette::Text);
    QColor grid = text;
    grid.setAlpha(60);
    for (int d = 0; d <= rankDecades; ++d) {
        const int x = int(std::lround(xOf(std::pow(10.0, d))));
        painter.setPen(grid);
        painter.drawLine(x, plot.top(), x, plot.bottom());
        painter.setPen(text);
        const QString label = powerOfTenText(d);
        const int w = metrics.horizontalAdvance(label);
        painter.drawText(QRect(x - w, plot.bottom() + line / 4, 2 * w, line), Qt::AlignCenter,
                         label);
    }
    for (int d = 0; d <= frequencyDecades; ++d) {
        const int y = int(std::lround(yOf(std::pow(10.0, d))));
        painter.setPen(grid);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(text);
        painter.drawText(QRect(area.left(), y - line / 2, labelWidth + line / 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, powerOfTenText(d));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawText(QRect(plot.left(), plot.bottom() + line + line / 4, plot.width(), line),
                     Qt::AlignCenter, QStringLiteral("Rank"));
    painter.save();
    // The frequency axis name is written turned a quarter turn, centred beside the plot.
    painter.translate(area.left() + line / 2, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-plot.height() / 2, -line / 2, plot.height(), line), Qt::AlignCenter,
                     QStringLiteral("Frequency"));
    painter.restore();

    // One point for each pixel column the ranks reach: a million words draw as fast as a hundred.
    QPolygonF curve;
    int lastRank = 0;
    // Example: a 400 px plot over 3 decades advances 3/400 of a decade per pixel; a pixel whose
    // rounded rank was already drawn is skipped, so there are at most width + 1 points, and the
    // loop stops at the last rank.
    for (int px = 0; px <= plot.width(); ++px) {
        const double logRank = double(px) / plot.width() * rankDecades;
        const int rank = std::min(ranks, int(std::lround(std::pow(10.0, logRank))));
        if (rank <= lastRank)
            continue;
        lastRank = rank;
        curve << QPointF(xOf(rank), yOf(double(m_frequencies[size_t(rank - 1)])));
        if (rank == ranks)
            break;
    }
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidthF(std::max(1.5, line / 8.0));
    painter.setPen(pen);
    // A single rank would make a polyline with nothing to show, so it is drawn as a dot.
    if (curve.size() == 1)
        painter.drawEllipse(curve.first(), pen.widthF() * 2, pen.widthF() * 2);
    else
        painter.drawPolyline(curve);
}

QString WordChart::exportTo(const QString& path, const QSize& size) const
{
    // A "svg" suffix, in any case, selects SVG; any other suffix writes PNG.
    const bool svg =
        QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    FileReplacement replacement(path);
    QSaveFile& file = replacement.file();
    if (!replacement.open())
        return file.errorString();
    const QRect area(QPoint(0, 0), size);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(size);
        generator.setViewBox(area);
        generator.setTitle(accessibleName());
        generator.setDescription(accessibleDescription());
        // The painter is destroyed at the end of the block, which finishes the SVG before commit.
        QPainter painter(&generator);
        draw(painter, area);
    } else {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        draw(painter, area);
        // The painter is ended first, so the image is complete before it is saved.
        painter.end();
        if (!image.save(&file, "PNG"))
            return file.errorString().isEmpty() ? QStringLiteral("The image could not be written.")
                                                : file.errorString();
    }
    // Only a successful commit replaces the target file; otherwise the save file's error text is
    // returned.
    if (!replacement.commit())
        return file.errorString();
    return {};
}
