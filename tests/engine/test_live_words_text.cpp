/*
 * Tests LiveWordsText, which gives for each counted word the text for the live output box: the
 * word and a space while the box holds at most its limit less 100 characters, the suppression
 * notice once per run when it holds more, and empty text after that.
 */
#include "engine/live_words_text.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

const QString kNotice = "\r\n\r\n[Suppressing display of words to avoid buffer overflow.]";

TEST(LiveWordsText, WordsUntilTheBoxIsNearItsLimitThenTheNoticeOnce)
{
    struct Case {
        const char* name;
        QString word;
        bool first;
        qsizetype boxLength;
        QString text;
        bool replaces;
        bool stops;
    };
    // One run, in order: the notice is given once, then only the stop is repeated.
    const Case cases[] = {
        {"first word replaces the box", "alpha", true, 70000, "alpha ", true, false},
        {"empty box", "beta", false, 0, "beta ", false, false},
        {"box at its limit less 100", "gamma", false, 64900, "gamma ", false, false},
        {"one character more", "delta", false, 64901, kNotice, false, true},
        {"notice already given", "epsilon", false, 64901, "", false, true},
        {"room again (the box was emptied)", "zeta", false, 10, "zeta ", false, false},
        {"full again", "eta", false, 65000, "", false, true},
    };
    // One object runs through every case in order, so the notice given at "one character more" is
    // what makes the later full steps empty.
    LiveWordsText live;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LiveWordsText::Step step = live.nextWord(c.word, c.first, c.boxLength);
        EXPECT_EQ(step.text, c.text);
        EXPECT_EQ(step.replacesBox, c.replaces);
        EXPECT_EQ(step.stopShowing, c.stops);
    }
    EXPECT_TRUE(live.noticeGiven());
    // startRun forgets the notice, so the next full box gets it again.
    live.startRun();
    EXPECT_EQ(live.nextWord(u"theta", false, 65000).text, kNotice);
}

TEST(LiveWordsText, AnotherLimit)
{
    // A limit of 1000 puts the threshold at 900: a box of 900 still shows the word, and 901 stops.
    LiveWordsText live(1000);
    EXPECT_EQ(live.nextWord(u"word", false, 900).text, "word ");
    EXPECT_TRUE(live.nextWord(u"word", false, 901).stopShowing);
}

} // namespace
