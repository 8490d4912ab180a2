/*
 * Tests ListWords, ListingText and StreamListingText on a ListingFixture whose host records the
 * box text, append calls and stop points, and whose prompter records messages. Each test fills a
 * word table, sets the fixture's settings (order, display format, thresholds, output file), runs a
 * listing and compares the box text, prompts and table with expected values. The box text is
 * checked with CR LF line ends, and the streamed listing must equal it with LF ends, so all three
 * listing paths share one layout. A stop is simulated by an onStopPoint callback that sets the
 * fixture's stopRequested.
 */
#include "listing_fixture.h"
#include "results/line_format.h"
#include "results/listing.h"
#include "support/program_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Box lines end in CR LF, so counting these pairs counts lines.
const QString kCrLf = QStringLiteral("\r\n");

// Builds n numbered words for tests that care only about how many lines there are, such as batch
// boundaries and the box limit.
std::vector<HandWord> ManyWords(int n)
{
    return NumberedWords(n, "w", 7, 7);
}

// The word lines of a box text in format 0: (rank, word) pairs in order.
QList<QPair<int, QString>> RankedWords(const QString& text)
{
    QList<QPair<int, QString>> out;
    // Matches a rank, a frequency and two spaces before the word. The header fails the pattern
    // because its second column is not digits, so only word lines are kept. The pattern is static,
    // so it is compiled only once.
    static const QRegularExpression line(QStringLiteral("^ +(\\d+) +\\d+  (\\S+)$"));
    // Splitting on CR LF leaves an empty last element after the final line end, and the pattern
    // rejects it.
    for (const QString& l : text.split(kCrLf)) {
        const auto m = line.match(l);
        if (m.hasMatch())
            out.append({m.captured(1).toInt(), m.captured(2)});
    }
    return out;
}

} // namespace

TEST(Listing, BothOrdersShowTheFrequencyRank)
{
    ListingFixture f({{"the", 7}, {"cat", 3}, {"ant", 3}});
    // A copy made before listing, so the test can later prove that relisting in the other order
    // leaves each entry's word, frequency, rank and chain link unchanged.
    const WordTable before = f.count.table;

    f.settings.WordOrder = WordOrder::ByFrequency;
    ListWords(f.job);
    // ant and cat tie at 3, and ant gets rank 2 ahead of cat, so in this example tied words are
    // ranked alphabetically.
    const QList<QPair<int, QString>> byFrequency{{1, "the"}, {2, "ant"}, {3, "cat"}};
    EXPECT_EQ(RankedWords(f.host.outputText()), byFrequency);
    EXPECT_TRUE(
        f.host.outputText().startsWith("   Rank    Freq  Word (longest has 3 characters)\r\n"));
    EXPECT_EQ(f.host.lineShown, 0);

    // A change of order lists the same counts again, from the table alone.
    f.settings.WordOrder = WordOrder::Alphabetical;
    ListWords(f.job);
    // Alphabetical order keeps each word's frequency rank: ant still shows 2, and the shows 1 but
    // comes last.
    const QList<QPair<int, QString>> alphabetical{{2, "ant"}, {3, "cat"}, {1, "the"}};
    EXPECT_EQ(RankedWords(f.host.outputText()), alphabetical);
    // Rank is right-aligned in 7 characters and Freq in 8, followed by two spaces and the word.
    // The header gives the longest word's length, 3 here.
    EXPECT_EQ(f.host.outputText(), "   Rank    Freq  Word (longest has 3 characters)\r\n"
                                   "      2       3  ant\r\n"
                                   "      3       3  cat\r\n"
                                   "      1       7  the\r\n");

    // Relisting must only read the table, never rebuild or re-sort it, so the word count and every
    // per-index field are compared with the copy.
    ASSERT_EQ(f.count.table.wordCount(), before.wordCount());
    for (qint32 i = 1; i <= before.wordCount(); ++i) {
        EXPECT_EQ(f.count.table.word(i).toString(), before.word(i).toString());
        EXPECT_EQ(f.count.table.frequency(i), before.frequency(i));
        EXPECT_EQ(f.count.table.frequencyRank(i), before.frequencyRank(i));
        EXPECT_EQ(f.count.table.nextByFrequency(i), before.nextByFrequency(i));
    }
    // Neither order produces a prompt for this small list.
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

TEST(Listing, NothingToListExplainsWhy)
{
    struct Case {
        const char* name;
        std::vector<HandWord> words;
        int shortWordSize, ignoreInfrequent, threshold;
        const char* text;
    };
    // The letter count in the message is ShortWordSize - 1 (3 gives 2, 9 gives 8). The threshold
    // is spelled "once" when IgnoreInfrequentWords is 0, whatever its value, "twice" for 2, and "N
    // times" otherwise. With no words at all, a shorter general message is shown.
    const Case cases[] = {
        {"no words at all", {}, 3, 1, 2, "No words satisfying the conditions were found."},
        {"defaults",
         {{"ox", 1, false}},
         3,
         1,
         2,
         "No words with more than 2 letters\r\noccur at least twice."},
        {"threshold 4",
         {{"ox", 1, false}},
         3,
         1,
         4,
         "No words with more than 2 letters\r\noccur at least 4 times."},
        {"infrequent words kept",
         {{"ox", 1, false}},
         3,
         0,
         4,
         "No words with more than 2 letters\r\noccur at least once."},
        {"short-word size 9",
         {{"ox", 1, false}},
         9,
         1,
         3,
         "No words with more than 8 letters\r\noccur at least 3 times."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingFixture f(c.words);
        f.settings.ShortWordSize = c.shortWordSize;
        f.settings.IgnoreInfrequentWords = c.ignoreInfrequent;
        f.settings.ThresholdFrequency = c.threshold;
        // If a file pass ran, this missing folder would raise a folder error, and the
        // empty-prompter check below would fail.
        f.settings.OutputFile = "/nonexistent-folder/out.txt"; // no file pass without words
        // The old box text is set first, to show that the message replaces it rather than being
        // appended.
        f.host.setOutputText("old list");
        ListWords(f.job);
        EXPECT_EQ(f.host.outputText(), QString::fromUtf8(c.text));
        // ListingText returns the same message, so the command line and the box agree when there
        // is nothing to list.
        EXPECT_EQ(ListingText(f.settings, f.count, f.prompter), QString::fromUtf8(c.text));
        EXPECT_TRUE(f.prompter.messages.isEmpty());
    }
}

TEST(Listing, LinesReachTheBoxInBatchesOfTwenty)
{
    struct Case {
        int words;
        int appends; // the header, then one per batch
    };
    // The cases straddle the batch size of twenty. 19 and 20 words need one batch (header plus one
    // append, 2 calls). 21 and 40 words need two batches (3 calls).
    for (const Case c : {Case{19, 2}, Case{20, 2}, Case{21, 3}, Case{40, 3}}) {
        for (int order : {0, 1}) {
            SCOPED_TRACE(
                QStringLiteral("%1 words, order %2").arg(c.words).arg(order).toStdString());
            ListingFixture f(ManyWords(c.words));
            f.settings.WordOrder = WordOrder(order);
            ListWords(f.job);
            EXPECT_EQ(f.host.appendCalls, c.appends);
            // One CR LF per word line, plus one for the header.
            EXPECT_EQ(f.host.outputText().count(kCrLf), c.words + 1);
            EXPECT_EQ(f.host.stopPoints, c.words); // and stopRequested looked at each time
        }
    }
}

TEST(Listing, AFullBoxKeepsTheBatchesThatFitAndReportsOnce)
{
    // Lines of 1 + 6 + 2 + 6 + 2 + 8 characters and CR LF: 27 each; the header has 50.
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        ListingFixture f(ManyWords(3000));
        f.settings.WordOrder = WordOrder(order);
        f.settings.OutputFile = "";
        ListWords(f.job);
        const QString text = f.host.outputText();
        // indexOf finds the header's CR, and adding 2 steps past CR LF, giving the header length
        // of 50.
        const qsizetype header = text.indexOf(kCrLf) + 2;
        ASSERT_EQ(header, 50);
        EXPECT_LE(text.size(), 65000);
        // The body holds only whole batches, so its length is a multiple of 20 lines of 27
        // characters.
        EXPECT_EQ((text.size() - header) % (20 * 27), 0);
        // Together with the upper bound, this shows that every batch that fit was kept. For
        // example, 50 + 120 × 540 = 64850 fits within 65000, while one more batch would make
        // 65390.
        EXPECT_GT(text.size() + 20 * 27, 65000);
        ASSERT_EQ(f.prompter.messages.size(), 1);
        // With OutputFile empty, the prompt is the too-long text, two spaces, and the hint to name
        // an output file.
        EXPECT_EQ(f.prompter.messages[0].prompt, GetProgramText(TextId::ListTooLong) + "  " +
                                                     GetProgramText(TextId::NameAnOutputFile));
        EXPECT_EQ(f.prompter.messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(f.host.elapsedTimeStops, 1);
        EXPECT_EQ(f.host.lineShown, 0);

        // The command line's listing has no such limit.
        const QString whole = ListingText(f.settings, f.count, f.prompter);
        // 3000 word lines plus the header, and the box's text must be a prefix of this whole
        // listing.
        EXPECT_EQ(whole.count(kCrLf), 3001);
        EXPECT_TRUE(whole.startsWith(text));
        // ListingText adds no prompt of its own.
        EXPECT_EQ(f.prompter.messages.size(), 1);
    }
}

TEST(Listing, StopDuringTheDisplayPassKeepsTheLinesShown)
{
    ListingFixture f(ManyWords(100));
    // The callback runs at each stop point. Setting stopRequested at the 30th makes the listing
    // end after 30 word lines.
    f.host.onStopPoint = [&f] {
        if (f.host.stopPoints == 30)
            f.stopRequested = true;
    };
    ListWords(f.job);
    const QString text = f.host.outputText();
    EXPECT_TRUE(text.endsWith("\r\nListing stopped.\r\n"));
    // The header, 30 word lines, the empty line and the stop line.
    EXPECT_EQ(text.count(kCrLf), 1 + 30 + 2);

    // The stop was handled: the next re-listing runs to the end.
    f.host.onStopPoint = nullptr;
    // Only after the stop is cleared does this run list everything, 101 lines being the header
    // plus 100 words; a flag left set would stop it early.
    ListWords(f.job);
    EXPECT_EQ(f.host.outputText().count(kCrLf), 101);
}

TEST(Listing, CommaRunInTheBox)
{
    ListingFixture f({{"gamma", 1}, {"alpha", 3}, {"beta", 2}});
    // Format 9 joins the words with comma and space into a single line ending in CR LF.
    f.settings.DisplayFormat = 9;
    f.settings.WordOrder = WordOrder::Alphabetical;
    ListWords(f.job);
    EXPECT_EQ(f.host.outputText(), "alpha, beta, gamma\r\n");
    EXPECT_EQ(ListingText(f.settings, f.count, f.prompter), "alpha, beta, gamma\r\n");
    // The run stays alphabetical even when WordOrder is ByFrequency, as the unchanged expected
    // text shows.
    f.settings.WordOrder = WordOrder::ByFrequency;
    ListWords(f.job);
    EXPECT_EQ(f.host.outputText(), "alpha, beta, gamma\r\n");

    // elk, built with false as its third field, is missing from the expected run although it has
    // three letters.
    ListingFixture g({{"ox", 2}, {"yak", 1}, {"elk", 1, false}});
    g.settings.DisplayFormat = 9;
    g.settings.WordOrder = WordOrder::Alphabetical;
    ListWords(g.job);
    EXPECT_EQ(g.host.outputText(), "ox, yak\r\n");
}

TEST(Listing, ABrokenFrequencyChainIsReportedNotFollowed)
{
    ListingFixture f({{"the", 7}, {"cat", 3}, {"ant", 2}});
    // Points the first word's next-by-frequency link at 99, beyond the three entries, so following
    // the chain would index out of range.
    f.count.table.setNextByFrequency(f.count.table.firstByFrequency(), 99);
    ListWordsByFrequency(f.job);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    // The out-of-range access is reported once, as error 9 with its description, instead of being
    // followed.
    EXPECT_EQ(f.prompter.messages[0].prompt,
              "Error #9 while listing the words by frequency.\r\nDescription: Subscript out of "
              "range");
    EXPECT_EQ(f.host.lineShown, 0);
}

TEST(Listing, TheStreamedListingIsTheBoxTextInPieces)
{
    // What the command line prints: the text the box shows, its CR LF line ends given as LF, for
    // every order and format.
    ListingFixture f(ManyWords(2000));
    // An empty OutputFile keeps this listing to the box, so no file pass runs in the loop.
    f.settings.OutputFile = "";
    for (int order : {0, 1}) {
        // Covers every order, all ten formats from 0 to 9, and both per-cent settings.
        for (int format = 0; format <= 9; ++format) {
            for (int percent : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "order " << order << ", format " << format
                                                << ", percent " << percent);
                f.settings.WordOrder = WordOrder(order);
                f.settings.DisplayFormat = format;
                f.settings.ShowPerCent = percent;
                ListWords(f.job);
                ASSERT_TRUE(f.prompter.messages.isEmpty());
                QString streamed;
                // The u"\n" argument is the line end the pieces use in place of CR LF.
                StreamListingText(f.settings, f.count, f.prompter, u"\n",
                                  [&](const QString& piece) { streamed += piece; });
                EXPECT_EQ(streamed, f.host.outputText().replace(kCrLf, QStringLiteral("\n")));
            }
        }
    }
    // A big list comes in pieces, without the box's limit; a comma run ends once.
    ListingFixture big(ManyWords(20000));
    for (int format : {0, 9}) {
        SCOPED_TRACE(format);
        big.settings.DisplayFormat = format;
        QStringList pieces;
        StreamListingText(big.settings, big.count, big.prompter, u"\n",
                          [&](const QString& piece) { pieces << piece; });
        const QString whole = pieces.join(QString());
        EXPECT_GT(pieces.size(), 1);
        EXPECT_EQ(whole, ListingText(big.settings, big.count, big.prompter)
                             .replace(kCrLf, QStringLiteral("\n")));
        // The comma run is a single line with one final LF. Every other format has one line per
        // word plus the header.
        EXPECT_EQ(whole.count(u'\n'), format == 9 ? 1 : 20001);
        // No piece boundary leaves a comma and space hanging before the line end.
        EXPECT_FALSE(whole.contains(QStringLiteral(", \n")));
        EXPECT_TRUE(whole.endsWith(u'\n'));
    }
    // Nothing to list.
    ListingFixture none;
    QString streamed;
    StreamListingText(none.settings, none.count, none.prompter, u"\n",
                      [&](const QString& piece) { streamed += piece; });
    // With nothing to list, the streamed text is the bare message, without a line end.
    EXPECT_EQ(streamed, "No words satisfying the conditions were found.");
}
