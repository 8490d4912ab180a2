/*
 * Checks that concealing word counts hides the four count labels whether the flag is set or not,
 * keeps the elapsed-time label shown, and blanks that label's caption only when concealing.
 */
#include "memory_host.h"
#include "ui/widget_host.h"

#include <gtest/gtest.h>

namespace {

TEST(ConcealCounters, HidesTheCountersAndOptionallyTheTime)
{
    for (bool conceal : {false, true}) {
        SCOPED_TRACE(conceal);
        MemoryHost host;
        host.setCaption("elapsedTimeLabel", "Time elapsed: 9s");
        host.concealNumWords(conceal);
        for (const char* label :
             {"wordCountLabel", "ignoredCountLabel", "occurrencesLabel", "totalOccurrencesLabel"})
            EXPECT_FALSE(host.isVisible(label)) << label;
        EXPECT_TRUE(host.isVisible("elapsedTimeLabel"));
        EXPECT_EQ(host.caption("elapsedTimeLabel"), conceal ? "" : "Time elapsed: 9s");
    }
}

} // namespace
