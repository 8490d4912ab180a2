// A big text file is counted in chunks side by side: every count must be what one thread reading
// it line by line gives, whatever the markup, the regions open across chunk boundaries, the HTML
// head, the encoding and the word rules. Chunks are made small here so that every kind of
// boundary occurs.
#include "file_helpers.h"
#include "random_text.h"
#include "run/file_counting_loop.h"
#include "test_run.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace random_text;

// What a count left in its run: the table in the order words came in, and the occurrences.
struct Counted {
    QStringList words;
    std::vector<qint32> frequencies;
    std::vector<qint32> files;
    qint32 occurrences = 0;
    bool operator==(const Counted&) const = default;
};

void PrintTo(const Counted& c, std::ostream* os)
{
    *os << c.words.size() << " words, " << c.occurrences << " occurrences:";
    for (qsizetype i = 0; i < c.words.size() && i < 40; ++i)
        *os << " " << c.words[i].toStdString() << "=" << c.frequencies[size_t(i)] << "/"
            << c.files[size_t(i)];
}

Counted countedOf(CountingRun& run)
{
    Counted c;
    const WordTable& table = run.count.table;
    for (qint32 i = 1; i <= table.wordCount(); ++i) {
        c.words << table.word(i).toString();
        c.frequencies.push_back(table.frequency(i));
        c.files.push_back(table.files(i));
    }
    c.occurrences = run.count.totalOccurrences;
    return c;
}

// How a test sets up a run: settings, word lists and the encoding chosen beforehand.
using RunSetup = void (*)(TestRun&);

struct Variant {
    const char* name;
    RunSetup setup;
};

// The settings variants of the reference outputs that bear on counting.
const Variant kVariants[] = {
    {"defaults", [](TestRun&) {}},
    {"case, plurals",
     [](TestRun& t) {
         t.settings.CaseSignificant = 1;
         t.settings.DropFinalS = 1;
     }},
    {"apostrophes, numerals, no hyphens",
     [](TestRun& t) {
         t.settings.AllowWordsWithApostrophes = 1;
         t.settings.AllowWordsWithNumerals = 1;
         t.settings.AllowWordsWithHyphens = 0;
     }},
    {"common and short words",
     [](TestRun& t) {
         t.settings.IgnoreCommonWords = 1;
         t.lists.commonWords = {QStringLiteral("and"), QStringLiteral("of"), QStringLiteral("the")};
         t.lists.commonWordsLoaded = true;
         t.settings.IgnoreShortWords = 1;
         t.settings.ShortWordSize = 4;
     }},
    {"7-bit, vowels, words to ignore",
     [](TestRun& t) {
         t.settings.Only7bitASCII = 1;
         t.settings.IgnoreNoVowel = 0;
         t.settings.WordsToIgnore = QStringLiteral("the of");
         t.lists.wordsToIgnore = QStringLiteral(" of the ");
     }},
    {"UTF-8 chosen",
     [](TestRun& t) {
         t.settings.UTF8 = 1;
         t.run.encodingChosen = true;
     }},
    {"ANSI chosen, no comment markers",
     [](TestRun& t) {
         t.settings.UTF8 = 0;
         t.run.encodingChosen = true;
         t.settings.AllowCommentMarkers = 0;
     }},
};

struct Parallel {
    int jobs = 1;
    qint64 chunkBytes = qint64(8) << 20;
    qsizetype longLineBytes = qsizetype(1) << 20;
};

// Counts inputs (one: countFile; several: countInputs) as set up, with jobs threads.
Counted count(const QStringList& inputs, RunSetup setup, const Parallel& parallel,
              const std::function<void(TestRun&)>& during = {})
{
    TestRun t;
    t.run.stopPointsWhileScanning = false;
    setup(t);
    t.run.jobs = parallel.jobs;
    t.run.chunkBytes = parallel.chunkBytes;
    t.run.longLineBytes = parallel.longLineBytes;
    if (during)
        during(t);
    if (inputs.size() == 1) {
        t.settings.InputFile = inputs.first();
        EXPECT_TRUE(countFile(t.run));
    } else {
        t.run.inputs = inputs;
        EXPECT_TRUE(countInputs(t.run));
    }
    return countedOf(t.run);
}

// The same count with one thread and in small chunks side by side.
void expectSameInChunks(const QStringList& inputs, RunSetup setup,
                        qsizetype longLineBytes = qsizetype(1) << 20)
{
    const Counted one = count(inputs, setup, {1, qint64(8) << 20, longLineBytes});
    for (qint64 chunkBytes : {1024, 128}) {
        SCOPED_TRACE(chunkBytes);
        EXPECT_EQ(count(inputs, setup, {4, chunkBytes, longLineBytes}), one);
    }
}

class ParallelCounting : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ParallelCounting, FixturesCountAsOneThread)
{
    QStringList inputs;
    for (const QString& name :
         QDir(QStringLiteral(KVT_FIXTURES_DIR))
             .entryList({"*.txt", "*.html", "*.php", "*.xml"}, QDir::Files, QDir::Name))
        inputs << QStringLiteral(KVT_FIXTURES_DIR "/") + name;
    // UTF-16 and UTF-32 texts are read whole by one thread: the same counts.
    for (const QString& name : QDir(QStringLiteral(KVT_FIXTURES_DIR "/encodings"))
                                   .entryList({"*.txt"}, QDir::Files, QDir::Name))
        inputs << QStringLiteral(KVT_FIXTURES_DIR "/encodings/") + name;
    inputs << QStringLiteral(KVT_DATA_DIR "/sample.txt");
    // Texts of the reference outputs that the fixtures touch only lightly.
    inputs << write("comments.txt",
                    "one /* comment\nstill comment */ two // rest of line\nthree /* a */ four\n");
    inputs << write("page.htm",
                    "<!DOCTYPE html>\n<html><head><title>Title words</title>\n<style>p {color: "
                    "red}</style></head>\n<body><p>Body &amp; soul, caf&eacute; &#233;t&#xE9;"
                    "</p>\n<script>var x = 1;</script><!-- a comment\nspanning --> after"
                    "</body></html>\n");
    for (const QString& input : inputs) {
        for (const Variant& variant : kVariants) {
            SCOPED_TRACE(QFileInfo(input).fileName().toStdString() + ", " + variant.name);
            expectSameInChunks({input}, variant.setup);
        }
    }
}

TEST_F(ParallelCounting, RandomMarkupCountsAsOneThread)
{
    struct Kind {
        const char* extension;
        QByteArray head;
    };
    const Kind kinds[] = {
        {"txt", ""},
        {"txt", "\xEF\xBB\xBF"},
        {"htm", "<!DOCTYPE html><html><head><title>hidden</title></head>\r\n"},
        {"html", "<!DOCTYPE html><head><meta charset=utf-8><title>hidden</title></head>\n"},
        {"htm", ""},
        {"xml", "<?xml version=\"1.0\"?>\n"},
        {"php", ""},
    };
    std::mt19937 random(31);
    for (const Kind& kind : kinds) {
        for (const Rules& rules : kRules) {
            SCOPED_TRACE(std::string(kind.extension) + ", " + rules.name);
            const QString path = write(QStringLiteral("r.") + kind.extension,
                                       kind.head + randomText(random, 40, 60));
            static void (*apply)(Settings&);
            apply = rules.apply;
            const RunSetup setup = [](TestRun& t) { apply(t.settings); };
            expectSameInChunks({path}, setup);
            // Long lines in pieces within chunks.
            expectSameInChunks({path}, setup, 64);
        }
    }
}

// Lines of plain words, numbered so that each line's words are its own.
QByteArray wordLines(const char* stem, int first, int count)
{
    QByteArray text;
    for (int i = first; i < first + count; ++i)
        text += QByteArray(stem) + QByteArray::number(i) + " common words here and there\n";
    return text;
}

TEST_F(ParallelCounting, StateAcrossChunkBoundaries)
{
    const RunSetup comments = [](TestRun& t) {
        t.settings.AllowCommentMarkers = 1;
        t.settings.StartComment[0] = QStringLiteral("/*");
        t.settings.EndComment[0] = QStringLiteral("*/");
    };
    const RunSetup defaults = [](TestRun&) {};
    struct Case {
        const char* name;
        const char* file;
        QByteArray text;
        RunSetup setup;
    };
    // Each line is about 40 bytes: a chunk of 1 KB holds some 25 of them.
    const Case cases[] = {
        {"a comment opened in one chunk and closed three chunks later", "c.txt",
         wordLines("before", 0, 30) + "open /* " + wordLines("hidden", 0, 100) + "*/ after\n" +
             wordLines("after", 0, 30),
         comments},
        {"a tag across a boundary", "t.html",
         wordLines("before", 0, 24) + "<a\n" + QByteArray(1500, ' ') + "\nhref=\"hidden\"\n" +
             wordLines("hidden", 0, 30).replace('\n', ' ') + "\n>after\n" +
             wordLines("after", 0, 30),
         defaults},
        {"a comment of markup over several chunks", "m.htm",
         wordLines("before", 0, 30) + "<!-- " + wordLines("hidden", 0, 100) + "--> after\n" +
             wordLines("after", 0, 30),
         defaults},
        {"a script and CDATA over several chunks", "s.xml",
         "<?xml version=\"1.0\"?>\n" + wordLines("before", 0, 30) + "<![CDATA[ " +
             wordLines("shown", 0, 60) + "]]>" + "<!-- " + wordLines("hidden", 0, 60) +
             "--> after\n" + wordLines("after", 0, 30),
         defaults},
        {"an HTML head across the first boundary, declaring UTF-8", "h.html",
         "<!DOCTYPE html>\n<html><head>\n<title>" + wordLines("hidden", 0, 60) +
             "</title>\n<meta charset=\"utf-8\">\n</head><body>caf\xC3\xA9 " +
             wordLines("body", 0, 100)
                 .replace("here", "\xC3\xBC"
                                  "ber"),
         defaults},
        {"a head that never ends", "n.html",
         "<!DOCTYPE html>\n<html><head>\n<title>" + wordLines("hidden", 0, 100), defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromUtf8(c.file), c.text);
        expectSameInChunks({path}, c.setup);
        const Counted counted = count({path}, c.setup, {4, 1024});
        EXPECT_FALSE(counted.words.contains(QStringLiteral("hidden0")));
        EXPECT_FALSE(counted.words.contains(QStringLiteral("hidden99")));
    }
}

TEST_F(ParallelCounting, SeveralInputsCountAsOneThread)
{
    std::mt19937 random(5);
    const QStringList inputs = {
        write("a.txt", wordLines("a", 0, 200)),
        write("small.txt", "a0 small common\n"),
        write("b.html",
              "<!DOCTYPE html><head><title>hidden</title></head>\n" + randomText(random, 30, 60)),
        write("c.php", randomText(random, 30, 60)),
        write("d.txt", wordLines("a", 100, 200)),
    };
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        expectSameInChunks(inputs, variant.setup);
    }
}

// The chunks' words are added up in parts, one a worker: whatever the number of parts, and
// whether the run's table is empty or holds an input's words already, the table is one thread's.
TEST_F(ParallelCounting, AnyNumberOfWorkersAddsUpAsOneThread)
{
    std::mt19937 random(11);
    QByteArray mixed;
    for (int i = 0; i < 40; ++i)
        mixed += wordLines(i % 2 ? "odd" : "even", i * 37 % 400, 50) + randomText(random, 3, 20);
    const QString big = write("big.txt", mixed);
    const QString first = write("first.txt", wordLines("even", 0, 300));
    for (const QStringList& inputs : {QStringList{big}, QStringList{first, big}}) {
        SCOPED_TRACE(inputs.size());
        const Counted one = count(inputs, [](TestRun&) {}, {1});
        for (int jobs : {2, 3, 8}) {
            SCOPED_TRACE(jobs);
            EXPECT_EQ(count(inputs, [](TestRun&) {}, {jobs, 1024}), one);
        }
    }
}

TEST_F(ParallelCounting, StopEndsEveryWorkerAndKeepsTheTextBeforeIt)
{
    const QString path = write("big.txt", wordLines("w", 0, 20000));
    const Counted whole = count({path}, [](TestRun&) {}, {1});
    for (int stopAt : {1, 2, 5}) {
        SCOPED_TRACE(stopAt);
        int stopPoints = 0;
        bool stoppedRun = false;
        const Counted stopped = count(
            {path}, [](TestRun&) {}, {4, 1024},
            [&](TestRun& t) {
                t.host.onStopPoint = [&] {
                    if (++stopPoints == stopAt)
                        t.run.stopRequested = true;
                    stoppedRun = t.run.stopRequested;
                };
            });
        EXPECT_TRUE(stoppedRun);
        // What was counted is a beginning of the text: its words in their order, each as often
        // as there or less.
        ASSERT_LE(stopped.words.size(), whole.words.size());
        EXPECT_LT(stopped.occurrences, whole.occurrences);
        for (qsizetype i = 0; i < stopped.words.size(); ++i) {
            EXPECT_EQ(stopped.words[i], whole.words[i]);
            EXPECT_LE(stopped.frequencies[size_t(i)], whole.frequencies[size_t(i)]);
        }
    }
}

TEST_F(ParallelCounting, WordsShownAsOneThreadShowsThem)
{
    std::mt19937 random(3);
    const QString path = write("shown.htm", randomText(random, 60, 60));
    const auto shown = [&](int jobs, RunProgress& progress) {
        TestRun t;
        t.run.stopPointsWhileScanning = false;
        t.run.jobs = jobs;
        t.run.chunkBytes = 1024;
        t.host.setSuppressWords(false);
        t.settings.InputFile = path;
        EXPECT_TRUE(countFile(t.run));
        progress = t.host.lastProgress;
        return t.host.outputText();
    };
    RunProgress one;
    RunProgress parallel;
    const QString words = shown(1, one);
    EXPECT_FALSE(words.isEmpty());
    EXPECT_EQ(shown(4, parallel), words);
    // The number of words found is that of the merged table once the count ends.
    EXPECT_EQ(parallel.distinctWords, one.distinctWords);
}

} // namespace
