// The concordance of a word, read again from the inputs: one line for each occurrence the count
// gave the word, whatever the rules, with its context; and the statistics of a run on a text
// whose values are known.

#include "engine/word_lists.h"
#include "file_helpers.h"
#include "qstring_printer.h"
#include "results/concordance.h"
#include "results/statistics.h"
#include "run/file_counting_loop.h"
#include "run/occurrence_run.h"
#include "test_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Scans the 1-based indices for the word and returns its frequency, or 0 when the table lacks it.
// A missing word then shows up as a mismatch against the concordance's line count.
qint32 frequencyOf(const WordTable& table, const QString& word)
{
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        if (table.word(i) == word)
            return table.frequency(i);
    return 0;
}

class ConcordanceRunTest : public ::testing::Test {
protected:
    // Writes the bytes under the given name in the temporary folder. It returns the path even when
    // writing failed; the EXPECT records the failure.
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }
    QTemporaryDir dir;
};

// One set of rule settings and the word to look up. An expected value of 0 asks only that the word
// was counted at least once, where the exact count is not pinned down.
struct Case {
    const char* name;
    const char* typed;     // as the user types it
    const char* tableWord; // as the table keeps it
    bool caseSignificant;
    bool hyphens;
    bool apostrophes;
    bool plurals;
    qint32 expected;
};

TEST_F(ConcordanceRunTest, OneLineForEachOccurrenceTheCountGaveTheWord)
{
    const QStringList inputs = {
        file("a.txt", "The well-known well known Well-Known cat's cats' CATS. Don't "
                      "don't DON'T dont.\r\nThe cat and the Cat.\r\n"),
        file("b.html", "<p>The <b>well</b>-known <i>Cats</i> &amp; the cat<!-- cat cat --></p>\n"
                       "<script>cat = 1;</script><p>Don&#39;t cat.</p>\n"),
        FixturePath("features_pydocx.docx"),
        DocumentFixturePath("features.docx"),
    };
    const Case cases[] = {
        {"a word with a hyphen", "well-known", "well-known", false, true, false, false, 2},
        {"hyphens not allowed", "known", "known", false, false, false, false, 0},
        {"an apostrophe", "don't", "don't", false, false, true, false, 3},
        {"capitals, case not significant", "CAT", "cat", false, false, false, false, 0},
        {"capitals, case significant", "Cat", "Cat", true, false, false, false, 1},
        {"plurals folded", "cats", "cat", false, false, false, true, 0},
        {"plurals folded, case significant", "CATS", "CAT", true, false, true, true, 1},
        {"inside a docx", "the", "the", false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same rules go to both runs, so the concordance reads the inputs under the rules the
        // count used.
        const auto apply = [&c](Settings& s) {
            s.CaseSignificant = c.caseSignificant;
            s.AllowWordsWithHyphens = c.hyphens;
            s.AllowWordsWithApostrophes = c.apostrophes;
            s.DropFinalS = c.plurals;
        };
        // The first run fills the word table. The second, fresh run only streams occurrences, so
        // the concordance cannot lean on the first run's state.
        TestRun counted;
        apply(counted.settings);
        counted.run.inputs = inputs;
        ASSERT_TRUE(countInputs(counted.run));
        TestRun again;
        apply(again.settings);
        again.run.inputs = inputs;
        // ConcordanceWord turns the typed word into the form the table keeps under the current
        // rules; for example, "cats" becomes "cat" when plurals are folded.
        const QString word =
            ConcordanceWord(QString::fromUtf8(c.typed), countingRules(again.settings, again.lists));
        EXPECT_EQ(word, QString::fromUtf8(c.tableWord));
        // Context is limited to 20 characters on each side, which the loop below checks.
        ConcordanceBuilder concordance(word, 20);
        ASSERT_TRUE(streamOccurrences(again.run, concordance));
        const qint32 frequency = frequencyOf(counted.run.count.table, word);
        if (c.expected > 0)
            EXPECT_EQ(frequency, c.expected);
        else
            EXPECT_GT(frequency, 0);
        // The main rule: one concordance line for each occurrence the count recorded.
        EXPECT_EQ(qint32(concordance.lines().size()), frequency);
        for (const ConcordanceLine& line : concordance.lines()) {
            EXPECT_LE(line.left.size(), 20);
            EXPECT_LE(line.right.size(), 20);
            // A line's word matches the looked-up word apart from case. The exception is when
            // plurals are folded, where a plural spelling in the text maps to the singular entry.
            EXPECT_EQ(line.word.compare(word, Qt::CaseInsensitive) == 0 || c.plurals, true)
                << line.word.toStdString();
        }
    }
}

TEST_F(ConcordanceRunTest, ContextAndPlaceOfEachLine)
{
    TestRun t;
    t.settings.CaseSignificant = true;
    t.run.inputs = {file("c.txt", "first line\nA long line where the Word stands\n"),
                    file("d.html", "<p>one <b>Word</b> here</p>\n")};
    // Case is significant and the context is 10 characters wide; for example, "where the " is
    // exactly the ten characters before "Word".
    ConcordanceBuilder concordance(QStringLiteral("Word"), 10);
    ASSERT_TRUE(streamOccurrences(t.run, concordance));
    ASSERT_EQ(concordance.lines().size(), 2u);
    const ConcordanceLine& first = concordance.lines()[0];
    EXPECT_EQ(first.left, u"where the ");
    EXPECT_EQ(first.word, u"Word");
    EXPECT_EQ(first.right, u" stands");
    // Each line names its input path and a 1-based line number within that input.
    EXPECT_EQ(first.input, t.run.inputs[0]);
    EXPECT_EQ(first.line, 2);
    // The tags are out of the context.
    const ConcordanceLine& second = concordance.lines()[1];
    // Each tag becomes one space: "<p>one <b>" leaves " one  " and "</b> here</p>" leaves "  here
    // ".
    EXPECT_EQ(second.left, u" one  ");
    EXPECT_EQ(second.right, u"  here ");
    EXPECT_EQ(second.line, 1);
}

QByteArray knownText()
{
    // 1,000 tokens of 100 words, 1,000 of 200 others, then 500: one word once and one of the
    // first 499 times (a short last segment, left out of the standardised ratio).
    const auto word = [](int i) {
        // Each word is "ka" plus two letters taken from its index, so word(300) is "kalo" and
        // every word is four letters long.
        return QByteArray("ka") + char('a' + i / 26) + char('a' + i % 26);
    };
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += word(i % 100) + (i % 10 == 9 ? "\n" : " ");
    for (int i = 0; i < 1000; ++i)
        text += word(100 + i % 200) + (i % 10 == 9 ? "\n" : " ");
    text += word(300) + "\n";
    for (int i = 0; i < 499; ++i)
        text += word(0) + " ";
    return text + "\n";
}

TEST_F(ConcordanceRunTest, StatisticsOfAKnownText)
{
    TestRun counted;
    counted.settings.IgnoreShortWords = false;
    // The second file adds three tokens of words already counted, so the total grows to 2,503
    // tokens while the types stay at 301.
    counted.run.inputs = {file("known.txt", knownText()), file("short.txt", "kaaa kaab kaab\n")};
    ASSERT_TRUE(countWords(counted.run));
    TestRun again;
    again.settings = counted.settings;
    again.run.inputs = counted.run.inputs;
    // The builder gets the counted table and is fed the occurrences of a second run over the same
    // inputs.
    StatisticsBuilder builder(counted.run.count.table);
    ASSERT_TRUE(streamOccurrences(again.run, builder));
    const std::vector<TextStatistics> inputs = builder.inputs();
    const TextStatistics total = builder.total();

    EXPECT_EQ(total.tokens, 2503);
    // The statistics agree with the count: tokens match the listed occurrences, and types match
    // the included words.
    EXPECT_EQ(total.tokens, counted.run.count.table.listedOccurrences());
    EXPECT_EQ(total.types, 301);
    EXPECT_EQ(total.types, counted.run.count.table.includedCount());
    EXPECT_EQ(total.segments, 2);
    // The segment ratios are 100/1000 and 200/1000, averaged to 0.15. The last 500 tokens do not
    // make a full segment.
    EXPECT_DOUBLE_EQ(total.standardisedRatio, (0.1 + 0.2) / 2);
    EXPECT_DOUBLE_EQ(total.typeTokenRatio(), 301.0 / 2503);
    EXPECT_EQ(total.hapaxLegomena, 1); // kalo, the word 300
    // Every word has four letters, so the mean is exactly 4.
    EXPECT_DOUBLE_EQ(total.meanWordLength, 4.0);
    // All words tie on length, and the five shown are the first in alphabetical order.
    EXPECT_EQ(total.longestWords, QStringList({"kaaa", "kaab", "kaac", "kaad", "kaae"}));

    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].input, counted.run.inputs[0]);
    EXPECT_EQ(inputs[0].tokens, 2500);
    EXPECT_EQ(inputs[0].types, 301);
    // A text shorter than a segment: its ratio is its own.
    EXPECT_EQ(inputs[1].tokens, 3);
    // kaaa appears once and kaab twice, so kaaa is this file's one hapax even though it is
    // frequent in the total.
    EXPECT_EQ(inputs[1].types, 2);
    EXPECT_EQ(inputs[1].hapaxLegomena, 1);
    EXPECT_EQ(inputs[1].segments, 0);
    // With no full segment, the ratio is 2 types over 3 tokens.
    EXPECT_DOUBLE_EQ(inputs[1].standardisedRatio, 2.0 / 3);

    const QString text = FormatStatistics(total, inputs);
    // Ratios are printed to four decimal places: 301/2503 is 0.12025, rounded to 0.1203. One hapax
    // out of 301 types is 0.33%.
    EXPECT_TRUE(
        text.startsWith(u"Tokens: 2503\nTypes: 301\nType/token ratio: 0.1203\n"
                        u"Standardised type/token ratio: 0.1500 (2 segments of 1000 "
                        u"words)\nHapax legomena: 1 (0.33% of types)\n"
                        u"Mean word length: 4.00\nLongest words: kaaa, kaab, kaac, kaad, kaae\n"))
        << text.toStdString();
    // Each input follows in its own block, headed by its path.
    EXPECT_TRUE(text.contains(QStringLiteral("\nFile: ") + counted.run.inputs[1] +
                              QStringLiteral("\nTokens: 3\n")));
}

} // namespace
