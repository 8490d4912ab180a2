/*
 * Tests PhraseCounter, which joins runs of consecutive counted words into phrases of a set number
 * of words and counts them in a WordTable. Words reach it either through feed, where "|" stands
 * for a break, or through read, which builds WordOccurrence records placed in a line's text and
 * then calls endReading. The cases check which phrases are counted, what ends a phrase (breaks,
 * gaps holding letters or digits, a sentence start, another input, a left-out short word), the
 * count of files per phrase, and the cap on distinct phrases.
 */
#include "engine/phrase_counter.h"

#include "qstring_printer.h"
#include "recording_feedback.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>
#include <vector>

namespace {

using Counts = std::map<QString, qint32>;

// Feeds a text of words to a counter: "|" stands for a break (a sentence end or a left-out word).
void feed(PhraseCounter& counter, const char* text)
{
    // SkipEmptyParts keeps doubled spaces from giving empty tokens that would be added as words.
    for (const QString& token : QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts)) {
        if (token == u"|")
            counter.breakPhrase();
        else
            counter.addWord(token);
    }
}

// Table indices run from 1 to wordCount. The map holds the counts sorted by phrase, so the
// comparison does not depend on the table's order.
Counts countsOf(const WordTable& table)
{
    Counts counts;
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        counts[table.word(i).toString()] = table.frequency(i);
    return counts;
}

TEST(PhraseCounterTest, CountsPhrasesWithinSentences)
{
    struct Case {
        const char* name;
        int length;
        const char* text;
        Counts expected;
    };
    const Case cases[] = {
        {"pairs", 2, "a b c a b", {{"a b", 2}, {"b c", 1}, {"c a", 1}}},
        {"a break ends the words in hand", 2, "a b | c d", {{"a b", 1}, {"c d", 1}}},
        {"a sentence shorter than a phrase gives none", 3, "a b | c d e | f", {{"c d e", 1}}},
        {"breaks in a row are one", 2, "| | a | | b c |", {{"b c", 1}}},
        {"five words",
         5,
         "one two three four five six",
         {{"one two three four five", 1}, {"two three four five six", 1}}},
        {"repeats across sentences", 5, "a b c d e | a b c d e | a b c d", {{"a b c d e", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFeedback feedback;
        PhraseCounter counter(c.length, 30, feedback);
        feed(counter, c.text);
        EXPECT_EQ(countsOf(counter.table()), c.expected);
        // Each phrase counted shows up in the table, so phrasesCounted is the sum of the expected
        // counts: "pairs" gives a b, b c, c a, a b, that is 2 + 1 + 1 = 4.
        qint32 total = 0;
        for (const auto& [phrase, n] : c.expected)
            total += n;
        EXPECT_EQ(counter.phrasesCounted(), total);
        EXPECT_EQ(counter.phrasesDropped(), 0);
    }
}

// A line of a second reading: its counted words are those of words found in text in order;
// "input:line" names where it stands.
struct ReadLine {
    const char* input;
    qint64 line;
    const char* text;
    std::vector<const char*> counted;
    bool sentenceStart = false; // before the line's first word
};

void read(PhraseCounter& counter, const std::vector<ReadLine>& lines)
{
    for (const ReadLine& l : lines) {
        const QString input = QString::fromUtf8(l.input);
        const QString text = QString::fromUtf8(l.text);
        qsizetype from = 0;
        bool first = true;
        // counted lists only the words given to the counter. Words of the text that it skips, such
        // as "hmm" or "42", stay in lineText between the positions given.
        for (const char* w : l.counted) {
            const QString word = QString::fromUtf8(w);
            WordOccurrence o;
            o.word = word;
            o.input = input;
            o.line = l.line;
            o.lineText = text;
            // Searching from the end of the word before gives each occurrence its own span, even
            // when a word repeats on the line.
            o.start = text.indexOf(word, from);
            o.end = o.start + word.size();
            // Only a line's first occurrence can carry sentenceStart, and only on a line marked
            // so.
            o.sentenceStart = first && l.sentenceStart;
            from = o.end;
            first = false;
            counter.occurrence(o);
        }
    }
    counter.endReading();
}

TEST(PhraseCounterTest, AnythingOfLettersOrDigitsBetweenTwoWordsEndsAPhrase)
{
    struct Case {
        const char* name;
        std::vector<ReadLine> lines;
        Counts expected;
    };
    const Case cases[] = {
        {"punctuation between",
         {{"a", 1, "big, (red) dog", {"big", "red", "dog"}}},
         {{"big red", 1}, {"red dog", 1}}},
        {"a number between", {{"a", 1, "big 42 dog", {"big", "dog"}}}, {}},
        {"a word not counted between", {{"a", 1, "big hmm dog", {"big", "dog"}}}, {}},
        {"a line end between",
         {{"a", 1, "big", {"big"}}, {"a", 2, "dog", {"dog"}}},
         {{"big dog", 1}}},
        {"a word not counted at a line's end",
         {{"a", 1, "big hmm", {"big"}}, {"a", 2, "dog", {"dog"}}},
         {}},
        {"a word not counted at a line's start",
         {{"a", 1, "big", {"big"}}, {"a", 2, "hmm dog", {"dog"}}},
         {}},
        {"a sentence start", {{"a", 1, "big", {"big"}}, {"a", 2, "dog", {"dog"}, true}}, {}},
        {"another input", {{"a", 1, "big", {"big"}}, {"b", 1, "dog", {"dog"}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFeedback feedback;
        PhraseCounter counter(2, 30, feedback);
        read(counter, c.lines);
        EXPECT_EQ(countsOf(counter.table()), c.expected);
    }
}

TEST(PhraseCounterTest, EachInputCountsAmongTheFilesHoldingItsPhrases)
{
    RecordingFeedback feedback;
    PhraseCounter counter(2, 30, feedback);
    // "big dog" stands in a and b, "red cat" in b and c, and "dog red" only in b, which gives 2, 2
    // and 1 files.
    read(counter, {{"a", 1, "big dog", {"big", "dog"}},
                   {"b", 1, "big dog red cat", {"big", "dog", "red", "cat"}},
                   {"c", 1, "red cat", {"red", "cat"}}});
    const WordTable& table = counter.table();
    std::map<QString, qint32> files;
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        files[table.word(i).toString()] = table.files(i);
    EXPECT_EQ(files, (Counts{{"big dog", 2}, {"dog red", 1}, {"red cat", 2}}));
}

TEST(PhraseCounterTest, AShortWordEndsAPhraseWhenShortWordsAreLeftOut)
{
    RecordingFeedback feedback;
    PhraseCounter counter(2, 30, feedback);
    // With size 3 the two-letter "to" is left out and splits "road" from "the", while the
    // three-letter "the" still counts.
    counter.setShortWordSize(3);
    feed(counter, "long road to the old town");
    EXPECT_EQ(countsOf(counter.table()),
              (Counts{{"long road", 1}, {"the old", 1}, {"old town", 1}}));
}

TEST(PhraseCounterTest, TakesPhrasesOfTheLongestWords)
{
    RecordingFeedback feedback;
    // Each word here is as long as the counter's second argument. Five four-letter words joined by
    // single spaces give 5 × 4 + 4 = 24 characters, the table's maxWordLength.
    PhraseCounter counter(5, 4, feedback);
    feed(counter, "abcd efgh ijkl mnop qrst");
    ASSERT_EQ(counter.table().wordCount(), 1);
    EXPECT_EQ(counter.table().word(1), u"abcd efgh ijkl mnop qrst");
    EXPECT_EQ(counter.table().maxWordLength(), 24);
}

TEST(PhraseCounterTest, PastTheCapKnownPhrasesCountAndNewOnesAreDropped)
{
    RecordingFeedback feedback;
    // The last argument caps the table at 2 distinct phrases.
    PhraseCounter counter(2, 30, feedback, 2);
    // "a b" and "b c" fill the table; "c d" and "d e" come too late; "a b" still counts.
    feed(counter, "a b c | a b | c d e | b c");
    EXPECT_EQ(countsOf(counter.table()), (Counts{{"a b", 2}, {"b c", 2}}));
    EXPECT_TRUE(counter.capReached());
    EXPECT_EQ(counter.phrasesCounted(), 4);
    EXPECT_EQ(counter.phrasesDropped(), 2);
}

TEST(PhraseCounterTest, TheCapIsNotReachedByATableThatFitsIt)
{
    RecordingFeedback feedback;
    PhraseCounter counter(2, 30, feedback, 2);
    // a b, b c, a b fill the table exactly. No new phrase is turned away, so the cap is not
    // reached.
    feed(counter, "a b c | a b");
    EXPECT_FALSE(counter.capReached());
    EXPECT_EQ(counter.phrasesDropped(), 0);
}

} // namespace
