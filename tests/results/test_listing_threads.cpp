// A long listing laid out on several threads: the same bytes as one thread lays out, in the
// output file, on standard output and in the box (its size limit and a stop included).
#include "big_vocabulary.h"
#include "listing_fixture.h"
#include "results/listing.h"
#include "results/output_file.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A closed count of a large vocabulary: shared sort keys, tied frequencies, three inputs.
struct BigListing : ListingFixture {
    explicit BigListing(int words, const InclusionRules& rules = {})
    {
        count.table.clear();
        CountVocabulary(count.table, BigVocabulary(words, true, 17));
        RecordingFeedback feedback;
        CloseWordTable(count.table, rules, feedback);
        count.inputCount = 3;
    }
};

const WordOrder kOrders[] = {WordOrder::ByFrequency, WordOrder::Alphabetical};

QString StreamedText(BigListing& f, int threads, qint32 wordLimit)
{
    QString text;
    StreamListingText(
        f.settings, f.count, f.prompter, u"\n", [&text](const QString& piece) { text += piece; },
        wordLimit, threads);
    return text;
}

QByteArray FileBytes(BigListing& f, int threads, qint32 wordLimit)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    f.job.threads = threads;
    f.job.wordLimit = wordLimit;
    EXPECT_TRUE(WriteListingToDevice(f.job, buffer));
    return buffer.data();
}

} // namespace

TEST(ListingThreads, StandardOutputAndOutputFileAsOneThreadMakesThem)
{
    BigListing f(40000);
    for (WordOrder order : kOrders) {
        for (int format = 0; format <= 9; ++format) {
            for (int perCent : {0, 1}) {
                f.settings.WordOrder = order;
                f.settings.DisplayFormat = format;
                f.settings.ShowPerCent = perCent;
                f.settings.OutputWithCommas = perCent; // the file's columns, by the way
                SCOPED_TRACE(testing::Message() << "order " << int(order) << ", format " << format
                                                << ", per cent " << perCent);
                for (qint32 wordLimit : {0, 25000}) {
                    const QString one = StreamedText(f, 1, wordLimit);
                    EXPECT_EQ(StreamedText(f, 4, wordLimit), one);
                    EXPECT_EQ(FileBytes(f, 4, wordLimit), FileBytes(f, 1, wordLimit));
                }
            }
        }
    }
}

TEST(ListingThreads, ThresholdAndShortWordRulesListTheSameLines)
{
    BigListing f(70000, {true, 2, true, 6});
    ASSERT_GT(f.count.table.includedCount(), 20000);
    for (WordOrder order : kOrders) {
        f.settings.WordOrder = order;
        EXPECT_EQ(StreamedText(f, 8, 0), StreamedText(f, 1, 0));
        EXPECT_EQ(FileBytes(f, 8, 0), FileBytes(f, 1, 0));
    }
}

TEST(ListingThreads, TheBoxFillsAndStopsWhereItDoesWithOneThread)
{
    struct BoxCase {
        const char* name;
        // The stop point at which Stop is pressed; 0: none, the box fills up.
        int stopAt;
    };
    // Format 8 (the word alone) takes the box past the first block of lines laid out.
    const BoxCase cases[] = {{"the box full", 0}, {"stopped", 1500}, {"stopped later", 5000}};
    for (const BoxCase& c : cases) {
        for (WordOrder order : kOrders) {
            for (int format : {0, 8}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", order " << int(order) << ", format " << format);
                QString texts[2];
                QStringList prompts[2];
                qint32 lines[2];
                for (int k = 0; k < 2; ++k) {
                    BigListing f(40000);
                    f.settings.WordOrder = order;
                    f.settings.DisplayFormat = format;
                    f.settings.DisableOutputToFile = true;
                    f.job.threads = k == 0 ? 1 : 4;
                    f.host.onStopPoint = [&f, &c] {
                        if (c.stopAt != 0 && f.host.stopPoints == c.stopAt)
                            f.stopRequested = true;
                    };
                    ListWords(f.job);
                    texts[k] = f.host.outputText();
                    prompts[k] = f.prompter.prompts();
                    lines[k] = f.host.lineShown;
                }
                EXPECT_EQ(texts[1], texts[0]);
                EXPECT_EQ(prompts[1], prompts[0]);
                EXPECT_EQ(lines[1], lines[0]);
                EXPECT_GT(texts[0].size(), 1000);
            }
        }
    }
}
