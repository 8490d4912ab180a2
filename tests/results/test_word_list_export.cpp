// The machine-readable lists: fields, quoting, order, --top, the shares and an empty list.

#include "listing_fixture.h"
#include "qstring_printer.h"
#include "results/word_list_export.h"
#include "support/run_error.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Joins the pieces the writer hands to the callback, in the order given, into one string; a long
// list arrives in several pieces.
QString Exported(const WordTable& table, const ExportOptions& options)
{
    QString text;
    WriteExportedList(table, options, [&text](const QString& piece) { text += piece; });
    return text;
}

// A top of 0 lists every word; the last member, the files callback, stays empty, so no files
// column is written.
ExportOptions Options(ExportFormat format, WordOrder order = WordOrder::ByFrequency, int top = 0)
{
    return ExportOptions{format, order, top, {}};
}

} // namespace

TEST(WordListExport, FieldsAndLineEndsOfEachFormat)
{
    // Eight listed occurrences: "the" has 5/8 = 62.50 percent and 625000 per million; TSV and CSV
    // print two decimals, while JSON prints plain numbers with its keys in alphabetical order, one
    // object per line.
    const WordTable table = HandTable({{"the", 5}, {"cat", 2}, {"ant", 1}});
    EXPECT_EQ(Exported(table, Options(ExportFormat::Tsv)),
              "rank\tword\tfrequency\tpercent\tper_million\n"
              "1\tthe\t5\t62.50\t625000.00\n"
              "2\tcat\t2\t25.00\t250000.00\n"
              "3\tant\t1\t12.50\t125000.00\n");
    EXPECT_EQ(Exported(table, Options(ExportFormat::Csv)),
              "rank,word,frequency,percent,per_million\n"
              "1,the,5,62.50,625000.00\n"
              "2,cat,2,25.00,250000.00\n"
              "3,ant,1,12.50,125000.00\n");
    EXPECT_EQ(
        Exported(table, Options(ExportFormat::Json)),
        "[\n"
        "{\"frequency\":5,\"per_million\":625000,\"percent\":62.5,\"rank\":1,\"word\":\"the\"},\n"
        "{\"frequency\":2,\"per_million\":250000,\"percent\":25,\"rank\":2,\"word\":\"cat\"},\n"
        "{\"frequency\":1,\"per_million\":125000,\"percent\":12.5,\"rank\":3,\"word\":\"ant\"}\n"
        "]\n");
}

TEST(WordListExport, FieldsAreQuotedOnlyWhereTheyMustBe)
{
    // The scanner never makes such words; the table is made by hand to show the quoting.
    struct Case {
        // TSV quotes a field holding a quote, tab, newline or carriage return; CSV quotes one
        // holding a quote, comma, newline or carriage return; inside quotes each quote is doubled.
        const char* word;
        const char* tsv;
        const char* csv;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"say\"hi\"", "\"say\"\"hi\"\"\"", "\"say\"\"hi\"\"\""},
        {"a,b", "a,b", "\"a,b\""},
        {"tab\there", "\"tab\there\"", "tab\there"},
        {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
        {"cr\rend", "\"cr\rend\"", "\"cr\rend\""},
        {"don't", "don't", "don't"},
        {"\"", "\"\"\"\"", "\"\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const WordTable table = HandTable({{QString::fromUtf8(c.word), 1}});
        // Taking the sections from field 1 onward keeps all text after the header, embedded
        // newlines included, so a quoted word spanning lines stays one record; chopped drops the
        // final newline.
        EXPECT_EQ(Exported(table, Options(ExportFormat::Tsv)).section(u'\n', 1).chopped(1),
                  QStringLiteral("1\t%1\t1\t100.00\t1000000.00").arg(QString::fromUtf8(c.tsv)));
        EXPECT_EQ(Exported(table, Options(ExportFormat::Csv)).section(u'\n', 1).chopped(1),
                  QStringLiteral("1,%1,1,100.00,1000000.00").arg(QString::fromUtf8(c.csv)));
        // JSON gives the word back as it is.
        const QJsonDocument json =
            QJsonDocument::fromJson(Exported(table, Options(ExportFormat::Json)).toUtf8());
        // Stops this case if the JSON did not parse, since the lookup below needs an array.
        ASSERT_TRUE(json.isArray());
        EXPECT_EQ(json.array().at(0).toObject().value("word").toString(),
                  QString::fromUtf8(c.word));
    }
}

TEST(WordListExport, OrderAndTopCutTiesWhereTheyFall)
{
    // Three words tie at 3, so ByFrequency lists them alphabetically as ranks 2 to 4: ant, bee,
    // cat.
    const WordTable table = HandTable({{"the", 7}, {"cat", 3}, {"ant", 3}, {"bee", 3}, {"ox", 1}});
    // The column of words of a TSV list.
    auto words = [&table](WordOrder order, int top) {
        QStringList out;
        // Blank lines are skipped and the header dropped; each row keeps its rank and word,
        // tab-separated, and the rows are joined with spaces.
        const QStringList lines = Exported(table, Options(ExportFormat::Tsv, order, top))
                                      .split(u'\n', Qt::SkipEmptyParts)
                                      .mid(1);
        for (const QString& line : lines)
            out << line.section(u'\t', 0, 1);
        return out.join(u' ');
    };
    // The cut takes the first top rows of the chosen order, even inside a tie: a top of 2 keeps
    // ant and drops bee and cat with the same count. Alphabetically it keeps ant and bee, whose
    // ranks stay those of the frequency order. A top past the word count lists all.
    struct Case {
        WordOrder order;
        int top;
        const char* words;
    } cases[] = {
        {WordOrder::ByFrequency, 0, "1\tthe 2\tant 3\tbee 4\tcat 5\tox"},
        {WordOrder::ByFrequency, 2, "1\tthe 2\tant"},
        {WordOrder::ByFrequency, 3, "1\tthe 2\tant 3\tbee"},
        {WordOrder::ByFrequency, 5, "1\tthe 2\tant 3\tbee 4\tcat 5\tox"},
        {WordOrder::ByFrequency, 99, "1\tthe 2\tant 3\tbee 4\tcat 5\tox"},
        {WordOrder::Alphabetical, 0, "2\tant 3\tbee 4\tcat 5\tox 1\tthe"},
        {WordOrder::Alphabetical, 2, "2\tant 3\tbee"},
        {WordOrder::Alphabetical, 1, "2\tant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(words(c.order, c.top), c.words);
    }
    // JSON follows the same order and cut.
    const QJsonArray json =
        QJsonDocument::fromJson(
            Exported(table, Options(ExportFormat::Json, WordOrder::Alphabetical, 2)).toUtf8())
            .array();
    // JSON is cut the same way: two alphabetical entries, ant then bee.
    ASSERT_EQ(json.size(), 2);
    EXPECT_EQ(json.at(1).toObject().value("word").toString(), "bee");
}

TEST(WordListExport, SharesAreOfAllListedWordsRoundedHalfUpWithAPoint)
{
    // Another default locale changes no number: the lists are for programs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Each case gives the TSV line for "one" and its rounded shares, which JSON must carry as
    // numbers too: 1 of 3 is 33.33 percent and 333333.33 per million, and 1 of 7 rounds 14.2857 up
    // to 14.29.
    struct Case {
        std::vector<HandWord> words;
        int top;
        const char* line; // the line of the word "one"
        double percent, perMillion;
    } cases[] = {
        // 0.125 % rounds up to 0.13.
        {{{"one", 1}, {"rest", 799}}, 0, "2\tone\t1\t0.13\t1250.00", 0.13, 1250},
        {{{"one", 1}, {"two", 2}}, 0, "2\tone\t1\t33.33\t333333.33", 33.33, 333333.33},
        {{{"one", 2}, {"two", 1}}, 0, "1\tone\t2\t66.67\t666666.67", 66.67, 666666.67},
        {{{"one", 1}, {"rest", 6}}, 0, "2\tone\t1\t14.29\t142857.14", 14.29, 142857.14},
        // --top lists fewer words; the shares stay those of the whole list.
        {{{"one", 3}, {"two", 1}}, 1, "1\tone\t3\t75.00\t750000.00", 75, 750000},
        // A word left out by the rules counts in no share.
        {{{"one", 1}, {"gone", 9, false}}, 0, "1\tone\t1\t100.00\t1000000.00", 100, 1000000},
        // 1 in 2,000,000,001: 0.0005 per million.
        {{{"big", 2000000000}, {"one", 1}}, 0, "2\tone\t1\t0.00\t0.00", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const WordTable table = HandTable(c.words);
        const QStringList lines =
            Exported(table, Options(ExportFormat::Tsv, WordOrder::ByFrequency, c.top)).split(u'\n');
        // On failure the whole list is printed, its lines joined by bars.
        EXPECT_TRUE(lines.contains(QLatin1String(c.line))) << lines.join(u'|').toStdString();
        const QJsonArray json =
            QJsonDocument::fromJson(
                Exported(table, Options(ExportFormat::Json, WordOrder::ByFrequency, c.top))
                    .toUtf8())
                .array();
        // Picks the JSON object for "one" wherever the order puts it.
        QJsonObject one;
        for (const QJsonValue& v : json)
            if (v.toObject().value("word").toString() == "one")
                one = v.toObject();
        EXPECT_DOUBLE_EQ(one.value("percent").toDouble(), c.percent);
        EXPECT_DOUBLE_EQ(one.value("per_million").toDouble(), c.perMillion);
    }
    // Restores the C locale for later tests; the loop holds only EXPECT checks, so this line is
    // always reached.
    QLocale::setDefault(QLocale::c());
}

TEST(WordListExport, AnEmptyListIsTheHeaderAlone)
{
    // An empty table and one whose only word is left out both give the header alone, and JSON an
    // empty array.
    for (const bool leftOut : {false, true}) {
        const WordTable table =
            leftOut ? HandTable({{"gone", 3, false}}) : HandTable(std::vector<HandWord>{});
        EXPECT_EQ(Exported(table, Options(ExportFormat::Tsv)),
                  "rank\tword\tfrequency\tpercent\tper_million\n");
        EXPECT_EQ(Exported(table, Options(ExportFormat::Csv)),
                  "rank,word,frequency,percent,per_million\n");
        EXPECT_EQ(Exported(table, Options(ExportFormat::Json)), "[]\n");
    }
}

TEST(WordListExport, TheFilesColumnComesWithSeveralInputs)
{
    const WordTable table = HandTable({{"the", 5}, {"cat", 2}});
    ExportOptions options = Options(ExportFormat::Csv);
    // The callback gets an entry index and returns that word's file count, which becomes a
    // trailing files column; 5 of 7 gives 71.43 percent.
    options.filesHoldingWord = [&table](qint32 entry) {
        return table.word(entry).toString() == "the" ? 3 : 1;
    };
    EXPECT_EQ(Exported(table, options), "rank,word,frequency,percent,per_million,files\n"
                                        "1,the,5,71.43,714285.71,3\n"
                                        "2,cat,2,28.57,285714.29,1\n");
    options.format = ExportFormat::Json;
    const QJsonArray json = QJsonDocument::fromJson(Exported(table, options).toUtf8()).array();
    EXPECT_EQ(json.at(0).toObject().value("files").toInt(), 3);
    EXPECT_EQ(json.at(1).toObject().value("files").toInt(), 1);
}

TEST(WordListExport, ALongListComesInPiecesAndWholeToADevice)
{
    const WordTable table = HandTable(NumberedWords(20000, "w", 5, 3));
    int pieces = 0;
    QString text;
    WriteExportedList(table, Options(ExportFormat::Tsv), [&](const QString& piece) {
        ++pieces;
        text += piece;
    });
    // A list this long must reach the callback in more than one piece.
    EXPECT_GT(pieces, 1);
    // The 20000 rows plus the header give 20001 newlines.
    EXPECT_EQ(text.count(u'\n'), 20001);

    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // Writing to a device must yield the same bytes as the joined pieces, encoded as UTF-8.
    WriteExportedListToDevice(table, Options(ExportFormat::Tsv), buffer);
    EXPECT_EQ(buffer.data(), text.toUtf8());
}

TEST(WordListExport, FormatNames)
{
    // Only the lowercase names are known; other case and numbers give no format.
    EXPECT_EQ(ExportFormatNamed(u"tsv"), ExportFormat::Tsv);
    EXPECT_EQ(ExportFormatNamed(u"csv"), ExportFormat::Csv);
    EXPECT_EQ(ExportFormatNamed(u"json"), ExportFormat::Json);
    EXPECT_EQ(ExportFormatNamed(u"JSON"), std::nullopt);
    EXPECT_EQ(ExportFormatNamed(u"3"), std::nullopt);
}
