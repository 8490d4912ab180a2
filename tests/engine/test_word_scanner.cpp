#include "engine/word_scanner.h"

#include "engine/comment_markers.h"
#include "engine/word_table.h"
#include "qstring_printer.h"
#include "recording_feedback.h"
#include "settings/settings.h"
#include "table_entry.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

// The scanner through its own interface: a rules snapshot, its regions, a table and feedback
// passed in.

namespace {

struct ScannerRun {
    Settings settings;
    WordScanner scanner;
    WordTable table;
    RecordingFeedback feedback;

    ScannerRun() { setRules(); }
    void setRules(const QString& wordsToIgnore = {}, const QStringList& commonWords = {})
    {
        scanner.setRules(WordRules::forCounting(settings, wordsToIgnore, commonWords, true));
    }
    void setCComments()
    {
        WordScanner::Regions regions;
        regions.count = 2;
        regions.starts[0] = "/*";
        regions.ends[0] = "*/";
        regions.starts[1] = "//";
        scanner.setRegions(regions);
    }
    void scan(QString line)
    {
        line = line.toLower();
        line.reserve(line.size() + 16);
        line += u' ';
        scanner.scanLine(line, table, feedback);
    }
    // word:n for n > 1, in word order.
    QString words()
    {
        QStringList parts;
        for (qint32 i = 1; i <= table.wordCount(); ++i) {
            const TableEntry e = entryOf(table, i);
            parts << (e.frequency > 1 ? e.word + u':' + QString::number(e.frequency) : e.word);
        }
        parts.sort();
        return parts.join(u' ');
    }
};

// Asks to stop through its flag once a number of new words were reported.
class StopAfterNewWords : public RecordingFeedback {
public:
    explicit StopAfterNewWords(int n) : m_n(n) { showWords = true; }
    void newWord(QStringView word) override
    {
        RecordingFeedback::newWord(word);
        if (newWords.size() == m_n)
            stop = true;
    }

private:
    int m_n;
};

TEST(WordScanner, StopIsSeenRightAfterTheWordThroughEitherWay)
{
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        // Through the flag.
        ScannerRun run;
        StopAfterNewWords flagged(n);
        QString line = QStringLiteral("alpha beta gamma delta alpha ");
        run.scanner.scanLine(line, run.table, flagged);
        EXPECT_EQ(run.scanner.wordsMet(), n);
        EXPECT_EQ(run.table.wordCount(), n);
        EXPECT_EQ(flagged.questions, 0);

        // Through the question, asked after every word.
        ScannerRun asked;
        asked.feedback.onStopQuestion = [&] { return asked.feedback.questions == n; };
        asked.scan("alpha beta gamma delta alpha");
        EXPECT_EQ(asked.scanner.wordsMet(), n);
        EXPECT_EQ(asked.feedback.questions, n);
    }
    // Without a stop every word is asked about once; a word met again is counted all the same.
    ScannerRun run;
    run.feedback.onStopQuestion = [] { return false; };
    run.scan("alpha beta alpha beta alpha");
    run.scan("alpha beta alpha beta alpha");
    EXPECT_EQ(run.feedback.questions, 10);
    EXPECT_EQ(run.words(), "alpha:6 beta:4");
}

TEST(WordScanner, NewWordsAndDistinctCountsAreReported)
{
    ScannerRun run;
    run.feedback.showWords = true;
    run.scan("the cat and the dog and the bird");
    EXPECT_EQ(run.feedback.newWords, QStringList({"the", "cat", "and", "dog", "bird"}));
    run.scan("one two three four five six");
    EXPECT_EQ(run.feedback.distinct, std::vector<qint32>({10}));
}

TEST(WordScanner, CandidateAtReadsOneRun)
{
    struct Case {
        const char* name;
        QString line;
        qsizetype start;
        QString word;
        qsizetype next;
    };
    const Case cases[] = {
        {"plain", "alpha beta ", 0, "alpha", 5},
        {"second", "alpha beta ", 6, "beta", 10},
        {"trailing hyphens trimmed", "known-- x ", 0, "known", 7},
        {"no vowel dropped", "nth x ", 0, "", 3},
        {"contraction stem dropped", "didn t ", 0, "", 4},
    };
    ScannerRun run;
    run.settings.AllowWordsWithHyphens = 1;
    run.setRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qsizetype pos = c.start;
        EXPECT_EQ(run.scanner.candidateAt(c.line, pos), c.word);
        EXPECT_EQ(pos, c.next);
    }
}

TEST(WordScanner, ARegionGoesOnAcrossLinesUntilANewText)
{
    ScannerRun run;
    run.setCComments();
    run.scan("alpha /* beta");
    EXPECT_EQ(run.scanner.openRegion(), 0);
    run.scan("gamma */ delta // epsilon");
    EXPECT_EQ(run.scanner.openRegion(), -1);
    run.scan("/* zeta");
    run.scanner.startText();
    run.scan("eta");
    EXPECT_EQ(run.words(), "alpha delta eta");
}

TEST(WordScanner, RulesAreTheSnapshotGiven)
{
    ScannerRun run;
    run.settings.IgnoreNoVowel = 0;
    run.setRules();
    run.settings.IgnoreNoVowel = 1; // not seen until the rules are set again
    run.scan("nth cat");
    EXPECT_EQ(run.words(), "cat nth");
    run.settings.IgnoreCommonWords = 1;
    run.setRules(" dog ", {"bird"});
    run.scan("nth cat dog bird");
    EXPECT_EQ(run.words(), "cat:2 nth");
    // Every word the rules keep is met, whatever the lists say.
    EXPECT_EQ(run.scanner.wordsMet(), 2 + 3);
}

TEST(WordScanner, AWordListGoesToTheTableAsItIs)
{
    ScannerRun run;
    run.scanner.setRules(WordRules::forWordList(run.settings, QStringLiteral("'")));
    run.setCComments();
    run.scan("didn cats o'clock // not this");
    EXPECT_EQ(run.words(), "cats didn o'clock");
    EXPECT_EQ(run.scanner.wordsMet(), 0);
}

TEST(WordScanner, RunsMetBeforeFollowTheTableTheyAreCountedIn)
{
    // One scanner, tables made afresh or changed between lines: what it remembers of the runs
    // it met must not count a word in another table's entry.
    ScannerRun run;
    run.scan("alpha beta alpha");
    WordTable other;
    QString line = QStringLiteral("beta gamma beta ");
    run.scanner.scanLine(line, other, run.feedback);
    EXPECT_EQ(other.wordCount(), 2);
    EXPECT_EQ(other.word(1).toString(), "beta");
    EXPECT_EQ(other.frequency(1), 2);
    run.table.clear();
    run.scan("gamma alpha gamma");
    EXPECT_EQ(run.words(), "alpha gamma:2");
    run.table = other; // a copy is another table too
    run.scan("gamma beta");
    EXPECT_EQ(run.words(), "beta:3 gamma:2");
    run.table.finishReading(); // entries put in word order
    run.scan("gamma beta alpha");
    EXPECT_EQ(run.words(), "alpha beta:4 gamma:3");
}

TEST(WordScanner, RunsMetAgainAreLeftOutOrCountedAsTheRulesAndListsSay)
{
    // Each text is scanned with the rules and lists of its step, one scanner and one table for
    // all steps; every word occurs more than once, so that its later occurrences are settled by
    // what the scanner remembers of the first.
    struct Step {
        QString wordsToIgnore;
        QStringList commonWords;
        QString line;
    };
    struct Case {
        const char* name;
        void (*settings)(Settings&);
        std::vector<Step> steps;
        QString words;
        qint32 met;
    };
    const auto plain = [](Settings&) {};
    const auto common = [](Settings& s) { s.IgnoreCommonWords = 1; };
    const auto only7bit = [](Settings& s) { s.Only7bitASCII = 1; };
    const QString longRun(70, u'x');
    const Case cases[] = {
        {"common words",
         common,
         {{"", {"and", "the"}, "the cat and the dog the cat"}},
         "cat:2 dog",
         7},
        {"words to ignore change between texts",
         plain,
         {{" lord ", {}, "lord god lord"}, {" god ", {}, "lord god lord"}},
         "god lord:2",
         6},
        {"common words change between texts",
         common,
         {{"", {"cat"}, "cat dog cat"}, {"", {"dog"}, "cat dog cat"}},
         "cat:2 dog",
         6},
        {"a list set, then none",
         plain,
         {{" cat ", {}, "cat dog cat"}, {"", {}, "cat dog cat"}},
         "cat:2 dog:2",
         6},
        {"7-bit rule on Latin-1 runs",
         only7bit,
         {{"", {}, QStringLiteral("caf\u00e9 cafe caf\u00e9 na\u00efve naive")}},
         "cafe naive",
         5},
        {"7-bit rule on runs beyond Latin-1",
         only7bit,
         {{"",
           {},
           QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2 cat \u03bb\u03cc\u03b3\u03bf\u03c2")}},
         "cat",
         3},
        {"runs beyond Latin-1 in a list",
         plain,
         {{QStringLiteral(" \u03bb\u03cc\u03b3\u03bf\u03c2 "),
           {},
           QStringLiteral("\u03bb\u03cc\u03b3\u03bf\u03c2 \u03b1\u03c1\u03c7\u03ae "
                          "\u03bb\u03cc\u03b3\u03bf\u03c2 \u03b1\u03c1\u03c7\u03ae")}},
         QStringLiteral("\u03b1\u03c1\u03c7\u03ae:2"),
         4},
        {"Latin-1 letters that differ in their top bit",
         plain,
         {{QStringLiteral(" caf\u00e9 "),
           {},
           QStringLiteral("caf\u00e9 caf\u00ff caf\u00e9 caf\u00ff cafi")}},
         QStringLiteral("cafi caf\u00ff:2"),
         5},
        {"long runs that share their first eight letters",
         common,
         {{"",
           {"misunderstanding"},
           "misunderstanding misunderstandings misunderstanding "
           "misunderstandings misunderstand"}},
         "misunderstand misunderstandings:2",
         5},
        {"a run too long to be remembered",
         common,
         {{"", {"the"}, "the " + longRun + " the cat the " + longRun + " cat"}},
         "cat:2",
         5},
        {"letter case significant, lists in lower case",
         [](Settings& s) {
             s.CaseSignificant = 1;
             s.IgnoreCommonWords = 1;
         },
         {{" dog ", {"the"}, "The cat the Cat THE Dog dog cat Cat"}},
         "Cat:2 cat:2",
         9},
        {"plurals left out as their singulars",
         [](Settings& s) { s.DropFinalS = 1; },
         {{" lord ", {}, "lords lord lords gods god"}},
         "god:2",
         5},
        {"words without a vowel are not met",
         [](Settings& s) {
             s.IgnoreNoVowel = 1;
             s.IgnoreCommonWords = 1;
         },
         {{"", {"cat"}, "nth cat nth dog cat"}},
         "dog",
         3},
        {"trailing hyphens go before the lists",
         [](Settings& s) { s.AllowWordsWithHyphens = 1; },
         {{" well ", {}, "well- well well-known well- well-known"}},
         "well-known:2",
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScannerRun run;
        c.settings(run.settings);
        for (const Step& step : c.steps) {
            run.setRules(step.wordsToIgnore, step.commonWords);
            QString line = run.settings.CaseSignificant ? step.line : step.line.toLower();
            line.reserve(line.size() + 16);
            line += u' ';
            run.scanner.scanLine(line, run.table, run.feedback);
        }
        EXPECT_EQ(run.words(), c.words);
        EXPECT_EQ(run.scanner.wordsMet(), c.met);
    }
}

} // namespace

// A line of bytes counts as the same line decoded would: whether it is taken from its bytes or
// handed back for decoding, and whether its runs are met for the first time or again.
TEST(WordScanner, ALineOfBytesCountsAsTheLineDecoded)
{
    struct Case {
        std::string line;
        bool comments;
        bool takenFromBytes;
    };
    const std::string longRun(70, 'x');
    const Case cases[] = {
        {"The LORD said unto Moses, the lord said", false, true},
        {"Seven new words, then THE lord again", false, true},
        {"before " + longRun + " after Before", false, true},
        // New runs the rules trim, drop or leave as they are, among runs met before.
        {"Trailing- quotes\" xiv mmm isn't LORD's words- WORDS\" ab", false, true},
        {"well--known words", false, false},
        {"a tab\there", false, false},
        {"caf\xe9 au lait", false, false},
        {"code /* note */ more code", true, false},
        {"code without a marker", true, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.c_str());
        ScannerRun decoded;
        ScannerRun bytes;
        if (c.comments) {
            decoded.setCComments();
            bytes.setCComments();
        }
        const QByteArray raw = QByteArray::fromStdString(c.line);
        // Twice: the runs are new, then met again.
        for (int pass = 0; pass < 2; ++pass) {
            decoded.scan(QString::fromLatin1(raw));
            const bool taken = bytes.scanner.scanAsciiLine(raw, true, bytes.table, bytes.feedback);
            EXPECT_EQ(taken, c.takenFromBytes);
            if (!taken)
                bytes.scan(QString::fromLatin1(raw));
        }
        EXPECT_EQ(bytes.words(), decoded.words());
        EXPECT_EQ(bytes.scanner.wordsMet(), decoded.scanner.wordsMet());
    }
    // A stop is seen right after the word, among runs met before and new ones alike.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        ScannerRun run;
        StopAfterNewWords flagged(n);
        EXPECT_TRUE(run.scanner.scanAsciiLine("alpha beta gamma delta", true, run.table, flagged));
        EXPECT_EQ(run.scanner.wordsMet(), n);
        EXPECT_EQ(run.table.wordCount(), n);
    }
}

// Of a web page, an ASCII line whose entities stand for ASCII characters is counted from its
// bytes with its markup skipped; the words, the words met and the region left open are those of
// the decoded line's scan, line after line.
TEST(WordScanner, AWebPageLineOfBytesCountsAsTheLineDecoded)
{
    struct Case {
        const char* extension;
        std::vector<std::string> lines;
        std::vector<bool> takenFromBytes;
    };
    const Case cases[] = {
        {"html",
         {"<p>Tom &amp; Jerry &quot;said&quot; <em>hello</em> world's</p>",
          "<p>Tom &AMP; Jerry, again &#39;hello&#39; &#65;&#66;c</p>"},
         {true, true}},
        // An entity that stands for a character outside ASCII needs the file's encoding.
        {"html", {"caf&eacute; &#8217;quoted&#8217; no&nbsp;break &mdash; dash"}, {false}},
        // "&lt;" becomes a "<" that begins a region of the decoded line.
        {"html", {"a &lt;b&gt; c &lt;unended words here"}, {true}},
        // Regions that go on to the next line, and text around them.
        {"html",
         {"before <!-- a comment", "still inside --> after <script>var x = 1;",
          "more script</script> text <a href=\"x\"", "title=\"y\">linked</a> end"},
         {true, true, true, true}},
        {"html", {"two--hyphens &amp; a\ttab <b>bold</b>"}, {true}},
        {"html", {"<p>caf\xc3\xa9 in UTF-8</p>"}, {false}},
        {"xml", {"<?xml version=\"1.0\"?><a>text &amp; <![CDATA[data <x>]]> more</a>"}, {true}},
        {"php", {"<?php echo 1; // a comment", "/* block */ text &amp; words"}, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front().c_str());
        ScannerRun decoded;
        ScannerRun bytes;
        const WordScanner::Regions regions =
            regionsForExtension(decoded.settings, QString::fromLatin1(c.extension));
        decoded.scanner.setRegions(regions);
        bytes.scanner.setRegions(regions);
        // Twice: the runs are new, then met again.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < c.lines.size(); ++i) {
                SCOPED_TRACE(i);
                const QByteArray raw = QByteArray::fromStdString(c.lines[i]);
                decoded.scan(QString::fromUtf8(raw));
                const bool taken =
                    bytes.scanner.scanAsciiLine(raw, true, bytes.table, bytes.feedback);
                EXPECT_EQ(taken, c.takenFromBytes[i]);
                if (!taken)
                    bytes.scan(QString::fromUtf8(raw));
                EXPECT_EQ(bytes.scanner.openRegion(), decoded.scanner.openRegion());
            }
        }
        EXPECT_EQ(bytes.words(), decoded.words());
        EXPECT_EQ(bytes.scanner.wordsMet(), decoded.scanner.wordsMet());
    }
}
