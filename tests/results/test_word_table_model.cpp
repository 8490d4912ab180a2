// The results table's model: its rows against the list in every layout, sorting by each column,
// the filter (text, case, regular expression, an invalid one) and the rows it exports.

#include "listing_fixture.h"
#include "qstring_printer.h"
#include "results/word_list_export.h"
#include "results/word_table_model.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString Cell(const WordTableModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

QStringList Column(const WordTableModel& model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << Cell(model, row, column);
    return cells;
}

// The words of a table with ties, a word left out of the list and capitals.
std::vector<HandWord> Words()
{
    return {{"the", 9}, {"cat", 3},           {"ant", 3}, {"Bee", 2},
            {"dog", 2}, {"hidden", 5, false}, {"emu", 1}, {"antelope", 1}};
}

// The table of words with the number of input files that hold each (a count of several files).
WordTable WithFiles(const WordTable& table, const QHash<QString, qint32>& files)
{
    std::vector<WordEntry> entries(size_t(table.wordCount()) + 1);
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        entries[size_t(i)] = {table.word(i).toString(),
                              table.frequency(i),
                              table.frequencyRank(i),
                              table.nextByFrequency(i),
                              files.value(table.word(i).toString()),
                              table.included(i)};
    return WordTable::fromEntries(std::move(entries), table.totals());
}

} // namespace

// In each of the ten layouts and both orders, line k of the list shows what row k of the table
// holds: the same word, rank and frequency, in the same order.
TEST(WordTableModel, RowsAreTheListsLinesInEveryLayout)
{
    // The fields each layout shows, in its order (9: the words as one comma-separated run).
    using C = WordTableModel::Column;
    const std::vector<std::vector<C>> layouts = {{C::Rank, C::Frequency, C::Word},
                                                 {C::Rank, C::Word, C::Frequency},
                                                 {C::Rank, C::Frequency},
                                                 {C::Rank, C::Word},
                                                 {C::Frequency, C::Rank},
                                                 {C::Frequency, C::Word},
                                                 {C::Word, C::Rank},
                                                 {C::Word, C::Frequency},
                                                 {C::Word}};
    for (const WordOrder order : {WordOrder::ByFrequency, WordOrder::Alphabetical}) {
        ListingFixture f(Words());
        f.settings.WordOrder = order;
        WordTableModel model;
        model.setCount(&f.count, order);
        ASSERT_EQ(model.rowCount(), 7);
        for (int format = 0; format <= 9; ++format) {
            SCOPED_TRACE(testing::Message() << "order " << int(order) << " layout " << format);
            f.settings.DisplayFormat = format;
            const QString text = ListingText(f.settings, f.count, f.prompter);
            if (format == 9) {
                EXPECT_EQ(text, Column(model, C::Word).join(", ") + "\r\n");
                continue;
            }
            QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
            lines.removeFirst(); // the header
            ASSERT_EQ(lines.size(), model.rowCount());
            for (int row = 0; row < model.rowCount(); ++row) {
                QStringList expected;
                for (const C column : layouts[size_t(format)])
                    expected << Cell(model, row, column);
                EXPECT_EQ(lines[row].split(' ', Qt::SkipEmptyParts), expected);
            }
        }
    }
}

// Each column sorts both ways; equal values keep the list's order by frequency (most frequent
// first, equal counts alphabetically), and the word column is the list's alphabetical order.
TEST(WordTableModel, SortingByEachColumn)
{
    ListingFixture f(Words());
    f.count.table = WithFiles(
        f.count.table,
        {{"the", 2}, {"cat", 1}, {"ant", 3}, {"Bee", 3}, {"dog", 1}, {"emu", 2}, {"antelope", 1}});
    f.count.inputCount = 3;
    WordTableModel model;
    model.setCount(&f.count, WordOrder::ByFrequency);
    ASSERT_EQ(model.columnCount(), 6);
    using C = WordTableModel::Column;
    const QStringList byFrequency{"the", "ant", "cat", "Bee", "dog", "antelope", "emu"};
    const QStringList leastFrequent{"antelope", "emu", "Bee", "dog", "ant", "cat", "the"};
    // The list's alphabetical order is the table's (here binary: capitals first).
    const QStringList alphabetical{"Bee", "ant", "antelope", "cat", "dog", "emu", "the"};
    QStringList reversedFrequency = byFrequency, reversedAlphabetical = alphabetical;
    std::reverse(reversedFrequency.begin(), reversedFrequency.end());
    std::reverse(reversedAlphabetical.begin(), reversedAlphabetical.end());
    struct Case {
        int column;
        Qt::SortOrder order;
        QStringList words;
    } cases[] = {
        {C::Rank, Qt::AscendingOrder, byFrequency},
        {C::Rank, Qt::DescendingOrder, reversedFrequency},
        {C::Word, Qt::AscendingOrder, alphabetical},
        {C::Word, Qt::DescendingOrder, reversedAlphabetical},
        {C::Frequency, Qt::DescendingOrder, byFrequency},
        {C::Frequency, Qt::AscendingOrder, leastFrequent},
        {C::Percent, Qt::DescendingOrder, byFrequency},
        {C::Percent, Qt::AscendingOrder, leastFrequent},
        {C::PerMillion, Qt::DescendingOrder, byFrequency},
        {C::PerMillion, Qt::AscendingOrder, leastFrequent},
        {C::Files, Qt::AscendingOrder, {"cat", "dog", "antelope", "the", "emu", "ant", "Bee"}},
        {C::Files, Qt::DescendingOrder, {"ant", "Bee", "the", "emu", "cat", "dog", "antelope"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " order " << int(c.order));
        model.sort(c.column, c.order);
        EXPECT_EQ(Column(model, C::Word), c.words);
    }
    // Back to the list's order; a new count keeps the column sorted by.
    model.sortAsList();
    EXPECT_EQ(Column(model, C::Word), byFrequency);
    model.sort(C::Word, Qt::DescendingOrder);
    model.setCount(&f.count, WordOrder::ByFrequency);
    EXPECT_EQ(Column(model, C::Word), reversedAlphabetical);
    // The shares are those of the listed words' occurrences (21), as the exported list has them.
    model.sort(C::Rank, Qt::AscendingOrder);
    EXPECT_EQ(Column(model, C::Percent).first(), "42.86");
    EXPECT_EQ(Column(model, C::PerMillion).first(), "428571.43");
    EXPECT_EQ(Column(model, C::Files), (QStringList{"2", "3", "1", "3", "1", "1", "2"}));
    // Sorted by files, then a count of one input: the list's order, as there is no such column.
    model.sort(C::Files, Qt::DescendingOrder);
    f.count.inputCount = 1;
    model.setCount(&f.count, WordOrder::Alphabetical);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.sortColumn(), WordTableModel::kListOrder);
    EXPECT_EQ(Column(model, C::Word), alphabetical);
}

// The filter keeps the rows whose word holds the text (case as the settings say) or matches the
// pattern anywhere, in the order shown; an invalid pattern shows every row and says why.
TEST(WordTableModel, FilterByTextOrPattern)
{
    ListingFixture f(Words());
    WordTableModel model;
    struct Case {
        const char* text;
        bool pattern;
        Qt::CaseSensitivity caseSensitivity;
        QStringList words;
    } cases[] = {
        {"", false, Qt::CaseSensitive, {"the", "ant", "cat", "Bee", "dog", "antelope", "emu"}},
        {"ant", false, Qt::CaseSensitive, {"ant", "antelope"}},
        {"e", false, Qt::CaseSensitive, {"the", "Bee", "antelope", "emu"}},
        {"b", false, Qt::CaseSensitive, {}},
        {"b", false, Qt::CaseInsensitive, {"Bee"}},
        {"hidden", false, Qt::CaseSensitive, {}}, // not listed, so not in the table
        {"^a.*e$", true, Qt::CaseSensitive, {"antelope"}},
        {"^[a-c]", true, Qt::CaseSensitive, {"ant", "cat", "antelope"}},
        {"^[a-c]", true, Qt::CaseInsensitive, {"ant", "cat", "Bee", "antelope"}},
        {"t", true, Qt::CaseSensitive, {"the", "ant", "cat", "antelope"}},
        {"(ant", true, Qt::CaseSensitive, {"the", "ant", "cat", "Bee", "dog", "antelope", "emu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.pattern ? " as a pattern" : ""));
        model.setCount(&f.count, WordOrder::ByFrequency, c.caseSensitivity);
        const bool valid = model.setFilter(QString::fromUtf8(c.text), c.pattern);
        EXPECT_EQ(valid, !c.pattern || QRegularExpression(QString::fromUtf8(c.text)).isValid());
        EXPECT_EQ(model.filterError().isEmpty(), valid);
        EXPECT_EQ(Column(model, WordTableModel::Word), c.words);
        EXPECT_EQ(model.shownCount(), c.words.size());
        EXPECT_EQ(model.listedCount(), 7);
    }
    // The filter holds through a sort and a new count; the text alone is not a pattern.
    model.setCount(&f.count, WordOrder::ByFrequency);
    model.setFilter("an.", false);
    EXPECT_TRUE(Column(model, WordTableModel::Word).isEmpty());
    model.setFilter("an", false);
    model.sort(WordTableModel::Word, Qt::DescendingOrder);
    EXPECT_EQ(Column(model, WordTableModel::Word), (QStringList{"antelope", "ant"}));
    model.setCount(&f.count, WordOrder::ByFrequency);
    EXPECT_EQ(Column(model, WordTableModel::Word), (QStringList{"antelope", "ant"}));
    model.setCount(nullptr, WordOrder::ByFrequency);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.listedCount(), 0);
}

// The rows shown are written by the list's own writer, in the order shown, with the files
// column for a count of several inputs.
TEST(WordTableModel, ExportsTheRowsShown)
{
    ListingFixture f({{"the", 5}, {"cat", 2}, {"ant", 1}, {"bat", 2}});
    WordTableModel model;
    model.setCount(&f.count, WordOrder::ByFrequency);
    model.setFilter("at", false);
    model.sort(WordTableModel::Word, Qt::AscendingOrder);
    QString text;
    const auto write = [&text](const QString& piece) { text += piece; };
    WriteExportedList(f.count.table, model.exportOptions(ExportFormat::Csv, model.shownEntries()),
                      write);
    EXPECT_EQ(text, "rank,word,frequency,percent,per_million\n"
                    "2,bat,2,20.00,200000.00\n"
                    "3,cat,2,20.00,200000.00\n");
    text.clear();
    f.count.inputCount = 2;
    f.count.table = WithFiles(f.count.table, {{"bat", 1}, {"cat", 2}});
    model.setCount(&f.count, WordOrder::ByFrequency);
    const std::vector<qint32> none;
    WriteExportedList(f.count.table, model.exportOptions(ExportFormat::Tsv, none), write);
    EXPECT_EQ(text, "rank\tword\tfrequency\tpercent\tper_million\tfiles\n");
    text.clear();
    WriteExportedList(f.count.table, model.exportOptions(ExportFormat::Tsv, model.shownEntries()),
                      write);
    EXPECT_EQ(text, "rank\tword\tfrequency\tpercent\tper_million\tfiles\n"
                    "2\tbat\t2\t20.00\t200000.00\t1\n"
                    "3\tcat\t2\t20.00\t200000.00\t2\n");
}
