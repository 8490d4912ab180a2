/*
 * Tests the progress display: TimeText spells out seconds, ProgressPosition and ProgressBarText
 * turn bytes read into a bar of a given width, Timer2_Timer updates the time, word-count and bar
 * captions on each tick, and ConcealNumWords hides the counters. The ElapsedTick fixture starts
 * the timer, fills the table with 1,234 words, and writes input files of chosen sizes into a
 * temporary directory, since the tick checks the size of the input file.
 */
#include "engine/progress.h"

#include "engine/counting_feedback.h"

#include "file_helpers.h"
#include "test_context.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(TimeText, SecondsMinutesHoursDays)
{
    // A larger unit brings every smaller one down to minutes, even at zero, while seconds show
    // only when nonzero or when no larger unit shows: 60 gives "1m", 3600 gives "1h 0m", 0 gives
    // "0s".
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

// Builds an expected bar: '[' then the dashes, an optional '>', the spaces, and ']' unless closed
// is false.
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
        // The position is read / size × 37, rounded half to even: 1000/4000 gives 9.25 and so 9,
        // 2000/4000 gives 18.5 and so 18, and 7/74 gives 3.5 and so 4. The bar then has position −
        // 1 dashes, '>' and 37 − position spaces.
        const qint64 p = ProgressPosition(c.read, c.size, 37);
        EXPECT_EQ(p, c.position);
        EXPECT_EQ(ProgressBarText(p, 37), c.text);
        // Only positions 1 to 37 give the full 39 characters. Position 0 still draws the arrow and
        // is one longer, and reading past the size gives position 40.
        if (p >= 1 && p <= 37) {
            EXPECT_EQ(ProgressBarText(p, 37).size(), 39);
        }
    }
    // A size of zero yields −1.
    EXPECT_EQ(ProgressPosition(10, 0, 37), -1);
    EXPECT_EQ(EmptyProgressBarText(37), bar(0, false, 37));
    EXPECT_EQ(EmptyProgressBarText(37).size(), 39);
}

class ElapsedTick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        t.state.blnElapsedTimeRunning = true;
        CountingFeedback quiet;
        for (int i = 0; i < 1234; ++i)
            t.state.table.add(QStringLiteral("w%1").arg(i), quiet);
    }
    QString fileOf(qint64 size)
    {
        const QString path = dir.filePath(QString::number(size) + ".txt");
        EXPECT_TRUE(WriteBytes(path, QByteArray(size, 'a')));
        return path;
    }
    QTemporaryDir dir;
    TestContext t;
};

TEST_F(ElapsedTick, ShowsTimeWordsAndBarForLargerFiles)
{
    // 10241 bytes is one past the largest file drawn without a bar. 1000 of 4000 bytes gives
    // position 9, so 8 dashes. 64 seconds become 65, shown as "1m 5s", and the word count appears
    // with a thousands separator.
    t.settings.InputFile = fileOf(10241);
    t.state.lngFilesize = 4000;
    t.state.lngBytesRead = 1000;
    t.state.lngSecondsElapsed = 64;
    Timer2_Timer(t.ctx);
    EXPECT_EQ(t.state.lngSecondsElapsed, 65);
    EXPECT_EQ(t.host.caption("lblTimeElapsed"), "Time elapsed: 1m 5s");
    EXPECT_EQ(t.host.caption("lblNumberOfWords"), "Number of different words found so far: 1,234");
    EXPECT_EQ(t.host.caption("lblTotalNumOccurrences"), bar(8, true, 28));
}

TEST_F(ElapsedTick, NoBarForSmallFilesClipboardOrUnmeasuredInput)
{
    struct Case {
        const char* name;
        qint64 fileSize;
        qint64 lngFilesize;
        Source source;
        bool timeShown;
    } cases[] = {
        {"file of exactly 10240 bytes", 10240, 4000, Source::File, true},
        {"nothing measured yet", 20000, 0, Source::File, true},
        {"clipboard run", 20000, 4000, Source::Clipboard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes a fresh context, so the seconds start at zero and the table is empty,
        // which gives "1s" and a count of 0.
        TestContext u;
        u.state.blnElapsedTimeRunning = true;
        u.settings.InputFile = fileOf(c.fileSize);
        u.settings.source = c.source;
        u.state.lngFilesize = c.lngFilesize;
        u.state.lngBytesRead = 100;
        Timer2_Timer(u.ctx);
        // None of these cases draws a bar, and a clipboard run also shows no time.
        EXPECT_EQ(u.host.caption("lblTotalNumOccurrences"), "");
        EXPECT_EQ(u.host.caption("lblTimeElapsed"), c.timeShown ? "Time elapsed: 1s" : "");
        EXPECT_EQ(u.host.caption("lblNumberOfWords"), "Number of different words found so far: 0");
    }
}

TEST_F(ElapsedTick, DoesNothingWhileStopped)
{
    // While stopped, a tick neither counts a second nor writes a caption.
    t.state.blnElapsedTimeRunning = false;
    Timer2_Timer(t.ctx);
    EXPECT_EQ(t.state.lngSecondsElapsed, 0);
    EXPECT_EQ(t.host.caption("lblTimeElapsed"), "");
}

TEST(ConcealNumWords, HidesTheCountersAndOptionallyTheTime)
{
    for (bool conceal : {false, true}) {
        SCOPED_TRACE(conceal);
        MemoryHost host;
        host.setCaption("lblTimeElapsed", "Time elapsed: 9s");
        // The four counter labels are hidden either way. The time label stays visible and is
        // cleared only when conceal is true.
        ConcealNumWords(host, conceal);
        for (const char* label : {"lblNumberOfWords", "lblNumWordsExcluded", "lblNumOccurrences",
                                  "lblTotalNumOccurrences"})
            EXPECT_FALSE(host.isVisible(label)) << label;
        EXPECT_TRUE(host.isVisible("lblTimeElapsed"));
        EXPECT_EQ(host.caption("lblTimeElapsed"), conceal ? "" : "Time elapsed: 9s");
    }
}

} // namespace
