#include "memory_host.h"
#include "ui/widget_host.h"

#include <gtest/gtest.h>

namespace {

TEST(ConcealNumWords, HidesTheCountersAndOptionallyTheTime)
{
    for (bool conceal : {false, true}) {
        SCOPED_TRACE(conceal);
        MemoryHost host;
        host.setCaption("lblTimeElapsed", "Time elapsed: 9s");
        ConcealNumWords(host, conceal);
        for (const char* label : {"lblNumberOfWords", "lblNumWordsExcluded", "lblNumOccurrences",
                                  "lblTotalNumOccurrences"})
            EXPECT_FALSE(host.isVisible(label)) << label;
        EXPECT_TRUE(host.isVisible("lblTimeElapsed"));
        EXPECT_EQ(host.caption("lblTimeElapsed"), conceal ? "" : "Time elapsed: 9s");
    }
}

} // namespace
