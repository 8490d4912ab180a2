// kvtcount-cli --phrases N: phrases listed in place of words in every layout, list and output
// file, with markup and inputs ending sentences.

#include "cli_process.h"
#include "file_helpers.h"
#include "qstring_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Result = CliResult;

class CliPhrases : public ::testing::Test {
protected:
    // Every test writes into dir, so a folder that could not be made stops the test here.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A failed write is recorded as a test failure, but the path is still returned so the test can
    // go on.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    Result run(const QStringList& arguments) { return RunCliIn(dir.path(), arguments); }
    // The word lines of a listing in the default layout, spaces collapsed: "rank freq phrase".
    static QStringList wordLines(const QString& listing)
    {
        // SkipEmptyParts drops the blank part after the final line end. The first remaining line
        // is taken as the header.
        QStringList lines = listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst(); // the header
        for (QString& line : lines)
            line = line.simplified();
        return lines;
    }

    QTemporaryDir dir;
};

TEST_F(CliPhrases, TakesTwoToFiveWords)
{
    const QString input = file("in.txt", "one two three\n");
    // 1 and 6 fall outside two to five words, and "three" and "" are not numbers. Each is a usage
    // error with exit status 2 that names the option.
    for (const char* bad : {"1", "6", "three", ""}) {
        SCOPED_TRACE(bad);
        const Result r = run({QStringLiteral("--phrases"), QString::fromUtf8(bad), input});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String("--phrases"))) << r.err.toStdString();
    }
    // The concordance and the statistics are of words.
    for (const QStringList& other : {QStringList{"--stats"}, QStringList{"--concordance", "one"}}) {
        SCOPED_TRACE(other.join(u' ').toStdString());
        const Result r = run(QStringList{"--phrases", "2", input} + other);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String("--phrases goes with neither")))
            << r.err.toStdString();
    }
    // The "=" form of the option is accepted too. Six words give just two five-word phrases, each
    // found once.
    const Result five = run(
        {QStringLiteral("--phrases=5"), file("five.txt", "one two three four five six\n"), "-q"});
    EXPECT_EQ(five.exitCode, 0) << five.err.toStdString();
    EXPECT_EQ(wordLines(five.out),
              QStringList({"1 1 one two three four five", "2 1 two three four five six"}));
}

TEST_F(CliPhrases, MarkupAndEachInputEndASentence)
{
    // A tag between two words ends the phrase, as a paragraph does; so does the end of an input.
    const QString page = file("page.html", "<html><body><p>big red dog</p>"
                                           "<p>big red <b>dog</b> runs</p></body></html>\n");
    const Result html = run({"-q", "--phrases", "2", page});
    EXPECT_EQ(html.exitCode, 0) << html.err.toStdString();
    // The first paragraph gives "big red" and "red dog". In the second, the tags around "dog"
    // break it off from both neighbours, so only "big red" is counted again, giving 2.
    EXPECT_EQ(wordLines(html.out), QStringList({"1 2 big red", "2 1 red dog"}));

    const Result two = run(
        {"-q", "--phrases", "2", file("a.txt", "alpha beta\n"), file("b.txt", "gamma delta\n")});
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    // alpha beta ends one input and gamma delta starts the next, so "beta gamma" must never be
    // formed.
    EXPECT_FALSE(two.out.contains(QLatin1String("beta gamma"))) << two.out.toStdString();
    EXPECT_TRUE(two.out.contains(QLatin1String("alpha beta")));
    EXPECT_TRUE(two.out.contains(QLatin1String("gamma delta")));
}

TEST_F(CliPhrases, EveryLayoutListAndTheOutputFileListThePhrases)
{
    const QString input = file("in.txt", "The cat sat. The cat ran.\n");
    // Each layout lists the phrases where it lists the words (some show counts alone).
    for (int format = 0; format <= 9; ++format) {
        SCOPED_TRACE(format);
        const QString layout = QString::number(format);
        const Result words = run({"-q", "--format", layout, input});
        const Result r = run({"-q", "--phrases", "2", "--format", layout, input});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const bool listsWords = words.out.contains(QLatin1String("cat"));
        EXPECT_EQ(r.out.contains(QLatin1String("the cat")), listsWords) << r.out.toStdString();
        EXPECT_EQ(r.out.contains(QLatin1String("cat ran")), listsWords);
    }
    const Result json = run({"-q", "--phrases", "2", "--format", "json", input});
    EXPECT_TRUE(json.out.contains(QLatin1String("\"word\":\"the cat\""))) << json.out.toStdString();

    const QString output = dir.filePath(QStringLiteral("out.txt"));
    const Result written =
        run({"-q", "--phrases", "2", "--order", "frequency", "-o", output, input});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    // Lines in the output file end in CRLF, so it is split on "\r\n", not on "\n".
    const QStringList lines = QString::fromUtf8(ReadBytes(output)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    // The period ends each sentence, so "sat the" is never formed, and "the cat" (lowercased) is
    // the only phrase found twice. It ranks first by frequency on the fifth line of the file.
    EXPECT_EQ(lines.at(4).simplified(), QStringLiteral("1 2 the cat"));
}

} // namespace
