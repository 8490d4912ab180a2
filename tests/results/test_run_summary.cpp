/*
 * Checks summarizeRun over a table of cases. Each case sets the count's totals, whether the run
 * stopped early, the common-words setting and the words to ignore, then runs one summary. It
 * compares the three captions formatted from what the host received. It also checks the summary's
 * ignored count, its completeness and the table's excluded count afterwards.
 */
#include "listing_fixture.h"
#include "results/run_summary.h"

#include <gtest/gtest.h>

TEST(RunSummary, Captions)
{
    // excludedAfter is the excluded count once the words to ignore are added: 2 plus the three
    // words of " and of the " gives 5, and 1 plus 120 generated words gives 121.
    struct Case {
        const char* name;
        qint32 total, listed, excluded, occurrences;
        const char* wordsToIgnore;
        int commonWords;
        bool incomplete;
        const char* numberOfWords;
        const char* ignored;
        const char* occurrencesCaption;
        qint32 excludedAfter;
    };
    const Case cases[] = {
        {"plain run", 12, 5, 2, 9, "", 0, false, "Number of words in this list:  5",
         "Number of words ignored:  2", "Number of instances of words in this list:  9", 2},
        {"words to ignore and common words", 12, 5, 2, 9, " and of the ", 1, false,
         "Number of words in this list:  5", "No. of words ignored (other than common words):  5",
         "Number of instances of words in this list:  9", 5},
        {"common words alone", 12, 5, 2, 9, "", 1, false, "Number of words in this list:  5",
         "No. of words ignored (other than common words):  2",
         "Number of instances of words in this list:  9", 2},
        {"stopped run listed anyway", 12, 5, 2, 9, "", 0, true, "Number of words in this list:  5",
         "Number of words ignored:  2", "", 2},
        {"grouped numbers", 1234567, 980, 0, 1234000, "", 0, false,
         "Number of words in this list:       980", "Number of words ignored:         0",
         "Number of instances of words in this list: 1,234,000", 0},
        {"a number longer than its field", 2, 1, 1, 2, nullptr, 0, false,
         "Number of words in this list: 1", "No. of words ignored (other than common words):121",
         "Number of instances of words in this list: 2", 121},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingFixture f;
        f.count.totalOccurrences = c.total;
        // Only three totals are overridden and the rest keep the fixture's values; the table is
        // then rebuilt from one default entry with these totals.
        WordTable::Totals totals = f.count.table.totals();
        totals.included = c.listed;
        totals.excluded = c.excluded;
        totals.occurrences = c.occurrences;
        f.count.table = WordTable::fromEntries({WordEntry{}}, totals);
        f.count.incomplete = c.incomplete;
        f.settings.IgnoreCommonWords = c.commonWords;
        QString wordsToIgnore;
        if (c.wordsToIgnore) {
            wordsToIgnore = QString::fromLatin1(c.wordsToIgnore);
        } else { // 120 words to ignore
            wordsToIgnore = " ";
            for (int i = 0; i < 120; ++i)
                wordsToIgnore += QStringLiteral("w%1 ").arg(i);
        }
        const RunSummary summary = summarizeRun(f.count, f.settings, wordsToIgnore, f.host);
        // The summary must reach the host exactly once; the captions below are formatted from what
        // the host received.
        EXPECT_EQ(f.host.summaries, 1);
        const CounterTexts texts = FormatCounters(f.host.summary);
        EXPECT_EQ(texts.words, c.numberOfWords);
        EXPECT_EQ(texts.ignored, c.ignored);
        // A stopped run leaves the occurrences caption empty, while both word counts are still
        // shown.
        EXPECT_EQ(texts.occurrences, c.occurrencesCaption);
        EXPECT_EQ(summary.wordsIgnored, c.excludedAfter);
        EXPECT_EQ(summary.complete, !c.incomplete);
        // The raised excluded count must be kept in the table itself, not only in the summary.
        EXPECT_EQ(f.count.table.excludedCount(), c.excludedAfter);
    }
}
