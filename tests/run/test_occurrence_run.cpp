// The second reading that reports each counted word where it stands: as many occurrences of a
// word as the count gives it, under every word rule, for every kind of input; the line, the
// place in the line and the sentence boundaries.

#include "run/occurrence_run.h"

#include "engine/word_lists.h"
#include "engine/word_occurrences.h"
#include "file_helpers.h"
#include "qstring_printer.h"
#include "run/clipboard_counting.h"
#include "run/file_counting_loop.h"
#include "test_run.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One reported occurrence, copied out of the WordOccurrence so it outlives the listener call. The
// text field holds the slice of the line the word came from, so a test can tell the word as
// counted ("first") from the word as written ("First").
struct Recorded {
    QString word;
    QString input;
    qint64 line = 0;
    QString text; // lineText[start, end)
    bool sentenceStart = false;
};

class Recorder : public OccurrenceListener {
public:
    // Bounds are checked before slicing, so sliced() is only reached with 0 <= start <= end <=
    // lineText size.
    void occurrence(const WordOccurrence& o) override
    {
        EXPECT_LE(0, o.start);
        EXPECT_LE(o.start, o.end);
        EXPECT_LE(o.end, o.lineText.size());
        seen.push_back({o.word.toString(), o.input.toString(), o.line,
                        o.lineText.sliced(o.start, o.end - o.start).toString(), o.sentenceStart});
        lines.insert(o.line, o.lineText.toString());
    }
    // Tallies each reported word, giving the same shape as tableFrequencies so the two maps
    // compare with one EXPECT_EQ.
    QMap<QString, qint32> frequencies() const
    {
        QMap<QString, qint32> m;
        for (const Recorded& r : seen)
            ++m[r.word];
        return m;
    }
    std::vector<Recorded> seen;
    QMap<qint64, QString> lines;
};

QMap<QString, qint32> tableFrequencies(const WordTable& table)
{
    QMap<QString, qint32> m;
    // Table indices run from 1 to wordCount inclusive. The map drops the table's order, so only
    // word-to-frequency pairs are compared.
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        m.insert(table.word(i).toString(), table.frequency(i));
    return m;
}

// The word rules that bear on what a word is.
struct Rules {
    const char* name;
    bool caseSignificant;
    bool hyphens;
    bool apostrophes;
    bool plurals;
    // Words separated by spaces, such as "and of"; they reach both the settings and, through
    // wordsToIgnoreList, the run's lists.
    const char* wordsToIgnore;
};

// The later combinations also fold plurals and ignore words, so the second reading must drop and
// fold words exactly as the count does.
const Rules kRules[] = {
    {"defaults", false, false, false, false, ""},
    {"case", true, false, false, false, ""},
    {"hyphens and apostrophes", false, true, true, false, ""},
    {"everything, case significant", true, true, true, true, "the"},
    {"plurals folded", false, false, true, true, "and of"},
};

// Only the word rules are set; the parsed ignore list is filled in separately by the caller.
void apply(const Rules& rules, Settings& settings)
{
    settings.CaseSignificant = rules.caseSignificant;
    settings.AllowWordsWithHyphens = rules.hyphens;
    settings.AllowWordsWithApostrophes = rules.apostrophes;
    settings.DropFinalS = rules.plurals;
    settings.WordsToIgnore = QString::fromUtf8(rules.wordsToIgnore);
}

class OccurrenceRunTest : public ::testing::Test {
protected:
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }
    // Counts the inputs and reads them again under rules: the same words, as often.
    void expectSameAsCount(const QStringList& inputs, const Rules& rules)
    {
        SCOPED_TRACE(rules.name);
        TestRun counted;
        apply(rules, counted.settings);
        // The settings carry the text of the words to ignore, while the run's lists carry the
        // parsed form, so both are set.
        counted.lists.wordsToIgnore = wordsToIgnoreList(QString::fromUtf8(rules.wordsToIgnore));
        counted.run.inputs = inputs;
        ASSERT_TRUE(countInputs(counted.run));
        TestRun again;
        apply(rules, again.settings);
        // The second reading reuses the first run's lists, so both readings drop the same words.
        again.lists = counted.lists;
        again.run.inputs = inputs;
        Recorder recorder;
        ASSERT_TRUE(streamOccurrences(again.run, recorder));
        // Comparing whole maps catches a counted word that was never reported as well as a
        // reported word the count never had.
        EXPECT_EQ(recorder.frequencies(), tableFrequencies(counted.run.count.table));
        EXPECT_FALSE(recorder.seen.empty());
    }

    QTemporaryDir dir;
};

// CRLF lines, hyphens, apostrophes, plurals, capitals, a word hyphenated across a line end and
// UTF-8 accents, so each rule in kRules changes the resulting words.
const QByteArray kText = "The well-known cats' toys: Cats and DOGS don't like the cat's "
                         "toys.\r\nRe-read the dogs' rules; the Rules are rules!\r\n\r\n"
                         "Mr O'Neil's x-ray -- the end--and the start \"quoted\" word-\r\n"
                         "continues with caf\xC3\xA9s and na\xC3\xAFve glasses.\r\n";

TEST_F(OccurrenceRunTest, ReportsEachWordAsOftenAsTheCountUnderEveryRule)
{
    // Written files plus fixtures for each kind of reader: HTML, DOCX, ODT, EPUB, PDF, UTF-8 text
    // with a BOM, PHP and XML with CDATA.
    const QStringList inputs = {
        file("text.txt", kText),
        file("page.html",
             "<html><head><title>Head words</title></head><body>\n<p>The <b>cats</b> sat; "
             "the&nbsp;dogs<!-- hidden words --> ran &amp; ran.</p>\n<script>var hidden = "
             "1;</script><p>Caf&eacute; CATS</p></body></html>\n"),
        file("code.php", "<?php echo 'hidden'; ?>Visible cats and dogs <? more ?> here\n"),
        FixturePath("id_pr01.html"),
        FixturePath("features_pydocx.docx"),
        DocumentFixturePath("features.docx"),
        DocumentFixturePath("features.odt"),
        DocumentFixturePath("features.epub"),
        DocumentFixturePath("same_text.pdf"),
        FixturePath("es_apa_utf8_bom.txt"),
        FixturePath("orchard.php"),
        FixturePath("orchard_cdata.xml"),
    };
    for (const Rules& rules : kRules)
        expectSameAsCount(inputs, rules);
}

TEST_F(OccurrenceRunTest, AFileAloneTheClipboardAndALongLineInPieces)
{
    // One file, read as the window reads it.
    TestRun counted;
    // countFile reads settings.InputFile, not run.inputs.
    counted.settings.InputFile = file("one.txt", kText);
    ASSERT_TRUE(countFile(counted.run));
    TestRun again;
    again.settings.InputFile = counted.settings.InputFile;
    Recorder recorder;
    ASSERT_TRUE(streamOccurrences(again.run, recorder));
    EXPECT_EQ(recorder.frequencies(), tableFrequencies(counted.run.count.table));
    EXPECT_EQ(recorder.seen.front().input, counted.settings.InputFile);

    // A line longer than the pieces it is counted in keeps its number.
    TestRun longCount;
    QByteArray longLine;
    for (int i = 0; i < 400; ++i)
        longLine += "alpha beta, gamma. ";
    longCount.settings.InputFile = file("long.txt", "opening\n" + longLine + "\nclosing\n");
    longCount.run.longLineBytes = 64;
    Recorder longRecorder;
    ASSERT_TRUE(streamOccurrences(longCount.run, longRecorder));
    EXPECT_EQ(longRecorder.frequencies().value(QStringLiteral("gamma")), 400);
    for (const Recorded& r : longRecorder.seen)
        EXPECT_EQ(r.line, r.word == u"opening" ? 1 : r.word == u"closing" ? 3 : 2);

    // The clipboard: the text the count read, reported line by line in its own case.
    TestRun clip;
    clip.settings.source = Source::Clipboard;
    const QString text = QStringLiteral("First Line here\r\nSecond line, here\n\nFourth");
    Recorder clipRecorder;
    // For the clipboard source, the text itself is passed to streamOccurrences.
    ASSERT_TRUE(streamOccurrences(clip.run, clipRecorder, text));
    ASSERT_EQ(clipRecorder.seen.size(), 7u);
    EXPECT_EQ(clipRecorder.seen[0].word, u"first");
    EXPECT_EQ(clipRecorder.seen[0].text, u"First");
    EXPECT_EQ(clipRecorder.seen[0].input, u"clipboard");
    // The stored line text has no line ending.
    EXPECT_EQ(clipRecorder.lines.value(2), u"Second line, here");
    EXPECT_EQ(clipRecorder.seen[6].line, 4);
    EXPECT_TRUE(clipRecorder.seen[6].sentenceStart); // after an empty line
    EXPECT_FALSE(clipRecorder.seen[3].sentenceStart);
    TestRun clipCount;
    clipCount.settings.source = Source::Clipboard;
    ASSERT_TRUE(countClipboard(clipCount.run, text));
    EXPECT_EQ(clipRecorder.frequencies(), tableFrequencies(clipCount.run.count.table));
}

TEST_F(OccurrenceRunTest, LinesPlacesAndSentences)
{
    TestRun t;
    t.run.inputs = {
        file("a.txt", "One two. Three: four\nfive six\n\nseven\n   \neight nine? ten\n"),
        file("b.html", "<p>alpha beta</p><p>gamma</p> delta<br>epsilon &amp; zeta\n"),
        file("c.txt", "last words\n"),
    };
    // Short words such as "two" and "six" must be reported here.
    t.settings.IgnoreShortWords = false;
    Recorder r;
    ASSERT_TRUE(streamOccurrences(t.run, r));
    struct Expected {
        const char* word;
        qint64 line;
        bool sentenceStart;
    };
    const Expected expected[] = {
        {"one", 1, true},   {"two", 1, false},   {"three", 1, true},   {"four", 1, true},
        {"five", 2, false}, {"six", 2, false},   {"seven", 4, true},   {"eight", 6, true},
        {"nine", 6, false}, {"ten", 6, true},    {"alpha", 1, true},   {"beta", 1, false},
        {"gamma", 1, true}, {"delta", 1, true},  {"epsilon", 1, true}, {"zeta", 1, false},
        {"last", 1, true},  {"words", 1, false},
    };
    ASSERT_EQ(r.seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].word);
        EXPECT_EQ(r.seen[i].word, QString::fromUtf8(expected[i].word));
        EXPECT_EQ(r.seen[i].text, QString::fromUtf8(expected[i].word));
        EXPECT_EQ(r.seen[i].line, expected[i].line);
        EXPECT_EQ(r.seen[i].sentenceStart, expected[i].sentenceStart);
    }
    // The markup is out of the line's text, each region a space.
    EXPECT_EQ(r.seen[10].input, t.run.inputs[1]);
    EXPECT_EQ(r.lines.value(1).left(4), u"last");
}

TEST_F(OccurrenceRunTest, StopsWhenAsked)
{
    TestRun t;
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += "alpha beta gamma\n";
    t.settings.InputFile = file("s.txt", text);
    // The host calls this hook at each stop point; at the twentieth it asks the run to stop.
    t.host.onStopPoint = [&] {
        if (t.host.stopPoints == 20)
            t.run.stopRequested = true;
    };
    Recorder r;
    // A stopped reading returns false and reports fewer than the 300 words of the 100 lines.
    EXPECT_FALSE(streamOccurrences(t.run, r));
    EXPECT_LT(r.seen.size(), 300u);
}

} // namespace
