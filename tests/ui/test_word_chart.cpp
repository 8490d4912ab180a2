// The chart of a word list: it ranks the rows of any model by frequency, follows a filter over
// them, and is exported as a PNG image and an SVG drawing.
#include "ui/word_chart.h"
#include "ui/word_chart_pane.h"

#include "scripted_prompter.h"
#include "widget_test_app.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Row {
    const char* word;
    int frequency;
};

// A list in no particular order, with a tie (the, and) kept in the model's order.
const Row kRows[] = {{"cat", 3}, {"the", 10}, {"and", 10}, {"mat", 1}, {"sat", 2}, {"on", 4}};

std::unique_ptr<QStandardItemModel> makeModel(const std::vector<Row>& rows)
{
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    for (const Row& r : rows) {
        auto* frequency = new QStandardItem;
        frequency->setData(r.frequency, Qt::DisplayRole);
        model->appendRow({new QStandardItem(QString::fromUtf8(r.word)), frequency});
    }
    return model;
}

std::unique_ptr<QStandardItemModel> sampleModel()
{
    return makeModel(std::vector<Row>(std::begin(kRows), std::end(kRows)));
}

// Lets the chart read the model once its changes have settled.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The SVG's elements by name, and whether it parsed as XML.
struct SvgSummary {
    bool wellFormed = false;
    int rects = 0;
    int paths = 0;
    QStringList texts;
};

SvgSummary readSvg(const QString& path)
{
    QFile file(path);
    SvgSummary summary;
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("rect"))
            ++summary.rects;
        else if (xml.name() == QLatin1String("path") || xml.name() == QLatin1String("polyline"))
            ++summary.paths;
        else if (xml.name() == QLatin1String("text"))
            summary.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    summary.wellFormed = !xml.hasError();
    return summary;
}

class WordChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureWidgetTestApp();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(WordChartTest, BarsAreTheMostFrequentRowsTiesInTheModelsOrder)
{
    const auto model = sampleModel();
    WordChart chart;
    chart.setTopCount(4);
    chart.setModel(model.get(), 0, 1);
    EXPECT_EQ(chart.rowCount(), 6);
    EXPECT_EQ(chart.topWords(), QStringList({"the", "and", "on", "cat"}));
    // More bars than rows: every row.
    chart.setTopCount(50);
    EXPECT_EQ(chart.topWords().size(), 6);
    // A screen reader hears the bars.
    EXPECT_TRUE(chart.accessibleDescription().startsWith(QStringLiteral("the 10, and 10, on 4")))
        << chart.accessibleDescription().toStdString();
    EXPECT_FALSE(chart.accessibleName().isEmpty());
    EXPECT_NE(chart.focusPolicy(), Qt::NoFocus);
}

// Over a filtered and sorted view, as the results table shows the list: the chart shows what the
// view holds, whatever its order, and follows each change of the filter and the data.
TEST_F(WordChartTest, FollowsTheFilterOfAView)
{
    const auto model = sampleModel();
    QSortFilterProxyModel view;
    view.setSourceModel(model.get());
    view.sort(0); // alphabetical: the chart still ranks by frequency
    WordChart chart;
    chart.setTopCount(3);
    chart.setModel(&view, 0, 1);
    EXPECT_EQ(chart.topWords(), QStringList({"and", "the", "on"}));

    view.setFilterFixedString(QStringLiteral("at"));
    settle();
    EXPECT_EQ(chart.topWords(), QStringList({"cat", "sat", "mat"}));
    EXPECT_EQ(chart.rowCount(), 3);

    model->item(4, 1)->setData(7, Qt::DisplayRole); // sat: 2 -> 7
    settle();
    EXPECT_EQ(chart.topWords(), QStringList({"sat", "cat", "mat"}));

    view.setFilterFixedString(QStringLiteral("nothing"));
    settle();
    EXPECT_TRUE(chart.topWords().isEmpty());
    EXPECT_EQ(chart.accessibleDescription(), QStringLiteral("No words"));
}

TEST_F(WordChartTest, ExportsAValidPngOfTheSizeAskedForBothKinds)
{
    const auto model = sampleModel();
    WordChart chart;
    chart.setModel(model.get(), 0, 1);
    const QColor bar = chart.palette().color(QPalette::Highlight);
    for (const auto kind : {WordChart::Kind::TopWords, WordChart::Kind::RankFrequency}) {
        SCOPED_TRACE(int(kind));
        chart.setKind(kind);
        const QString path = dir.filePath(QStringLiteral("chart%1.png").arg(int(kind)));
        ASSERT_EQ(chart.exportTo(path, QSize(800, 500)), QString());
        QImage image;
        ASSERT_TRUE(image.load(path, "PNG"));
        EXPECT_EQ(image.size(), QSize(800, 500));
        // The bars or the curve are drawn in the chart's colour.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixelColor(x, y) == bar;
        EXPECT_GT(drawn, kind == WordChart::Kind::TopWords ? 5000 : 200);
    }
}

TEST_F(WordChartTest, ExportsAnSvgThatParsesAndHoldsTheBarsAndWords)
{
    const auto model = sampleModel();
    WordChart chart;
    chart.setModel(model.get(), 0, 1);
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_EQ(chart.exportTo(path, QSize(900, 600)), QString());
    const SvgSummary bars = readSvg(path);
    EXPECT_TRUE(bars.wellFormed);
    // A rectangle for each of the six bars, besides the background.
    EXPECT_GE(bars.rects, 6);
    for (const char* word : {"the", "and", "on", "cat", "sat", "mat", "Frequency"})
        EXPECT_TRUE(bars.texts.contains(QString::fromUtf8(word))) << word;

    chart.setKind(WordChart::Kind::RankFrequency);
    ASSERT_EQ(chart.exportTo(path, QSize(900, 600)), QString());
    const SvgSummary curve = readSvg(path);
    EXPECT_TRUE(curve.wellFormed);
    EXPECT_GE(curve.paths, 1);
    EXPECT_TRUE(curve.texts.contains(QStringLiteral("Rank")));
}

// An empty list and a long one draw without fault; a file that cannot be written is reported
// and leaves nothing behind.
TEST_F(WordChartTest, EmptyAndLongListsAndAFailedExport)
{
    WordChart chart;
    ASSERT_EQ(chart.exportTo(dir.filePath("empty.png"), QSize(300, 200)), QString());
    EXPECT_TRUE(QImage(dir.filePath("empty.png")).size() == QSize(300, 200));

    std::vector<Row> rows;
    std::vector<QByteArray> words;
    for (int i = 0; i < 20000; ++i)
        words.push_back("w" + QByteArray::number(i));
    for (int i = 0; i < 20000; ++i)
        rows.push_back({words[size_t(i)].constData(), 20000 / (i + 1)});
    const auto model = makeModel(rows);
    chart.setModel(model.get(), 0, 1);
    chart.setKind(WordChart::Kind::RankFrequency);
    ASSERT_EQ(chart.exportTo(dir.filePath("long.svg"), QSize(640, 400)), QString());
    EXPECT_TRUE(readSvg(dir.filePath("long.svg")).wellFormed);
    chart.setKind(WordChart::Kind::TopWords);
    ASSERT_EQ(chart.exportTo(dir.filePath("long.png"), QSize(200, 120)), QString());

    const QString missing = dir.filePath("no/such/folder/chart.png");
    EXPECT_NE(chart.exportTo(missing, QSize(300, 200)), QString());
    EXPECT_FALSE(QFile::exists(missing));
}

// The pane's Export asks for a name; a name without .png or .svg is written as PNG, and a
// cancelled dialog writes nothing.
TEST_F(WordChartTest, PaneExportsUnderTheChosenName)
{
    const auto model = sampleModel();
    ScriptedPrompter prompter;
    WordChartPane pane(prompter);
    pane.chart().setModel(model.get(), 0, 1);
    prompter.files = {dir.filePath("a.svg"), dir.filePath("b"), std::nullopt};
    pane.exportChart();
    pane.exportChart();
    pane.exportChart();
    ASSERT_EQ(prompter.fileRequests.size(), 3);
    EXPECT_EQ(prompter.fileRequests[0].kind, FileRequest::Save);
    EXPECT_TRUE(readSvg(dir.filePath("a.svg")).wellFormed);
    EXPECT_EQ(QImage(dir.filePath("b.png")).size(), pane.exportSize());
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
