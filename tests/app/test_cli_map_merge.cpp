// kvtcount-cli --map and --merge: partial counts made apart and added up list exactly as one run
// over all the inputs, whatever the order and grouping of the parts; parts that cannot be added
// are refused.

#include "cli_process.h"
#include "file_helpers.h"
#include "qstring_printer.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // The -o file of a listing, when the command named one.
    QByteArray file;
};

Result runCli(const QStringList& arguments, const QString& home)
{
    CliBytes r = RunCliBytesIn(home, arguments);
    return {r.exitCode, std::move(r.out), std::move(r.err), {}};
}

void expectSame(const Result& merged, const Result& one, const QString& what)
{
    SCOPED_TRACE(what.toStdString());
    EXPECT_EQ(merged.exitCode, one.exitCode);
    EXPECT_EQ(QString::fromUtf8(merged.err), QString::fromUtf8(one.err));
    EXPECT_EQ(QString::fromUtf8(merged.out), QString::fromUtf8(one.out));
    EXPECT_TRUE(merged.file == one.file);
}

class CliMapMerge : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the part of inputs under the word settings; fails the test when none is written.
    QString map(const QStringList& inputs, const QStringList& wordOptions, const QString& name)
    {
        const QString part = path(name);
        const Result r = runCli(QStringList{QStringLiteral("--map"), QStringLiteral("-o"), part} +
                                    wordOptions + inputs,
                                dir.path());
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 4) << r.err.toStdString();
        return part;
    }

    // Runs a listing command; with "-o" among listingOptions, the file goes to a new path whose
    // bytes are kept in the result.
    Result list(const QStringList& head, QStringList listingOptions, const QStringList& tail)
    {
        QString file;
        const qsizetype at = listingOptions.indexOf(QStringLiteral("-o"));
        if (at >= 0) {
            file = path(QStringLiteral("listing%1.txt").arg(++m_listings));
            listingOptions.insert(at + 1, file);
        }
        Result r = runCli(head + listingOptions + tail, dir.path());
        if (!file.isEmpty())
            r.file = ReadBytes(file);
        return r;
    }

    QTemporaryDir dir;
    int m_listings = 0;
};

// Word settings (given to --map and to the one run) and listing options (given to --merge and
// to the one run), in combinations that reach the counters, the notes, the files column and
// the output file.
struct Variant {
    const char* name;
    QStringList wordOptions;
    QStringList listingOptions;
};

const Variant kVariants[] = {
    {"defaults to standard output", {}, {}},
    {"output file, alphabetical", {}, {"-o", "--order", "alphabetical", "--percent"}},
    {"json with files column", {"--set", "AllowWordsWithNumerals=1"}, {"--format", "json"}},
    {"tsv top 7 to a file",
     {"--set", "CaseSignificant=1"},
     {"--format", "tsv", "--top", "7", "-o"}},
    {"common words, words to ignore, rare and short words left out",
     {"--set", "IgnoreCommonWords=1", "--set", "WordsToIgnore=casa el"},
     {"--set", "IgnoreInfrequentWords=1", "--set", "ThresholdFrequency=3", "--set",
      "IgnoreShortWords=1", "--format", "9", "--commas"}},
    {"quiet, ansi, plurals", {"--encoding", "ansi", "--set", "DropFinalS=1"}, {"-q", "-o"}},
};

// Every order of the three inputs, and for each order the flat merge and both groupings (the
// first two added into one part first, or the last two), equal the one run over that order.
TEST_F(CliMapMerge, EveryOrderAndGroupingOfThreePartsListsAsOneRun)
{
    // A Macintosh file (a note given once per run), a web page, a UTF-8 text with a byte-order
    // mark, and a text above the size at which a run without an output file asks first.
    QByteArray big;
    for (int i = 0; big.size() < 250000; ++i)
        big += "casa word" + QByteArray::number(i % 97) + " el perro\n";
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("big.txt")), big));
    const QStringList inputs{FixturePath("id_ch08_cr.txt"), FixturePath("id_pr01.html"),
                             FixturePath("es_apa_utf8_bom.txt")};
    const QStringList withBig{FixturePath("pt_apa_cp1252.txt"), FixturePath("orchard.php"),
                              path(QStringLiteral("big.txt"))};

    for (const Variant& variant : kVariants) {
        for (const QStringList& set : {inputs, withBig}) {
            std::vector<QString> parts;
            for (qsizetype i = 0; i < set.size(); ++i)
                parts.push_back(map({set[i]}, variant.wordOptions, QStringLiteral("p%1").arg(i)));
            std::vector<int> order{0, 1, 2};
            do {
                const QStringList ordered{set[order[0]], set[order[1]], set[order[2]]};
                const QString what =
                    QStringLiteral("%1: %2").arg(QLatin1String(variant.name), ordered.join(u' '));
                const Result one = list(variant.wordOptions, variant.listingOptions, ordered);
                const QString a = parts[size_t(order[0])];
                const QString b = parts[size_t(order[1])];
                const QString c = parts[size_t(order[2])];
                const QString merge = QStringLiteral("--merge");
                expectSame(list({merge}, variant.listingOptions, {a, b, c}), one, what + " flat");

                const QString ab = path(QStringLiteral("ab"));
                const QString bc = path(QStringLiteral("bc"));
                ASSERT_EQ(runCli({merge, QStringLiteral("--map"), QStringLiteral("-o"), ab, a, b},
                                 dir.path())
                              .exitCode,
                          0);
                ASSERT_EQ(runCli({merge, QStringLiteral("--map"), QStringLiteral("-o"), bc, b, c},
                                 dir.path())
                              .exitCode,
                          0);
                expectSame(list({merge}, variant.listingOptions, {ab, c}), one, what + " (ab)c");
                expectSame(list({merge}, variant.listingOptions, {a, bc}), one, what + " a(bc)");
                // Adding parts is associative: the parts themselves agree byte for byte.
                const QString abc1 = path(QStringLiteral("abc1"));
                const QString abc2 = path(QStringLiteral("abc2"));
                runCli({merge, QStringLiteral("--map"), QStringLiteral("-o"), abc1, ab, c},
                       dir.path());
                runCli({merge, QStringLiteral("--map"), QStringLiteral("-o"), abc2, a, bc},
                       dir.path());
                EXPECT_TRUE(ReadBytes(abc1) == ReadBytes(abc2)) << what.toStdString();
            } while (std::next_permutation(order.begin(), order.end()));
        }
    }
}

// The inputs of one part may be a folder, several files, an unreadable file among them; a
// single file alone lists as the run over it alone.
TEST_F(CliMapMerge, PartsOfFoldersSkippedInputsAndASingleFileListAsOneRun)
{
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("folder/one.txt")), "alpha beta beta\n"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("folder/two.html")),
                           "<html><head><title>x</title></head><body>beta gamma</body></html>\n"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("alone.txt")), "gamma delta, delta\r\n"));
    // The advice on Macintosh line ends is given once in a run, for the first such file.
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("mac1.txt")), "old mac\rline ends\r"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("mac2.txt")), "more mac\rlines\r"));
    const QString mac1 = path(QStringLiteral("mac1.txt"));
    const QString mac2 = path(QStringLiteral("mac2.txt"));
    const QString folder = path(QStringLiteral("folder"));
    const QString alone = path(QStringLiteral("alone.txt"));
    const QString missing = path(QStringLiteral("missing.txt"));

    struct Case {
        const char* name;
        QList<QStringList> groups; // the inputs of each part, in order
        QStringList listingOptions;
    } cases[] = {
        {"a folder and a file", {{folder}, {alone}}, {"--format", "csv"}},
        {"an unreadable input among several", {{alone, missing}, {folder}}, {}},
        {"a single file alone", {{alone}}, {"-o"}},
        {"a folder alone", {{folder}}, {"--format", "tsv"}},
        {"Macintosh files in several parts", {{mac1}, {alone}, {mac2, folder}}, {}},
        {"Macintosh files in one part", {{alone}, {mac2, mac1}}, {"-o"}},
    };
    for (const Case& c : cases) {
        QStringList all;
        QStringList parts;
        for (const QStringList& group : c.groups) {
            all += group;
            parts.append(map(group, {}, QStringLiteral("part%1").arg(parts.size())));
        }
        const Result one = list({}, c.listingOptions, all);
        expectSame(list({QStringLiteral("--merge")}, c.listingOptions, parts), one,
                   QString::fromUtf8(c.name));
    }
}

// What a part holds: the format's name and version, the word settings, the totals, and the
// words sorted by their UTF-16 code units, each on a line of three fields, then the end line.
// Tabs, line ends, form feeds, backslashes and other separators in the text never reach a word.
TEST_F(CliMapMerge, APartHoldsItsHeaderAndSortedWordsThatHoldNoTabOrLineEnd)
{
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("t.txt")), "zeta\talpha\\beta\r\nalpha\x0b"
                                                          "eta\x0c"
                                                          "beta\n\xc3\xa9t\xc3\xa9\xe2\x80\xa8"
                                                          "alpha\xc2\x85"
                                                          "b\xf0\x9d\x90\x80x \xef\xbc\xa1\n"));
    const QString part = map({path(QStringLiteral("t.txt"))},
                             {QStringLiteral("--set"), QStringLiteral("CaseSignificant=1")},
                             QStringLiteral("t.part"));
    const QStringList lines = QString::fromUtf8(ReadBytes(part)).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("kvtcount partial counts\t1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("setting\tCaseSignificant\t1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("setting\tEncoding\tauto")));
    EXPECT_TRUE(lines.contains(QStringLiteral("setting\tIgnoreCommonWords\t0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("total\tInputs\t1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("total\tSeveral\t0")));
    EXPECT_EQ(lines.last(), QString()); // the end line is ended too

    const qsizetype words = lines.indexOf(QStringLiteral("words"));
    ASSERT_GT(words, 0);
    const qsizetype n = lines.size() - words - 3;
    ASSERT_GT(n, 0);
    EXPECT_EQ(lines[words + n + 1], QStringLiteral("end\t%1").arg(n));
    QStringList found;
    for (qsizetype i = words + 1; i <= words + n; ++i) {
        const QStringList fields = lines[i].split(u'\t');
        ASSERT_EQ(fields.size(), 3) << lines[i].toStdString();
        EXPECT_FALSE(fields[0].contains(u'\\') || fields[0].contains(u'\r') ||
                     fields[0].contains(u'\x0b') || fields[0].contains(u'\x0c') ||
                     fields[0].contains(QChar(0x85)) || fields[0].contains(QChar(0x2028)));
        found.append(fields[0]);
    }
    QStringList sorted = found;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QStringView(a).compare(b) < 0; });
    EXPECT_EQ(found, sorted);
    EXPECT_TRUE(found.contains(QStringLiteral("alpha")));
    EXPECT_TRUE(found.contains(QStringLiteral("\u00e9t\u00e9")));
    EXPECT_TRUE(lines.contains(QStringLiteral("alpha\t2\t1")));
}

// Parts that cannot be added are refused before anything is listed, with a message that says
// why (naming the setting that differs) and exit status 1; usage errors give 2.
TEST_F(CliMapMerge, PartsThatCannotBeAddedAreRefused)
{
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("a.txt")), "one two two three\n"));
    ASSERT_TRUE(WriteBytes(path(QStringLiteral("b.txt")), "two three four\n"));
    const QString a = map({path(QStringLiteral("a.txt"))}, {}, QStringLiteral("a.part"));
    const QString b = map({path(QStringLiteral("b.txt"))}, {}, QStringLiteral("b.part"));
    const QByteArray good = ReadBytes(b);
    const auto variantOf = [&](const char* name, const QByteArray& bytes) {
        const QString p = path(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    };
    const auto mapWith = [&](const char* name, const QStringList& options) {
        return map({path(QStringLiteral("b.txt"))}, options, QString::fromUtf8(name));
    };
    QByteArray reordered = good;
    reordered.replace("four\t1\t1\nthree\t1\t1\n", "three\t1\t1\nfour\t1\t1\n");
    QByteArray newer = good;
    newer.replace("kvtcount partial counts\t1\n", "kvtcount partial counts\t2\n");

    struct Case {
        const char* name;
        QString part;
        const char* message;
    } cases[] = {
        {"not a part", path(QStringLiteral("a.txt")), "is not a partial-counts file"},
        {"an empty file", variantOf("empty", QByteArray()), "is not a partial-counts file"},
        {"a missing file", path(QStringLiteral("none")), "cannot read"},
        {"another format version", variantOf("v2", newer), "of format version 2; this program"},
        {"cut short at the end line", variantOf("cut1", good.chopped(1)), "is cut short"},
        {"cut short without the end line", variantOf("cut2", good.left(good.indexOf("end\t"))),
         "is cut short"},
        {"cut short in a word line", variantOf("cut3", good.left(good.indexOf("three\t") + 7)),
         "is cut short"},
        {"cut short in the header", variantOf("cut4", good.left(good.indexOf("total\t"))),
         "is cut short"},
        {"another number in the end line",
         variantOf("count", QByteArray(good).replace("end\t3", "end\t4")), "damaged at line"},
        {"text after the end line", variantOf("tail", good + "more\t1\t1\n"), "damaged at line"},
        {"words out of order", variantOf("order", reordered), "damaged at line"},
        {"other case rule",
         mapWith("case", {QStringLiteral("--set"), QStringLiteral("CaseSignificant=1")}),
         "CaseSignificant is '0' in the one and '1' in the other"},
        {"other encoding", mapWith("enc", {QStringLiteral("--encoding"), QStringLiteral("utf8")}),
         "Encoding is 'auto' in the one and 'utf8' in the other"},
        {"other words to ignore",
         mapWith("ign", {QStringLiteral("--set"), QStringLiteral("WordsToIgnore=four")}),
         "WordsToIgnore is '' in the one and 'four' in the other"},
        {"other common words",
         mapWith("cw",
                 {QStringLiteral("--common-words"), QStringLiteral(KVT_DATA_DIR "/cwds_de.txt")}),
         "IgnoreCommonWords is '0' in the one and '1' in the other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QStringList& listing :
             {QStringList{}, QStringList{QStringLiteral("--map"), QStringLiteral("-o"),
                                         path(QStringLiteral("sum"))}}) {
            const Result r =
                runCli(QStringList{QStringLiteral("--merge")} + listing + QStringList{a, c.part},
                       dir.path());
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.startsWith("kvtcount-cli: ")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("sum"))));
        }
    }

    // Two lists of common words are told apart by their words, not by their files' names.
    const QString en1 = mapWith(
        "en1", {QStringLiteral("--common-words"), QStringLiteral(KVT_DATA_DIR "/cwds_en.txt")});
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(KVT_DATA_DIR "/cwds_en.txt"), path(QStringLiteral("copy.txt"))));
    const QString en2 =
        mapWith("en2", {QStringLiteral("--common-words"), path(QStringLiteral("copy.txt"))});
    const QString de = mapWith(
        "de", {QStringLiteral("--common-words"), QStringLiteral(KVT_DATA_DIR "/cwds_de.txt")});
    EXPECT_EQ(runCli({QStringLiteral("--merge"), en1, en2}, dir.path()).exitCode, 0);
    const Result otherList = runCli({QStringLiteral("--merge"), en1, de}, dir.path());
    EXPECT_EQ(otherList.exitCode, 1);
    EXPECT_TRUE(otherList.err.contains(": CommonWords is '")) << otherList.err.toStdString();

    // The output file is never one of the parts; it is left as it was.
    for (const QStringList& mode : {QStringList{}, QStringList{QStringLiteral("--map")}}) {
        const Result same = runCli(QStringList{QStringLiteral("--merge")} + mode +
                                       QStringList{QStringLiteral("-o"), b, a, b},
                                   dir.path());
        EXPECT_EQ(same.exitCode, 1);
        EXPECT_TRUE(ReadBytes(b) == good);
    }

    // A part goes where an output file may go.
    for (const QStringList& mode :
         {QStringList{QStringLiteral("--merge"), a}, QStringList{path(QStringLiteral("a.txt"))}}) {
        const Result r = runCli(QStringList{QStringLiteral("--map"), QStringLiteral("-o"),
                                            path(QStringLiteral("no/such/folder/x.part"))} +
                                    mode,
                                dir.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("Output folder does not exist.")) << r.err.toStdString();
    }

    // --map needs the file to write to; --merge needs parts.
    EXPECT_EQ(runCli({QStringLiteral("--map"), path(QStringLiteral("a.txt"))}, dir.path()).exitCode,
              2);
    EXPECT_EQ(runCli({QStringLiteral("--merge")}, dir.path()).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("--map=1"), QStringLiteral("-o"), path(QStringLiteral("x")),
                      path(QStringLiteral("a.txt"))},
                     dir.path())
                  .exitCode,
              2);
}

} // namespace
