// kvtcount-cli's conventions: --version, --help, -q, the machine-readable lists and --top.

#include "file_helpers.h"
#include "qstring_printer.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "zip_builder.h"

#include <QDir>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the built kvtcount-cli as a child process, with HOME and XDG_CONFIG_HOME inside a
// temporary folder, and checks its exit code, standard output and standard error. SetUp writes one
// shared input of ten words, which the cases below use alongside generated and fixture files. The
// tests cover the following: --version and --help print to standard output; -q removes only
// informational messages and never errors; the tsv, csv and json formats go to standard output or
// to a file; an empty list is still printed; --top cuts every layout at the same lines; and bad
// option values are usage errors with exit code 2.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliConventions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        input = path("in.txt");
        // Frequencies 3, 2, 2, 1, 1, 1 of ten: ties at both ends of a --top cut.
        ASSERT_TRUE(WriteBytes(input, "the cat the ant\r\ncat the bee, owl\r\nant emu\r\n"));
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The standard input is written and then the write channel is closed, so a "-" argument reads
    // to end of file. Without the close, the program would wait for more input until the 60-second
    // timeout. Both output streams are read only after the process ends and are decoded as UTF-8.
    Result run(const QStringList& arguments, const QByteArray& standardInput = {}) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keep the user's real configuration out of the test.
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), arguments);
        p.write(standardInput);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    QTemporaryDir dir;
    QString input;
};

} // namespace

TEST_F(CliConventions, VersionAndHelpGoToStandardOutput)
{
    for (const QStringList& arguments :
         {QStringList{"--version"}, QStringList{"--version", "no-such-file"},
          QStringList{"--bogus", "--version"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // --version wins even when a file or an unknown option is also given: exit code 0, the
        // version and licence on standard output, and nothing on standard error.
        const Result r = run(arguments);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.startsWith("kvtcount-cli (kvtcount) " KVT_VERSION "\n"))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("GPL-3.0-or-later"));
        EXPECT_TRUE(r.err.isEmpty());
    }
    const Result help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty());
    for (const char* option : {"--version", "--format tsv|csv|json", "--top N", "--quiet"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    // After "--" they are file names.
    const Result file = run({"--", "--version"});
    EXPECT_EQ(file.exitCode, 1);
    EXPECT_TRUE(file.out.isEmpty());
}

TEST_F(CliConventions, QuietKeepsOnlyErrorsAndRefusals)
{
    ASSERT_TRUE(WriteBytes(path("mac.txt"), "one two\rthree\r"));
    ASSERT_TRUE(WriteBytes(path("empty.txt"), ""));
    // Each byte is i*7 truncated to a char, which spreads the bytes over the whole range,
    // including control bytes. The file must therefore be refused as not text.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 7);
    ASSERT_TRUE(WriteBytes(path("binary.txt"), binary));
    // Past the size at which a run without an output file asks for one.
    ASSERT_TRUE(WriteBytes(path("large.txt"), QByteArray("alpha beta gamma\r\n").repeated(20000)));
    // A document.xml past the size at which the user is asked whether to go on.
    ASSERT_TRUE(WriteDocx(
        path("big.docx"),
        QByteArray("<w:p><w:r><w:t>alpha beta gamma delta</w:t></w:r></w:p>").repeated(200000)));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    ASSERT_TRUE(WriteBytes(path("folder/a.txt"), "folder words\r\n"));
    // A settings file that names a common-words file: read at start, as --common-words is.
    Settings withCommonWords;
    withCommonWords.IgnoreCommonWords = 1;
    withCommonWords.CommonWordsFile = QStringLiteral(KVT_DATA_DIR "/cwds_en.txt");
    ASSERT_EQ(writeSettingsFile(path("common.kvt"), withCommonWords), QString());
    // One that asks before an existing output file is replaced.
    Settings askingToOverwrite;
    askingToOverwrite.WarnOnOverwrite = true;
    ASSERT_EQ(writeSettingsFile(path("overwrite.kvt"), askingToOverwrite), QString());
    ASSERT_TRUE(WriteBytes(path("existing.txt"), "an earlier list\r\n"));

    // This is a prefix only, because the count differs from fixture to fixture.
    const char* counters = "Number of instances of words in this list: ";
    // Each case gives the text expected only without -q, the text that -q must keep (which quiet
    // standard error must start with), and an exit code shared by both runs.
    struct Case {
        QStringList arguments;
        const char* loud; // what is printed without -q and not with it; "" for nothing
        const char* kept; // what -q still prints; "" for nothing
        int exitCode;
        QByteArray standardInput = {};
    } cases[] = {
        // Questions answered automatically.
        {{FixturePath("es_apa_utf8_bom.txt")}, "UTF-8 or ANSI file?: This file seems", "", 0},
        {{path("large.txt")}, "Large input file: ", "", 0},
        {{path("big.docx")}, "Big file: ", "", 0},
        {{"-o", path("big.txt"), path("big.docx")}, "Big file: ", "", 0},
        {{"--settings", path("overwrite.kvt"), "-o", path("existing.txt"), input},
         "The output file exists.: ",
         "",
         0},
        // Advice and information after which the count goes on.
        {{path("mac.txt")}, "This is a Mac-style text file: File ", "", 0},
        {{"--common-words", QStringLiteral(KVT_DATA_DIR "/cwds_en.txt"), input},
         "Common words loaded: ",
         "",
         0},
        {{"--settings", path("common.kvt"), input}, "Common words loaded: ", "", 0},
        // The counters, of every kind of input.
        {{input}, "Number of instances of words in this list: 10", "", 0},
        {{"-o", path("out.txt"), input}, counters, "", 0},
        {{FixturePath("id_pr01.html")}, counters, "", 0},
        {{FixturePath("orchard.php")}, counters, "", 0},
        {{FixturePath("orchard_cdata.xml")}, counters, "", 0},
        {{FixturePath("id_apa_lo.docx")}, counters, "", 0},
        {{DocumentFixturePath("features.odt")}, counters, "", 0},
        {{DocumentFixturePath("features.epub")}, counters, "", 0},
        {{DocumentFixturePath("features.pdf")}, counters, "", 0},
        {{"-"}, counters, "", 0, "piped words\r\n"},
        {{input, path("folder")}, "Files counted: 2, skipped: 0", "", 0},
        // Refusals and errors stay, in the "title: prompt" form.
        {{path("empty.txt")}, "", "Empty file: Input file is zero-length.\n", 1},
        {{path("missing.txt")}, "", "File not found: ", 1},
        {{path("binary.txt")}, "", "Not a text file: ", 1},
        {{DocumentFixturePath("encrypted.pdf")}, "", "Encrypted PDF: ", 1},
        {{"--common-words", path("none.txt"), input},
         "",
         "File not found: File for common words not found.\n",
         1},
        {{"-o", input, input}, "", "Error: Output file cannot be the same as the input file.", 1},
        {{"-o", path("out.docx"), input}, "", "Error: Output file cannot be a 'docx' file.", 1},
        {{"--set", "WordsToIgnore=a.b", input}, "", "Character not allowed: ", 1},
        {{"--encoding", "utf8", "--set", "Only7bitASCII=1", input},
         "",
         "Incompatible setting: ",
         1},
        // An input skipped among several: its error stays, the count of files goes.
        {{input, path("missing.txt")}, "Files counted: 1, skipped: 1", "File not found: ", 4},
        // No word to list leaves the output file unwritten, and says so.
        {{"-o", path("none.txt"), "--set", "IgnoreShortWords=1", "--set", "ShortWordSize=9", input},
         "",
         "No words with more than 8 letters\noccur at least once.\n",
         0},
        // A usage error too.
        {{"--top", "0", input}, "", "kvtcount-cli: invalid value '0' for --top", 2},
    };
    // Every case runs twice, with and without a leading -q. Standard output and the exit code must
    // not change. The loud text must vanish under -q. When nothing is kept, quiet standard error
    // must be completely empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result loud = run(c.arguments, c.standardInput);
        const Result quiet = run(QStringList{"-q"} << c.arguments, c.standardInput);
        EXPECT_EQ(loud.exitCode, c.exitCode) << loud.err.toStdString();
        EXPECT_EQ(quiet.exitCode, c.exitCode);
        EXPECT_EQ(quiet.out, loud.out);
        if (*c.loud) {
            EXPECT_TRUE(loud.err.contains(QLatin1String(c.loud))) << loud.err.toStdString();
            EXPECT_FALSE(quiet.err.contains(QLatin1String(c.loud)));
        }
        if (*c.kept) {
            EXPECT_TRUE(quiet.err.startsWith(QLatin1String(c.kept))) << quiet.err.toStdString();
            EXPECT_TRUE(loud.err.contains(QLatin1String(c.kept)));
        } else {
            EXPECT_EQ(quiet.err, "");
        }
    }
}

TEST_F(CliConventions, MachineReadableListsToStandardOutputAndToAFile)
{
    // The list is in frequency order, with ties broken alphabetically (ant before cat; then bee,
    // emu, owl). For "the", 3 of 10 words gives 30.00 percent and 300000.00 per million.
    const QString tsv = "rank\tword\tfrequency\tpercent\tper_million\n"
                        "1\tthe\t3\t30.00\t300000.00\n"
                        "2\tant\t2\t20.00\t200000.00\n"
                        "3\tcat\t2\t20.00\t200000.00\n"
                        "4\tbee\t1\t10.00\t100000.00\n"
                        "5\temu\t1\t10.00\t100000.00\n"
                        "6\towl\t1\t10.00\t100000.00\n";
    const Result r = run({"--order", "frequency", "--format", "tsv", input});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, tsv);
    EXPECT_TRUE(r.err.contains("Number of instances of words in this list: 10"));

    // The same list in a file: through the output file's checks and its safe replacement.
    const QString csvFile = path("words.csv");
    ASSERT_TRUE(WriteBytes(csvFile, "an earlier file"));
    // In the default alphabetical order, --top 3 keeps the first three lines (ant, bee, cat) but
    // leaves their frequency ranks 2, 4 and 3 unchanged. The earlier content of the file is
    // replaced, and -q with -o leaves both streams empty.
    const Result file = run({"-q", "--format", "csv", "--top", "3", "-o", csvFile, input});
    EXPECT_EQ(file.exitCode, 0) << file.err.toStdString();
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(ReadBytes(csvFile), "rank,word,frequency,percent,per_million\n"
                                  "2,ant,2,20.00,200000.00\n"
                                  "4,bee,1,10.00,100000.00\n"
                                  "3,cat,2,20.00,200000.00\n");

    const Result json = run({"--format", "json", "-o", path("words.json"), "--top", "2", "--order",
                             "frequency", input});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    // In frequency order, the two JSON objects are "the" and then "ant", which has 20.0 percent.
    const QJsonArray array = QJsonDocument::fromJson(ReadBytes(path("words.json"))).array();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array.at(0).toObject().value("word").toString(), "the");
    EXPECT_EQ(array.at(1).toObject().value("percent").toDouble(), 20.0);

    // The output file is still never the input.
    const Result same = run({"--format", "tsv", "-o", input, input});
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_TRUE(same.err.contains("Output file cannot be the same as the input file."));

    // The last --format decides; a layout after a list is a layout again.
    EXPECT_EQ(run({"--format", "json", "--format", "tsv", "--order", "frequency", input}).out, tsv);
    // A number given to --format selects a numbered layout; layout 0 starts with a "   Rank"
    // header.
    EXPECT_TRUE(run({"--format", "json", "--format", "0", input}).out.startsWith("   Rank"));
}

TEST_F(CliConventions, AnEmptyListIsStillAList)
{
    // Every word shorter than the short-word size: nothing to list.
    const QStringList rules{"--set", "IgnoreShortWords=1", "--set", "ShortWordSize=9"};
    // Exit code 0 with only the CSV header on standard output; the reason goes to standard error.
    const Result r = run(QStringList{"--format", "csv"} << rules << input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "rank,word,frequency,percent,per_million\n");
    EXPECT_TRUE(r.err.contains("No words with more than 8 letters")) << r.err.toStdString();
    const Result quiet =
        run(QStringList{"-q", "--format", "json", "-o", path("empty.json")} << rules << input);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
    // An empty JSON list is still written to the output file as an empty array.
    EXPECT_EQ(ReadBytes(path("empty.json")), "[]\n");
}

TEST_F(CliConventions, TopListsTheFirstLinesOfEveryLayout)
{
    // The text up to and with the n-th line end.
    auto firstLines = [](const QString& text, int n) {
        // Returns the text up to and including the n-th newline.
        qsizetype end = 0;
        for (int k = 0; k < n && end >= 0; ++k)
            end = text.indexOf(u'\n', end) + 1;
        return text.left(end);
    };
    // Covers layouts 0 to 9, both orders, and output to standard output and to a file. Every list
    // is made with -q so that only the list is compared.
    for (int format = 0; format <= 9; ++format) {
        for (const char* order : {"frequency", "alphabetical"}) {
            for (const bool toFile : {false, true}) {
                SCOPED_TRACE(QStringLiteral("format %1 %2 %3")
                                 .arg(format)
                                 .arg(order)
                                 .arg(toFile ? "file" : "stdout")
                                 .toStdString());
                auto list = [&](const QStringList& top) {
                    QStringList arguments{"-q", "--format", QString::number(format), "--order",
                                          order};
                    if (toFile)
                        arguments << "-o" << path("out.txt");
                    const Result r = run(arguments << top << input);
                    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
                    return toFile ? QString::fromLatin1(ReadBytes(path("out.txt"))) : r.out;
                };
                const QString all = list({});
                const QString top3 = list({"--top", "3"});
                // A file starts with three lines (hints and an empty line) that standard output
                // lacks. The cut is compared after them.
                const int head = toFile ? 3 : 0; // the file's hint lines and empty line
                if (format != 9) {
                    // The header and the first three word lines, as the whole list has them.
                    EXPECT_EQ(top3, firstLines(all, head + 4));
                } else {
                    // The comma-separated run of the first three words, ended as a run is.
                    const QStringList words =
                        all.mid(firstLines(all, head).size()).trimmed().split(QStringLiteral(", "));
                    ASSERT_EQ(words.size(), 6);
                    EXPECT_EQ(top3, firstLines(all, head) + words.mid(0, 3).join(", ") +
                                        (toFile ? "" : "\n"));
                }
                // A --top larger than the six words gives the whole list unchanged.
                EXPECT_EQ(list({"--top", "50"}), all);
            }
        }
    }
}

TEST_F(CliConventions, UsageErrorsOfTheNewOptions)
{
    // Each case gives the arguments and the text that the error message must quote back to the
    // user.
    struct Case {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"--top", "0"}, "'0' for --top"}, {{"--top", "-2"}, "'-2' for --top"},
        {{"--top", "x"}, "'x' for --top"}, {{"--top=3.5"}, "'3.5' for --top"},
        {{"--format", "xml"}, "'xml'"},    {{"--format", "TSV"}, "'TSV'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result r = run(c.arguments + QStringList{input});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.named))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // --top 2 with tsv gives the header plus two rows, which is three newlines. This also shows
    // that the "--format=tsv" form is accepted.
    EXPECT_EQ(run({"--top", "2", "--format=tsv", input}).out.count('\n'), 3);
}
