// Several inputs shared out between worker threads: the whole run (its table, its listing, what
// it tells the user and the host, and in which order) must be what one thread gives, whatever
// the kinds of the inputs, their encodings, the questions they raise and their order.
#include "file_helpers.h"
#include "run/counting_run.h"
#include "run/file_counting_loop.h"
#include "test_run.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

namespace {

// Every report and message of a run, in the order they came.
struct CallLog {
    QStringList lines;
};

class LoggingHost final : public MemoryHost {
public:
    LoggingHost(CallLog& log, const Settings& settings) : m_log(log), m_settings(settings) {}
    void setOutputText(const QString& text) override
    {
        m_log.lines << QStringLiteral("box: ") + text;
        MemoryHost::setOutputText(text);
    }
    void appendOutput(const QString& text) override
    {
        m_log.lines << QStringLiteral("box+ ") + text;
        MemoryHost::appendOutput(text);
    }
    void inputSizeShown(InputSizeKind kind, const QString& text) override
    {
        m_log.lines << QStringLiteral("size %1: %2").arg(int(kind)).arg(text);
        MemoryHost::inputSizeShown(kind, text);
    }
    void settingChanged(RunSetting setting) override
    {
        // As the window reads it: the setting's value when it is reported.
        m_log.lines << QStringLiteral("setting %1: utf8 %2, 7-bit %3")
                           .arg(int(setting))
                           .arg(m_settings.UTF8)
                           .arg(m_settings.Only7bitASCII);
        MemoryHost::settingChanged(setting);
    }
    void distinctWordsFound(qint32 count) override
    {
        m_log.lines << QStringLiteral("distinct %1").arg(count);
    }
    void elapsedTimeStopped() override { m_log.lines << QStringLiteral("time stopped"); }
    void elapsedTimePaused(bool paused) override
    {
        m_log.lines << QStringLiteral("time paused %1").arg(paused);
    }
    void countersHidden() override { m_log.lines << QStringLiteral("counters hidden"); }
    void stateChanged(RunState s) override
    {
        m_log.lines << QStringLiteral("state %1").arg(int(s));
        MemoryHost::stateChanged(s);
    }

private:
    CallLog& m_log;
    const Settings& m_settings;
};

class LoggingPrompter final : public ScriptedPrompter {
public:
    explicit LoggingPrompter(CallLog& log) : m_log(log) {}
    Answer ask(const Message& message) override
    {
        const Answer a = ScriptedPrompter::ask(message);
        m_log.lines
            << QStringLiteral("ask %1: %2 -> %3").arg(message.title, message.prompt).arg(int(a));
        return a;
    }

private:
    CallLog& m_log;
};

// What a whole run gave.
struct Outcome {
    QStringList words;
    std::vector<qint32> frequencies;
    std::vector<qint32> files;
    qint32 occurrences = 0;
    qint32 inputCount = 0;
    qint32 counted = 0;
    qint32 skipped = 0;
    bool utf8 = false;
    bool only7bit = false;
    QString currentFolder;
    bool macAdviceShown = false;
    QString box;
    QStringList log;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << o.words.size() << " words, " << o.occurrences << " occurrences, " << o.counted
        << " counted, " << o.skipped << " skipped, utf8 " << o.utf8 << "\n";
    for (const QString& line : o.log)
        *os << "  " << line.left(160).toStdString() << "\n";
}

struct Variant {
    const char* name;
    void (*setup)(Settings&, CountingRun&);
    // The number of distinct words is reported as one thread reports it (a file counted in
    // chunks reports it as the chunks go, like the progress).
    bool distinctAsOneThread = true;
};

const Variant kVariants[] = {
    {"box unchecked", [](Settings&, CountingRun&) {}},
    // Every ANSI file asks whether to read it as UTF-8: those are checked at their turn.
    {"box checked", [](Settings& s, CountingRun&) { s.UTF8 = 1; }},
    // Every UTF-8 file asks.
    {"7-bit",
     [](Settings& s, CountingRun&) {
         s.UTF8 = 0;
         s.Only7bitASCII = 1;
     }},
    {"ANSI chosen, case",
     [](Settings& s, CountingRun& r) {
         s.UTF8 = 0;
         r.encodingChosen = true;
         s.CaseSignificant = 1;
     }},
    // Every file over 1 KB is cut into chunks, at its turn.
    {"small chunks", [](Settings&, CountingRun& r) { r.chunkBytes = 1024; }, false},
};

Outcome runWith(const QStringList& inputs, const Variant& variant, int jobs, bool wholeRun,
                const std::function<void(CountingRun&, MemoryHost&)>& during = {})
{
    CallLog log;
    Settings settings;
    WordLists lists;
    CountingSession session;
    LoggingHost host(log, settings);
    LoggingPrompter prompter(log);
    CountingRun run(settings, lists, session, host, prompter);
    run.stopPointsWhileScanning = false;
    run.jobs = jobs;
    run.inputs = inputs;
    variant.setup(settings, run);
    if (during)
        during(run, host);
    Outcome o;
    if (wholeRun) {
        runCount(run);
    } else {
        countInputs(run);
    }
    const WordTable& table = run.count.table;
    if (!wholeRun) {
        for (qint32 i = 1; i <= table.wordCount(); ++i) {
            o.words << table.word(i).toString();
            o.frequencies.push_back(table.frequency(i));
            o.files.push_back(table.files(i));
        }
    }
    o.occurrences = run.count.totalOccurrences;
    o.inputCount = run.count.inputCount;
    o.counted = run.inputsCounted;
    o.skipped = run.inputsSkipped;
    o.utf8 = settings.UTF8;
    o.only7bit = settings.Only7bitASCII;
    o.currentFolder = session.currentFolder;
    o.macAdviceShown = session.macAdviceShown;
    o.box = host.outputText();
    o.log = log.lines;
    if (!variant.distinctAsOneThread)
        o.log.removeIf([](const QString& line) { return line.startsWith(u"distinct "); });
    return o;
}

class ParallelInputs : public ::testing::Test {
protected:
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }

    // One of every kind of input: text in each encoding, web pages, documents, and inputs
    // refused or missing.
    QStringList everyKind()
    {
        QByteArray binary(2048, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char(i * 7);
        QByteArray longer;
        for (int i = 0; i < 300; ++i)
            longer += "line " + QByteArray::number(i) + " of a longer text /* open\r\n" +
                      "closed */ word" + QByteArray::number(i % 37) + " caf\xE9\r\n";
        return {
            file("ansi.txt", "caf\xE9 alpha beta /* a comment left open\r\nstill open\r\n"),
            file("utf8.txt", "caf\xC3\xA9 na\xC3\xAFve alpha \xE2\x80\x9Cquoted\xE2\x80\x9D\r\n"),
            FixturePath("id_ch08_cr.txt"),
            file("page.html", "<html><head><meta charset=\"utf-8\"><title>Title word</title>"
                              "</head>\n<body><p>caf\xC3\xA9 <b>bold</b> <!-- hidden\n"
                              "still hidden --> shown</p></body></html>\n"),
            FixturePath("id_pr01.html"),
            FixturePath("orchard_cdata.xml"),
            FixturePath("orchard.php"),
            file("binary.txt", binary),
            FixturePath("encodings/same_text_utf16le_bom.txt"),
            dir.filePath(QStringLiteral("missing.txt")),
            FixturePath("pt_apa_cp1252.txt"),
            DocumentFixturePath("same_text.docx"),
            file("empty.txt", ""),
            FixturePath("encodings/same_text_utf32be_bom.txt"),
            DocumentFixturePath("same_text.odt"),
            file("broken.docx", "not a zip at all\n"),
            FixturePath("es_apa_utf8_bom.txt"),
            DocumentFixturePath("same_text.pdf"),
            file("longer.txt", longer),
            FixturePath("id_ch08_cr.txt"),
            DocumentFixturePath("same_text.epub"),
            FixturePath("encodings/same_text_utf16be.txt"),
        };
    }

    QTemporaryDir dir;
};

TEST_F(ParallelInputs, EveryKindInEveryOrderGivesWhatOneThreadGives)
{
    const QStringList kinds = everyKind();
    QStringList reversed = kinds;
    std::reverse(reversed.begin(), reversed.end());
    QStringList shuffled = kinds;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(16));
    const QStringList orders[] = {kinds, reversed, shuffled};
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        for (const QStringList& inputs : orders) {
            SCOPED_TRACE(inputs.first().toStdString());
            for (bool wholeRun : {false, true}) {
                const Outcome one = runWith(inputs, variant, 1, wholeRun);
                ASSERT_GT(one.counted, 0);
                EXPECT_EQ(runWith(inputs, variant, 4, wholeRun), one);
            }
        }
    }
}

TEST_F(ParallelInputs, ManySmallFilesKeepTheirOrder)
{
    // Inputs in several groups of a worker's, each with words new to the run, so that the words
    // shown as found and every tenth distinct word tell the order of the merges.
    // Words of letters alone, each taken by the default rules.
    const auto letters = [](int n) {
        QByteArray w;
        do {
            w += char('a' + n % 26);
            n /= 26;
        } while (n > 0);
        return w;
    };
    QStringList inputs;
    for (int i = 0; i < 60; ++i) {
        QByteArray text;
        // Big enough that the inputs make several groups of a worker's.
        for (int j = 0; j < 400; ++j)
            text += "va" + letters(i) + "e" + letters(j % (i % 7 + 3)) + " common\n";
        inputs << file(QByteArray("f" + QByteArray::number(i) + ".txt").constData(), text);
    }
    const Variant& variant = kVariants[0];
    for (bool wholeRun : {false, true}) {
        const Outcome one = runWith(inputs, variant, 1, wholeRun);
        EXPECT_EQ(one.counted, 60);
        for (int jobs : {2, 4, 8})
            EXPECT_EQ(runWith(inputs, variant, jobs, wholeRun), one) << jobs;
    }
}

TEST_F(ParallelInputs, StopKeepsWholeInputsMergedBeforeIt)
{
    QStringList inputs;
    QByteArray text;
    for (int j = 0; j < 2000; ++j)
        text += "alpha beta gamma delta epsilon\n";
    for (int i = 0; i < 200; ++i)
        inputs << file(QByteArray("s" + QByteArray::number(i) + ".txt").constData(),
                       text + "only" + QByteArray(1, char('a' + i % 26)) + "\n");
    const Variant& variant = kVariants[0];
    const Outcome stopped =
        runWith(inputs, variant, 4, false, [](CountingRun& run, MemoryHost& host) {
            host.onStopPoint = [&run] {
                if (run.count.table.wordCount() > 5)
                    run.stopRequested = true;
            };
        });
    EXPECT_GT(stopped.counted, 0);
    EXPECT_LT(stopped.counted, 200);
    // Exactly the inputs before the stop, each whole.
    Outcome before = runWith(inputs.mid(0, stopped.counted), variant, 1, false);
    EXPECT_EQ(stopped.words, before.words);
    EXPECT_EQ(stopped.frequencies, before.frequencies);
    EXPECT_EQ(stopped.files, before.files);
    EXPECT_EQ(stopped.occurrences, before.occurrences);
    EXPECT_EQ(stopped.inputCount, stopped.counted);
}

} // namespace
