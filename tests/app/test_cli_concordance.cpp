// kvtcount-cli --concordance and --stats: the lines of a word in context and the statistics, in
// place of the list; their option errors.

#include "cli_process.h"
#include "file_helpers.h"
#include "qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the command-line program in a temporary folder on small files written there, and checks the
// output of --concordance and --stats. --concordance prints one tab-separated line per match of a
// word in its context, with a header. --stats prints a statistics block in place of the word list.
// Bad combinations or values of these options must end with exit code 2 and print nothing on
// standard output.
class CliConcordance : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(CliConcordance, EachOccurrenceInItsContext)
{
    // With DropFinalS=1, "Cats" matches cat, Cats and CAT. The word and its context are shown in
    // lower case. Context is cut to six characters, so for the first line only "the " exists on
    // the left. The tab in "and\tthe" shows as a space, which keeps each row at five columns. In
    // the HTML file, each tag appears as a single space in the context.
    ASSERT_TRUE(WriteBytes(path("a.txt"), "The cat sat.\r\nA cat, the Cats and\tthe dog\r\n"));
    ASSERT_TRUE(WriteBytes(path("b.html"), "<p>one <b>CAT</b></p>\n"));
    const CliResult r =
        RunCliIn(dir.path(),
                 {QStringLiteral("--concordance"), QStringLiteral("Cats"), QStringLiteral("--set"),
                  QStringLiteral("DropFinalS=1"), QStringLiteral("--context"), QStringLiteral("6"),
                  QStringLiteral("a.txt"), QStringLiteral("b.html")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("file\tline\tleft\tword\tright\n") + path("a.txt") +
                         QStringLiteral("\t1\tthe \tcat\t sat.\n") + path("a.txt") +
                         QStringLiteral("\t2\ta \tcat\t, the \n") + path("a.txt") +
                         QStringLiteral("\t2\t, the \tcats\t and t\n") + path("b.html") +
                         QStringLiteral("\t1\t one  \tcat\t  \n"));
    // The number of matches goes to standard error, so standard output stays pure tab-separated
    // data.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Concordance lines: 4\n")));

    // A word that never occurs still prints the header and exits 0, and -q suppresses the count
    // line on standard error.
    const CliResult none =
        RunCliIn(dir.path(), {QStringLiteral("--concordance"), QStringLiteral("absent"),
                              QStringLiteral("-q"), QStringLiteral("a.txt")});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, QStringLiteral("file\tline\tleft\tword\tright\n"));
    EXPECT_EQ(none.err, QString());
}

TEST_F(CliConcordance, StatisticsInPlaceOfTheList)
{
    ASSERT_TRUE(WriteBytes(path("s.txt"), "alpha beta beta gamma\n"));
    const CliResult r = RunCliIn(dir.path(), {QStringLiteral("--stats"), QStringLiteral("s.txt")});
    EXPECT_EQ(r.exitCode, 0);
    // There are 4 tokens and 3 types, giving 3/4 = 0.7500. With no full 1000-word segment, the
    // standardised ratio equals the plain one. Two hapaxes out of 3 types is 66.67%. Mean length
    // is per token: (5+4+4+5)/4 = 4.50. The longest words are listed by length and then
    // alphabetically, so beta comes last.
    EXPECT_EQ(r.out, QStringLiteral("Tokens: 4\nTypes: 3\nType/token ratio: 0.7500\n"
                                    "Standardised type/token ratio: 0.7500 (0 segments of 1000 "
                                    "words)\nHapax legomena: 2 (66.67% of types)\n"
                                    "Mean word length: 4.50\nLongest words: alpha, gamma, beta\n"));
}

TEST_F(CliConcordance, OptionErrors)
{
    ASSERT_TRUE(WriteBytes(path("s.txt"), "alpha\n"));
    // The bad cases are a blank search word, a negative context, --concordance together with
    // --stats, --stats with an output file, and --stats given a value.
    const QStringList bad[] = {
        {QStringLiteral("--concordance"), QStringLiteral(" "), QStringLiteral("s.txt")},
        {QStringLiteral("--concordance"), QStringLiteral("a"), QStringLiteral("--context"),
         QStringLiteral("-1"), QStringLiteral("s.txt")},
        {QStringLiteral("--concordance"), QStringLiteral("a"), QStringLiteral("--stats"),
         QStringLiteral("s.txt")},
        {QStringLiteral("--stats"), QStringLiteral("-o"), QStringLiteral("out.txt"),
         QStringLiteral("s.txt")},
        {QStringLiteral("--stats=1"), QStringLiteral("s.txt")},
    };
    for (const QStringList& arguments : bad) {
        const CliResult r = RunCliIn(dir.path(), arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

} // namespace
