/*
 * These tests check the run's progress texts. Elapsed seconds are written as days, hours, minutes
 * and seconds. A 37-wide bar places its arrow at read×37/size, rounded half to even. A tick joins
 * the time, the distinct-word count with thousands separators, and the bar, leaving out the time
 * and the bar for clipboard input.
 */
#include "run/progress.h"

#include "engine/counting_feedback.h"

#include "file_helpers.h"
#include "test_context.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(TimeText, SecondsMinutesHoursDays)
{
    // Units are written from the largest one present down. Zero middle units are kept ("1d 0h
    // 0m"), but zero seconds are dropped once a larger unit is shown ("1m", "1h 0m").
    struct Case {
        qint32 seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},
        {5, "5s"},
        {59, "59s"},
        {60, "1m"},
        {65, "1m 5s"},
        {3599, "59m 59s"},
        {3600, "1h 0m"},
        {3605, "1h 0m 5s"},
        {86399, "23h 59m 59s"},
        {86400, "1d 0h 0m"},
        {90061, "1d 1h 1m 1s"},
        {86400 + 59, "1d 0h 0m 59s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeText(c.seconds), QString::fromUtf8(c.text));
    }
}

// The helper builds the expected text: "[", dashes, an optional ">", spaces and an optional "]".
QString bar(int dashes, bool arrow, int spaces, bool closed = true)
{
    return QLatin1Char('[') + QString(dashes, QLatin1Char('-')) + (arrow ? ">" : "") +
           QString(spaces, QLatin1Char(' ')) + (closed ? "]" : "");
}

TEST(ProgressBar, PositionRoundsHalfToEvenAndDrawsTheBar)
{
    struct Case {
        const char* name;
        qint64 read, size;
        qint64 position;
        QString text;
    } cases[] = {
        {"a quarter", 1000, 4000, 9, bar(8, true, 28)}, // 9.25
        {"4.625 rounds up", 500, 4000, 5, bar(4, true, 32)},
        {"18.5 goes to even 18", 2000, 4000, 18, bar(17, true, 19)},
        {"3.5 goes to even 4", 7, 74, 4, bar(3, true, 33)},
        {"nothing read", 0, 4000, 0, bar(0, true, 37)}, // one longer than the others
        {"all read", 4000, 4000, 37, bar(36, true, 0)},
        {"more read than the size said", 4324, 4000, 40, bar(39, true, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 2000/4000 gives 18.5 and 7/74 gives 3.5, which go to 18 and 4. 4324/4000 gives 39.997,
        // so 40, past the 37 width.
        const qint64 p = ProgressPosition(c.read, c.size, 37);
        EXPECT_EQ(p, c.position);
        EXPECT_EQ(ProgressBarText(p, 37), c.text);
        // Position p draws p−1 dashes and the arrow. For 1..37 the spaces pad it to 39 characters.
        // Position 0 is one longer, and positions past 37 are longer still.
        if (p >= 1 && p <= 37) {
            EXPECT_EQ(ProgressBarText(p, 37).size(), 39);
        }
    }
    // A size of zero gives −1, which the tick shows as no bar at all.
    EXPECT_EQ(ProgressPosition(10, 0, 37), -1);
    EXPECT_EQ(EmptyProgressBarText(37), bar(0, false, 37));
    EXPECT_EQ(EmptyProgressBarText(37).size(), 39);
}

TEST(ProgressTick, TimeWordsAndBar)
{
    struct Case {
        const char* name;
        RunProgress progress;
        qint32 seconds;
        bool clipboard;
        const char* time;
        const char* words;
        QString bar;
    } cases[] = {
        {"file with a bar",
         {1000, 4000, 1234},
         65,
         false,
         "Time elapsed: 1m 5s",
         "Number of different words found so far: 1,234",
         bar(8, true, 28)},
        {"no bar to draw",
         {100, 0, 0},
         1,
         false,
         "Time elapsed: 1s",
         "Number of different words found so far: 0",
         QString()},
        {"clipboard: no time, no bar",
         {100, 4000, 3},
         1,
         true,
         "",
         "Number of different words found so far: 3",
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgressTexts texts = ProgressTickTexts(c.progress, c.seconds, c.clipboard, 37);
        EXPECT_EQ(texts.timeElapsed, c.time);
        EXPECT_EQ(texts.wordsFoundSoFar, c.words);
        EXPECT_EQ(texts.bar, c.bar);
    }
}

} // namespace
