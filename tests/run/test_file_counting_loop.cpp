/*
 * Runs countFile and countInputs end to end on real files in a temporary folder, then checks the
 * word table, the window's labels, progress, run state and every message shown. Each test reuses
 * one fixture. LoopTest owns the settings, word lists, session, a LoopHost standing in for the
 * window and a ScriptedPrompter that records messages and hands out queued answers, and it binds
 * them all into one CountingRun. run sets the input path and calls countFile, and words reads the
 * resulting table back as a map from word to frequency. seedPreviousTable and expectRefused work
 * as a pair to show that a refused run clears the listing but keeps the table from before. Around
 * each test, SetUp and TearDown give the process a cache folder of its own and require it to be
 * left empty.
 */
#include "run/file_counting_loop.h"

#include "file_helpers.h"
#include "input/docx_extraction.h"
#include "input/text_file_type.h"
#include "input/zip_archive.h"
#include "support/files.h"
#include "support/program_text.h"
#include "test_run.h"
#include "zip_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The cache folder of the test program: a document run puts nothing there.
QString cacheFolder()
{
    // Resolved anew on each call, so it follows the test mode and application name that SetUp
    // sets; SetUp and TearDown both go through it.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// Messages put CR LF between their lines, so every expected prompt below is joined with this
// rather than a bare LF.
const QString kCrLf = QStringLiteral("\r\n");

// A host that lets a test act at the window's procedures the loop calls.
class LoopHost : public MemoryHost {
public:
    // Clearing barSeen on each state change lets the next report with a total count as a new bar.
    // The hook runs after the base host has recorded the state, so a test can spoil the file
    // between the checks and the reading.
    void stateChanged(RunState s) override
    {
        barSeen = false;
        MemoryHost::stateChanged(s);
        if (s == RunState::Reading && onReadingStarts)
            onReadingStarts();
    }
    // Runs that drew a progress bar.
    void progress(const RunProgress& p) override
    {
        // A report with totalBytes of 0 never counts as a bar. Only the first report with a total
        // after a state change raises progressBars, so a long run with many reports still adds
        // one.
        if (p.totalBytes > 0 && !barSeen) {
            barSeen = true;
            ++progressBars;
        }
        MemoryHost::progress(p);
    }
    bool barSeen = false;
    // Counts every call made through the host, the loop's included. Tests call
    // MemoryHost::setSuppressWords directly when they need a change that is not counted.
    void setSuppressWords(bool checked) override
    {
        ++suppressWordsChanges;
        MemoryHost::setSuppressWords(checked);
    }
    // Left empty by default; it is set only by the test that removes the input once reading
    // starts.
    std::function<void()> onReadingStarts;
    int progressBars = 0;
    int suppressWordsChanges = 0;
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode keeps standard paths away from the user's real folders; the application name
        // below then makes the folder unique to this process.
        QStandardPaths::setTestModeEnabled(true);
        // A cache folder of this process's own: test programs (and builds) run side by side.
        QCoreApplication::setApplicationName(
            QStringLiteral("kvtcount-test-loop-%1").arg(QCoreApplication::applicationPid()));
        // Starts from an empty folder, since TearDown fails the test if anything is found there.
        QDir(cacheFolder()).removeRecursively();
        // Stop points are also reported while a line is scanned, so onStopPoint hooks fire often.
        // Only the docx line test turns this off, to see one stop point per line.
        counting.stopPointsWhileScanning = true;
        // The box is ticked first and the counter then zeroed, so only the changes a run makes are
        // counted.
        host.setSuppressWords(true);
        host.suppressWordsChanges = 0;
    }
    void TearDown() override
    {
        // Checked before the folder is removed, so anything a run left there fails the test.
        EXPECT_TRUE(
            QDir(cacheFolder())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << "something was left in the cache folder";
        QDir(cacheFolder()).removeRecursively();
    }

    // A failed write fails the test, but the path is still returned and the test goes on.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString p = dir.path() + u'/' + name;
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }
    // Only InputFile is written here. OutputFile, UTF8 and the other settings carry over from run
    // to run within a test, which is why tests reset them themselves.
    bool run(const QString& input)
    {
        settings.InputFile = input;
        return countFile(counting);
    }
    QMap<QString, qint32> words() const
    {
        QMap<QString, qint32> m;
        // Table indices start at 1 and run to wordCount inclusive.
        for (qint32 i = 1; i <= counting.count.table.wordCount(); ++i)
            m.insert(counting.count.table.word(i).toString(), counting.count.table.frequency(i));
        return m;
    }
    // A table from an earlier run, which a refusal must leave as it is.
    void seedPreviousTable()
    {
        // Entry 0 is left default and the table counts from 1, so this gives a one-word table,
        // "previous" with frequency 3, which expectRefused checks.
        std::vector<WordEntry> entries(2);
        entries[1].word = QStringLiteral("previous");
        entries[1].frequency = 3;
        counting.count.table = WordTable::fromEntries(std::move(entries), {});
        // A listing that a refused run is expected to wipe.
        host.setOutputText(QStringLiteral("previous listing"));
    }
    void expectRefused(bool result)
    {
        EXPECT_FALSE(result);
        // The listing is empty even though seedPreviousTable filled it: a refusal clears the
        // window's text but keeps the table.
        EXPECT_EQ(host.outputText(), QString());
        EXPECT_EQ(counting.count.table.wordCount(), 1);
        EXPECT_EQ(counting.count.table.word(1).toString(), QStringLiteral("previous"));
    }

    QTemporaryDir dir;
    Settings settings;
    WordLists lists;
    CountingSession session;
    LoopHost host;
    ScriptedPrompter prompter;
    // Built from the five members above, which are constructed first because they are declared
    // first; this member must stay declared after them.
    CountingRun counting{settings, lists, session, host, prompter};
};

TEST_F(LoopTest, EveryLineEndGivesEveryLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same four lines with CRLF, LF, CR and mixed endings; the mixed case puts LF then CR,
    // which must still give exactly one break each.
    const Case cases[] = {
        {"crlf.txt", "alpha beta\r\ngamma\r\n\r\ndelta alpha\r\n"},
        {"lf.txt", "alpha beta\ngamma\n\ndelta alpha\n"},
        {"cr.txt", "alpha beta\rgamma\r\rdelta alpha\r"},
        {"mixed.txt", "alpha beta\r\ngamma\n\rdelta alpha"},
    };
    // alpha appears on the first and last lines, hence 2; the empty line adds nothing.
    const QMap<QString, qint32> expected = {{"alpha", 2}, {"beta", 1}, {"gamma", 1}, {"delta", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = file(QString::fromUtf8(c.name), c.bytes);
        EXPECT_TRUE(run(p));
        EXPECT_EQ(words(), expected);
        // The label shows the exact byte count, e.g. crlf.txt is 12 + 7 + 2 + 13 = 34 bytes.
        EXPECT_EQ(host.inputSizes[int(InputSizeKind::File)],
                  QStringLiteral("Filesize: %1 bytes").arg(c.bytes.size()));
        // After a whole file the last state reported is still Reading.
        EXPECT_EQ(host.runState, RunState::Reading);
        // Progress reaches the full size, so the last line is read even without a trailing line
        // end.
        EXPECT_EQ(host.lastProgress.bytesRead, c.bytes.size());
    }
    // Only the Mac-style advice is ever shown here, and only once.
    ASSERT_EQ(prompter.messages.size(), 1);
    // Four files together bring a single message, so the Mac-style advice does not repeat from run
    // to run.
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("This is a Mac-style text file"));
}

TEST_F(LoopTest, EncodingQuestionAndItsAnswers)
{
    // A UTF-8 file with a byte-order mark and curly quotes, and an ANSI file whose accented
    // letters are single bytes.
    const QString utf8File =
        file(QStringLiteral("u.txt"), "\xEF\xBB\xBF"
                                      "caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D\r\n");
    const QString ansiFile = file(QStringLiteral("a.txt"), "caf\xE9 na\xEFve\r\n");
    const QString seemsUtf8 = "This file seems to be UTF-8 encoded." + kCrLf +
                              "Click 'Yes' to scan it as UTF-8 encoded or 'No' to scan it as ANSI.";
    const QString seemsAnsi = "This file does not seem to be UTF-8 encoded." + kCrLf +
                              "Click 'Yes' to scan it as UTF-8 encoded (not advisable)" + kCrLf +
                              "or 'No' to scan it as ANSI.";
    struct Case {
        const char* name;
        QString path;
        int box;
        std::optional<Answer> answer;
        QString prompt;
        bool result;
        int boxAfter;
        QStringList expected;
    };
    // Yes ticks the UTF-8 box and No unticks it. Cancel refuses the run and leaves the box alone.
    // A case with no answer expects no question: a UTF-8 file with the box on, or an ANSI file
    // with the box off.
    const Case cases[] = {
        {"utf8, box off, yes", utf8File, 0, Answer::Yes, seemsUtf8, true, 1, {"café", "naïve"}},
        {"utf8, box off, no", utf8File, 0, Answer::No, seemsUtf8, true, 0, {"cafã"}},
        {"utf8, box off, cancel", utf8File, 0, Answer::Cancel, seemsUtf8, false, 0, {}},
        {"utf8, box on", utf8File, 1, std::nullopt, QString(), true, 1, {"café", "naïve"}},
        {"ansi, box on, yes", ansiFile, 1, Answer::Yes, seemsAnsi, true, 1, {"café", "naïve"}},
        {"ansi, box on, no", ansiFile, 1, Answer::No, seemsAnsi, true, 0, {"café", "naïve"}},
        {"ansi, box off", ansiFile, 0, std::nullopt, QString(), true, 0, {"café", "naïve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded each time so the Cancel case can show the earlier table surviving.
        seedPreviousTable();
        prompter.messages.clear();
        settings.UTF8 = c.box;
        // Yes to UTF-8 unticks the 7-bit box.
        settings.Only7bitASCII = c.answer == Answer::Yes ? 1 : 0;
        settings.IgnoreNoVowel = 0;
        if (c.answer)
            prompter.answers = {*c.answer};
        // Answers are queued only for cases that expect a question, so an unexpected question
        // would find no scripted answer.
        const bool result = run(c.path);
        EXPECT_EQ(result, c.result);
        if (c.answer) {
            ASSERT_EQ(prompter.messages.size(), 1);
            EXPECT_EQ(prompter.messages[0].prompt, c.prompt);
            EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNoCancel);
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("UTF-8 or ANSI file?"));
        } else {
            EXPECT_TRUE(prompter.messages.isEmpty());
        }
        EXPECT_EQ(settings.UTF8, c.boxAfter);
        EXPECT_EQ(settings.Only7bitASCII, 0);
        if (!c.result) {
            expectRefused(result);
            continue;
        }
        const QMap<QString, qint32> found = words();
        for (const QString& w : c.expected)
            EXPECT_TRUE(found.contains(w)) << w.toStdString();
    }
}

// A head that is valid UTF-8 makes the file UTF-8 without a question and ticks the box; the
// 7-bit rule, which the box may not stand beside, still brings the question.
TEST_F(LoopTest, ValidUtf8HeadNeedsNoQuestion)
{
    // German words in UTF-8 with no byte-order mark, valid from the first byte.
    const QString german = file(QStringLiteral("de.txt"), "Gr\xC3\xB6\xC3\x9F"
                                                          "e \xC3\xBC"
                                                          "ber\n");
    struct Case {
        const char* name;
        int box;
        int only7bit;
        bool chosen;
        int questions;
        int boxAfter;
        QStringList expected;
    };
    // Only the 7-bit case asks. When encodingChosen is already set there is no question and the
    // box stays off, so the file is read as ANSI and the two-byte letter splits the first word,
    // leaving "grã".
    const Case cases[] = {
        {"box off", 0, 0, false, 0, 1, {"größe", "über"}},
        {"box on", 1, 0, false, 0, 1, {"größe", "über"}},
        {"7-bit words only: asked", 0, 1, false, 1, 1, {"größe", "über"}},
        {"ANSI chosen", 0, 0, true, 0, 0, {"grã"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        settings.UTF8 = c.box;
        settings.Only7bitASCII = c.only7bit;
        // Set in every case, so the ANSI choice of the last case does not reach the earlier ones.
        counting.encodingChosen = c.chosen;
        if (c.questions)
            prompter.answers = {Answer::Yes};
        EXPECT_TRUE(run(german));
        EXPECT_EQ(prompter.messages.size(), c.questions);
        EXPECT_EQ(settings.UTF8, c.boxAfter);
        const QMap<QString, qint32> found = words();
        for (const QString& w : c.expected)
            EXPECT_TRUE(found.contains(w)) << w.toStdString();
    }
}

// The same text in UTF-8 without a mark and in UTF-16 and UTF-32 (either byte order, with and
// without a mark) gives the same list, whatever the box says, without a question.
TEST_F(LoopTest, UnicodeEncodingsGiveTheListOfTheirUtf8)
{
    // Its curly quotes are the older signal, which keeps its question.
    settings.UTF8 = 0;
    // The plain UTF-8 copy still brings the question, because of its curly quotes; Yes reads it as
    // UTF-8 and gives the reference list.
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(run(FixturePath("encodings/same_text.txt")));
    EXPECT_EQ(prompter.messages.size(), 1);
    settings.UTF8 = 0;
    // The reference that every wide variant must match exactly, counts included.
    const QMap<QString, qint32> expected = words();
    for (const char* w : {"größe", "straße", "äpfel", "μήλου", "αθήνα", "яблоко", "ёлка", "quoted",
                          "café", "naïve", "façade"})
        EXPECT_TRUE(expected.contains(QString::fromUtf8(w))) << w;
    EXPECT_EQ(expected.value(QStringLiteral("яблоко")), 2);
    EXPECT_TRUE(expected.contains(QStringLiteral("αθηνα")));
    for (const char* name :
         {"utf16le_bom", "utf16le", "utf16be_bom", "utf16be", "utf32le_bom", "utf32be_bom"}) {
        for (const int box : {0, 1}) {
            SCOPED_TRACE(std::string(name) + (box ? " box on" : " box off"));
            prompter.messages.clear();
            settings.UTF8 = box;
            const std::string path = "encodings/same_text_" + std::string(name) + ".txt";
            ASSERT_TRUE(run(FixturePath(path.c_str())));
            // For both box values there is no question, and the box is left as it was.
            EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.prompts().join('|').toStdString();
            EXPECT_EQ(words(), expected);
            EXPECT_EQ(settings.UTF8, box);
        }
    }
}

// Broken wide text is counted with replacement characters, never refused or crashed on.
TEST_F(LoopTest, BrokenUnicodeIsCountedAroundItsFaults)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QMap<QString, qint32> expected;
    };
    // Each file breaks wide text in the way its name gives. The odd one has a byte count of 17,
    // and the last holds nothing but blanks after its mark, so its list is empty.
    const Case cases[] = {
        {"odd.txt", QByteArray("\xFF\xFEo\0n\0e\0 \0t\0w\0o\0!", 17), {{"one", 1}, {"two", 1}}},
        {"lone.txt", QByteArray("\xFF\xFEo\0n\0e\0\0\xD8t\0w\0o\0", 16), {{"one", 1}, {"two", 1}}},
        {"swapped.txt",
         QByteArray("\xFF\xFEo\0n\0e\0\0\xDC\0\xD8t\0w\0o\0", 18),
         {{"one", 1}, {"two", 1}}},
        {"markonly.txt", QByteArray("\xFF\xFE \0\r\0", 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Each file must still count, with no message, and give the same words as the clean text
        // around the faults.
        EXPECT_TRUE(run(file(QString::fromUtf8(c.name), c.bytes)));
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.prompts().join('|').toStdString();
        EXPECT_EQ(words(), c.expected);
    }
}

TEST_F(LoopTest, RefusalsBeforeReadingLeaveThePreviousTable)
{
    const QString text = file(QStringLiteral("in.txt"), "some words here\r\n");
    // A symbolic link to the input, so the same-file check must resolve links, not compare paths
    // as text.
    ASSERT_TRUE(QFile::link(text, dir.path() + QStringLiteral("/alias.txt")));
    ASSERT_TRUE(QDir().mkdir(dir.path() + QStringLiteral("/folder.txt")));
    const QString fifo = dir.path() + QStringLiteral("/fifo.txt");
    // A FIFO reports a zero size. Opening it for reading with no writer would block, so a test
    // that hangs here means the loop opened it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A 100-byte file ending in a NUL byte, which must be taken for binary.
    const QString binary =
        file(QStringLiteral("bin.txt"), QByteArray(99, 'a') + QByteArray(1, '\0'));
    struct Case {
        const char* name;
        QString input;
        QString output;
        QString prompt;
        QString title;
    };
    // Three ways to name the input as the output: the same path, a link and a path through
    // folder.txt/..; a folder given as input counts as missing; an output ending in .DOCX is
    // refused whatever the letter case.
    const Case cases[] = {
        {"same file", text, text, "Output file cannot be the same as the input file.",
         GetProgramText(TextId::Error)},
        {"same file by another name", text, dir.path() + QStringLiteral("/alias.txt"),
         "Output file cannot be the same as the input file.", GetProgramText(TextId::Error)},
        {"same file by a dotted path", text, dir.path() + QStringLiteral("/folder.txt/../in.txt"),
         "Output file cannot be the same as the input file.", GetProgramText(TextId::Error)},
        {"missing", dir.path() + QStringLiteral("/missing.txt"), QString(),
         "Input file does not exist.", "File not found"},
        {"folder", dir.path() + QStringLiteral("/folder.txt"), QString(),
         "Input file does not exist.", "File not found"},
        {"fifo", fifo, QString(), "Input file is zero-length.", "Empty file"},
        {"binary", binary, QString(),
         binary + kCrLf + "is not an ANSI or UTF-8 encoded text file." + kCrLf +
             "It appears to be a binary file." + kCrLf + kCrLf +
             "You could try reading it using its associated application, then copying the text "
             "and pasting it into the textbox (then copy it to the clipboard and select "
             "'Clipboard' as the source).",
         "Not a text file"},
        {"docx output", text, dir.path() + QStringLiteral("/out.DOCX"),
         "Output file cannot be a 'docx' file.", GetProgramText(TextId::Error)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedPreviousTable();
        prompter.messages.clear();
        // Set in every case, since OutputFile carries over between runs.
        settings.OutputFile = c.output;
        expectRefused(run(c.input));
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].prompt, c.prompt);
        EXPECT_EQ(prompter.messages[0].title, c.title);
    }
    // A name that differs only in letter case is another file here.
    settings.OutputFile = dir.path() + QStringLiteral("/IN.txt");
    // IN.txt and in.txt are different files on a case-sensitive file system, so this run is
    // accepted.
    EXPECT_TRUE(run(text));
}

TEST_F(LoopTest, TheInputFileCheckIsShownInTheWindow)
{
    const QString missing = dir.path() + QStringLiteral("/missing.txt");
    const QString text = file(QStringLiteral("in.txt"), "some words here\r\n");
    // The folder kept in the session ends with a slash.
    const QString folder = dir.path() + u'/';

    // A missing file after start-up unticks the UTF-8 box and empties the size label.
    settings.UTF8 = 1;
    host.inputSizes[int(InputSizeKind::File)] = QStringLiteral("old");
    // A refusal for a missing file also clears the UTF-8 box, the size label and the current
    // folder.
    EXPECT_FALSE(run(missing));
    EXPECT_EQ(settings.UTF8, 0);
    EXPECT_EQ(host.inputSizes[int(InputSizeKind::File)], QString());
    EXPECT_EQ(session.currentFolder, QString());
    EXPECT_EQ(prompter.prompts(), QStringList{"Input file does not exist."});

    settings.UTF8 = 0;
    session.currentFolder.clear();
    // 17 bytes: 15 characters plus CR LF.
    EXPECT_TRUE(run(text));
    EXPECT_EQ(host.inputSizes[int(InputSizeKind::File)], QStringLiteral("Filesize: 17 bytes"));
    EXPECT_EQ(session.currentFolder, folder);
}

TEST_F(LoopTest, LargeInputFileQuestion)
{
    const QByteArray line = "lorem ipsum dolor\r\n";
    QByteArray bytes;
    // 19-byte lines are added until the size reaches 204800, which takes 10779 lines, 204801
    // bytes. Cutting to 204798 and adding CR LF gives exactly 204800, with the last line shortened
    // but still beginning with lorem.
    while (bytes.size() < 204800)
        bytes += line;
    bytes.truncate(204800 - 2);
    bytes += "\r\n";
    const QString exact = file(QStringLiteral("exact.txt"), bytes);
    // One byte past the limit, with no line end after the x.
    const QString larger = file(QStringLiteral("larger.txt"), bytes + "x");
    const QString prompt =
        "The input file is quite large.  It is advisable to specify an output file before "
        "continuing, in case the text window will not hold the result. Do you wish to specify an "
        "output file?";

    // Exactly 204800 bytes brings no question, so only larger files are asked about.
    EXPECT_TRUE(run(exact));
    EXPECT_TRUE(prompter.messages.isEmpty());

    // With an output file already set, even the larger file brings no question.
    settings.OutputFile = dir.path() + QStringLiteral("/out.txt");
    EXPECT_TRUE(run(larger));
    EXPECT_TRUE(prompter.messages.isEmpty());
    settings.OutputFile.clear();

    // No carries on with no output file, and the elapsed time is not left paused.
    prompter.answers = {Answer::No};
    EXPECT_TRUE(run(larger));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt, prompt);
    EXPECT_EQ(prompter.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Large input file"));
    EXPECT_FALSE(host.elapsedPaused);
    // 204800 / 19 is 10778 in integer division, and the shortened last line adds one, 10779.
    EXPECT_EQ(words().value(QStringLiteral("lorem")), 204800 / line.size() + 1);

    seedPreviousTable();
    prompter.messages.clear();
    // Cancel refuses the run and leaves the elapsed time paused.
    prompter.answers = {Answer::Cancel};
    expectRefused(run(larger));
    EXPECT_TRUE(host.elapsedPaused);

    // Yes: the output file is chosen, and must not be the input.
    seedPreviousTable();
    prompter.messages.clear();
    prompter.answers = {Answer::Yes};
    // The file dialog hands back the input itself, so the chosen output is refused as the same
    // file.
    prompter.files = {larger};
    expectRefused(run(larger));
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].prompt,
              QStringLiteral("Output file cannot be the same as the input file."));

    // Cleared so that no output file is set and the question comes again.
    settings.OutputFile.clear();
    prompter.answers = {Answer::Yes};
    prompter.files = {dir.path() + QStringLiteral("/o.txt")};
    EXPECT_TRUE(run(larger));
    // A Yes with an accepted file stores the chosen path as the output file.
    EXPECT_EQ(settings.OutputFile, dir.path() + QStringLiteral("/o.txt"));
    ASSERT_FALSE(prompter.fileRequests.isEmpty());
    EXPECT_EQ(prompter.fileRequests.back().title, QStringLiteral("Specify output file"));
}

TEST_F(LoopTest, ProgressBarAboveTenKilobytes)
{
    // 10240 bytes draws no bar and 10241 draws one. progressBars builds up across runs, so 1 here
    // means only the second run drew a bar.
    EXPECT_TRUE(run(file(QStringLiteral("a.txt"), QByteArray(10240 - 2, 'a') + "\r\n")));
    EXPECT_EQ(host.progressBars, 0);
    EXPECT_TRUE(run(file(QStringLiteral("b.txt"), QByteArray(10241 - 2, 'a') + "\r\n")));
    EXPECT_EQ(host.progressBars, 1);
    // The bar measures the file, and is full at the end.
    EXPECT_EQ(host.lastProgress.totalBytes, 10241);
    EXPECT_EQ(host.lastProgress.bytesRead, 10241);
}

// A stop (asked for once, by the window) ends the reading after the line it came in, however
// many words have been found: no second question.
TEST_F(LoopTest, StopEndsTheReadingWithoutAnotherQuestion)
{
    QByteArray many;
    // Each line is zz followed by three letters from i in base 26, e.g. i = 27 gives zzbba. The
    // 2500 lines are all distinct (there are 17576 combinations), so every line adds exactly one
    // word.
    for (int i = 0; i < 2500; ++i) {
        QByteArray w = "zz";
        for (int k = 0, v = i; k < 3; ++k, v /= 26)
            w += char('a' + v % 26);
        many += w + "\r\n";
    }
    const QString path = file(QStringLiteral("many.txt"), many);
    // Most of these words have no vowel, so that filter is turned off.
    settings.IgnoreNoVowel = 0;
    for (int stopAt : {10, 1999, 2100}) {
        SCOPED_TRACE(stopAt);
        // Since each line adds one word, the table reaches stopAt only after a whole line; the
        // reading must then end with exactly stopAt words and no message at any of the three
        // points.
        host.onStopPoint = [&] {
            if (counting.count.table.wordCount() == stopAt)
                counting.stopRequested = true;
        };
        EXPECT_TRUE(run(path));
        EXPECT_TRUE(counting.stopRequested);
        EXPECT_EQ(counting.count.table.wordCount(), stopAt);
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.prompts().join('|').toStdString();
    }
}

TEST_F(LoopTest, SuppressWordsIsPutBackAsItWas)
{
    const QString p = file(QStringLiteral("a.txt"), "one two three\r\n");
    host.setSuppressWords(false);
    host.suppressWordsChanges = 0;
    // Ticks the box in mid-run without going through the counted setter. The loop must then put it
    // back to unticked, which is the one counted change.
    host.onStopPoint = [&] { host.MemoryHost::setSuppressWords(true); };
    EXPECT_TRUE(run(p));
    EXPECT_FALSE(host.suppressWords());
    EXPECT_EQ(host.suppressWordsChanges, 1);

    host.onStopPoint = nullptr;
    host.suppressWordsChanges = 0;
    EXPECT_TRUE(run(p));
    // When nothing changed the box, the loop leaves it alone and the setter is not called.
    EXPECT_EQ(host.suppressWordsChanges, 0); // unchanged: its click handling does not run
}

TEST_F(LoopTest, HtmlHeadIsSkippedAndItsCharsetSwitchesToUtf8)
{
    // The title words in the head must not be counted, the charset meta switches the reading to
    // UTF-8 with no question, and &amp; gives no word.
    const QString p =
        file(QStringLiteral("page.html"),
             "<!DOCTYPE html>\n<html><head>\n<title>Heading words</title>\n"
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
             "</head><body><p>caf\xC3\xA9 cr\xC3\xA8me &amp; br\xC3\xBBl\xC3\xA9"
             "e</p>\n</body></html>\n");
    settings.IgnoreNoVowel = 0;
    EXPECT_TRUE(run(p));
    EXPECT_TRUE(prompter.messages.isEmpty());
    const QMap<QString, qint32> expected = {{"café", 1}, {"crème", 1}, {"brûlée", 1}};
    EXPECT_EQ(words(), expected);
    // Progress covers the whole file, the skipped head included.
    EXPECT_EQ(host.lastProgress.bytesRead, QFileInfo(p).size());
}

TEST_F(LoopTest, FixturesAreCounted)
{
    struct Case {
        const char* name;
        std::optional<Answer> answer;
        QStringList present;
        QStringList absent;
    };
    // Each answer queued here is for the one question that fixture is expected to bring.
    const Case cases[] = {
        {"es_apa_utf8_bom.txt", Answer::Yes, {"también"}, {}},
        {"pt_apa_cp1252.txt", std::nullopt, {"administração"}, {}},
        {"id_ch08_cr.txt", std::nullopt, {"debian"}, {}},
        {"orchard.php", std::nullopt, {"orchard"}, {"walnut", "mdash"}},
        {"orchard_cdata.xml",
         Answer::Yes,
         {"bramley", "crêperie", "quince"},
         {"blackbird", "wasp"}},
        {"id_pr01.html", Answer::Yes, {"debian"}, {"doctype"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        settings.UTF8 = 0;
        if (c.answer)
            prompter.answers = {*c.answer};
        EXPECT_TRUE(run(FixturePath(c.name)));
        // The queue must be used up, so a fixture with an answer did bring its question.
        EXPECT_TRUE(prompter.answers.empty());
        const QMap<QString, qint32> found = words();
        // Guards against a run that finds almost nothing and so passes the absent checks
        // trivially.
        EXPECT_GT(found.size(), 5);
        for (const QString& w : c.present)
            EXPECT_TRUE(found.contains(w)) << w.toStdString();
        for (const QString& w : c.absent)
            EXPECT_FALSE(found.contains(w)) << w.toStdString();
    }
}

TEST_F(LoopTest, DocxDocumentsAreCountedThroughTheirText)
{
    settings.IgnoreNoVowel = 0;
    EXPECT_TRUE(run(FixturePath("features_pydocx.docx")));
    EXPECT_TRUE(prompter.messages.isEmpty());
    const QMap<QString, qint32> found = words();
    for (const char* w : {"gardener", "holloway", "halfwaymark", "overwhelming", "scarecrow",
                          "cevapcici", "μήλο", "яблоко", "białystok", "bramley", "conference"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(w))) << w;
    // Entity names must not be counted as words, and words from separate pieces of the document
    // must not be joined into one.
    for (const char* w : {"quot", "apos", "gardenerholloway", "barnpears"})
        EXPECT_FALSE(found.contains(QString::fromUtf8(w))) << w;
    // The bar follows the document's XML as it is inflated and is full at the end; the size
    // shown is that of its text.
    const QByteArray xml = ZipArchive(FixturePath("features_pydocx.docx"))
                               .read(QStringLiteral("word/document.xml"), kMaxDocumentXmlSize)
                               .data;
    // One bar, sized to the document XML once inflated and full at the end, while the label gives
    // the size of the text taken out of it.
    EXPECT_EQ(host.progressBars, 1);
    EXPECT_EQ(host.lastProgress.totalBytes, xml.size());
    EXPECT_EQ(host.lastProgress.bytesRead, host.lastProgress.totalBytes);
    EXPECT_EQ(host.inputSizes[int(InputSizeKind::DocumentText)],
              QStringLiteral("Text: ") + FormatFileSize(DocxTextOf(xml).bytes));

    EXPECT_TRUE(run(FixturePath("id_apa_lo.docx")));
    EXPECT_FALSE(words().contains(QStringLiteral("quot")));
    EXPECT_GT(words().size(), 20);
}

TEST_F(LoopTest, DocxRefusals)
{
    // A document with no word/document.xml, one over the hard limit, one just over the size that
    // brings a question, and one with an empty document.xml.
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/nodoc.docx"), {{"word/x.xml", "<x/>"}}));
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/huge.docx"),
                         {{"word/document.xml", QByteArray(kMaxDocumentXmlSize + 1, 'a')}}));
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/big.docx"),
                         {{"word/document.xml", QByteArray(kBigDocumentXmlSize + 1, 'a')}}));
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/empty.docx"),
                         {{"word/document.xml", QByteArray()}}));
    const QString nodoc = dir.path() + QStringLiteral("/nodoc.docx");
    const QString huge = dir.path() + QStringLiteral("/huge.docx");
    const QString big = dir.path() + QStringLiteral("/big.docx");
    const QString empty = dir.path() + QStringLiteral("/empty.docx");
    const auto badFile = [](const QString& path) {
        return "Cannot extract the text from MS Word file" + kCrLf + path + kCrLf + kCrLf +
               "You could try saving it as a text file and applying this program" + kCrLf +
               "to that file.  Or copy the text from the Word file to the clipboard" + kCrLf +
               "and select 'Clipboard' before counting";
    };
    struct Case {
        const char* name;
        QString input;
        std::deque<Answer> answers;
        QStringList prompts;
        QStringList titles;
    };
    // Only the big document asks; declining it refuses the run like the others. The empty document
    // is reported as a bad file rather than counted as empty.
    const Case cases[] = {
        {"bad file", nodoc, {}, {badFile(nodoc)}, {"Bad file"}},
        {"too big",
         huge,
         {},
         {huge + kCrLf + "is too large to be scanned directly." + kCrLf + kCrLf +
          "Recommend saving it as a text file and" + kCrLf + "applying this program to that file."},
         {"File too big"}},
        {"big, declined at once",
         big,
         {Answer::No},
         {big + kCrLf + "is rather large.  It may take a while to scan." + kCrLf +
          "(Saved as a text file, it would be counted faster.)" + kCrLf +
          "Do you wish to continue?"},
         {"Big file"}},
        // Not silently: an empty document.xml holds no Word document.
        {"empty document", empty, {}, {badFile(empty)}, {"Bad file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedPreviousTable();
        prompter.messages.clear();
        prompter.answers = c.answers;
        expectRefused(run(c.input));
        EXPECT_EQ(prompter.prompts(), c.prompts);
        QStringList titles;
        for (const Message& m : prompter.messages)
            titles << m.title;
        EXPECT_EQ(titles, c.titles);
    }

    // A directory that understates the size past the limit, and a damaged member, are found out
    // as the document is inflated and counted: refused all the same, with the same words, and
    // nothing is listed.
    QByteArray paragraphs;
    // Paragraphs are added until the XML is over the hard limit.
    while (paragraphs.size() <= kMaxDocumentXmlSize)
        paragraphs += "<w:p><w:r><w:t>A liar's words.</w:t></w:r></w:p>";
    const QString liar = dir.path() + QStringLiteral("/liar.docx");
    ASSERT_TRUE(WriteDocx(liar, paragraphs));
    QByteArray zip = ReadBytes(liar);
    // The central directory is made to claim 1000 bytes, so only the inflating finds the real
    // size.
    ASSERT_TRUE(SetInflatedSizeInDirectory(zip, "word/document.xml", 1000));
    ASSERT_TRUE(WriteBytes(liar, zip));
    const QString damaged = dir.path() + QStringLiteral("/damaged.docx");
    ASSERT_TRUE(WriteDocx(damaged, paragraphs.left(200000)));
    zip = ReadBytes(damaged);
    // Flips bits in 40 bytes from the middle of the archive, damaging the compressed member.
    for (qsizetype i = zip.size() / 2; i < zip.size() / 2 + 40; ++i)
        zip[i] = char(zip[i] ^ 0x5A);
    ASSERT_TRUE(WriteBytes(damaged, zip));
    const Case onTheWay[] = {
        {"too big, the directory understating it",
         liar,
         {},
         {liar + kCrLf + "is too large to be scanned directly." + kCrLf + kCrLf +
          "Recommend saving it as a text file and" + kCrLf + "applying this program to that file."},
         {"File too big"}},
        {"damaged", damaged, {}, {badFile(damaged)}, {"Bad file"}},
    };
    for (const Case& c : onTheWay) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        // Not seeded, since these faults show up during counting; only the emptied listing and the
        // message are checked.
        EXPECT_FALSE(run(c.input));
        EXPECT_EQ(host.outputText(), QString());
        EXPECT_EQ(prompter.prompts(), c.prompts);
        EXPECT_EQ(prompter.messages.value(0).title, c.titles.value(0));

        // Among several inputs it is skipped, and the others are counted.
        prompter.messages.clear();
        // The good file is listed first, and the bad one after it must be skipped without undoing
        // the good file's words.
        counting.inputs = {file(QStringLiteral("other.txt"), "other words\r\n"), c.input};
        EXPECT_TRUE(countInputs(counting));
        counting.inputs.clear();
        EXPECT_EQ(counting.inputsCounted, 1);
        EXPECT_EQ(counting.inputsSkipped, 1);
        EXPECT_TRUE(words().contains(QStringLiteral("other")));
        EXPECT_EQ(prompter.prompts(), c.prompts);
    }

    // The document is inflated once, so the question comes once; a Yes counts it.
    prompter.messages.clear();
    prompter.answers = {Answer::Yes};
    // An output file is set so that only the big-document question can come.
    settings.OutputFile = dir.path() + QStringLiteral("/out.txt");
    EXPECT_TRUE(run(big));
    EXPECT_EQ(prompter.prompts(),
              QStringList{big + kCrLf + "is rather large.  It may take a while to scan." + kCrLf +
                          "(Saved as a text file, it would be counted faster.)" + kCrLf +
                          "Do you wish to continue?"});
}

TEST_F(LoopTest, DocxTextNeedsNoTemporaryFile)
{
    // Nothing appears in the cache folder while a document is counted.
    const auto cacheEntries = [] {
        return QDir(cacheFolder())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .size();
    };
    bool changed = false;
    int events = 0;
    // Checks the cache folder at every stop point, so a temporary file that exists only during the
    // run is also caught.
    host.onStopPoint = [&] {
        ++events;
        changed = changed || cacheEntries() != 0;
    };
    EXPECT_TRUE(run(FixturePath("id_apa_lo.docx")));
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_GT(words().size(), 20);
    EXPECT_GT(events, 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(cacheEntries(), 0);
}

TEST_F(LoopTest, DocxLinesReachTheScannerAsTheLinesOfItsText)
{
    // Lines break after a period and at line ends inside a run; case is folded per line.
    const QString docx = dir.path() + QStringLiteral("/lines.docx");
    // Three paragraphs. The second holds a CR LF inside its run, which makes four lines in all,
    // and the last begins with an accented capital.
    const QByteArray body = "<w:p><w:r><w:t>Alpha /* beta.</w:t></w:r></w:p>"
                            "<w:p><w:r><w:t>Gamma */ delta&#13;&#10;Epsilon // zeta.</w:t>"
                            "</w:r></w:p><w:p><w:r><w:t>\xC3\x89ta THETA</w:t></w:r></w:p>";
    ASSERT_TRUE(WriteDocx(docx, body));
    // The size of the whole document.xml built from this body, which the progress must reach.
    const qint64 xmlSize = DocumentXml(body).size();
    settings.IgnoreNoVowel = 0;
    // The words each line adds, seen at the stop point before the next line (the scan itself
    // reports none).
    counting.stopPointsWhileScanning = false;
    QList<QStringList> wordsByLine;
    QStringList seen;
    // Records the words that are new since the last stop point, as one entry per line that added
    // any.
    host.onStopPoint = [&] {
        QStringList added;
        for (const QString& word : words().keys())
            if (!seen.contains(word))
                added << word;
        if (!added.isEmpty())
            wordsByLine << added;
        seen << added;
    };
    // beta and gamma lie inside the comment that opens on the first line and closes on the second,
    // and zeta follows //. The last line gives theta and éta, which sort after theta.
    EXPECT_TRUE(run(docx));
    // The comment markers of plain text work across the document's lines as across a file's:
    // "/*" on the first line is closed on the second, "//" ends with its line.
    EXPECT_EQ(wordsByLine,
              (QList<QStringList>{{"alpha"}, {"delta"}, {"epsilon"}, {"theta", "\u00e9ta"}}));
    // The size shown is that of the text as UTF-8 with CR LF after each line but the last.
    const qint64 size = QByteArray("Alpha /* beta. \r\nGamma */ delta\r\nEpsilon // zeta. \r\n"
                                   "\xC3\x89ta THETA")
                            .size();
    // 17 + 16 + 19 + 10 gives 62 bytes. Each line that ends with a period keeps a space before its
    // CR LF, and the last line has no line end.
    EXPECT_EQ(host.inputSizes[int(InputSizeKind::DocumentText)],
              "Text: " + QString::number(size) + " bytes");
    // The progress, that of the XML inflated.
    EXPECT_EQ(host.lastProgress.bytesRead, xmlSize);
}

TEST_F(LoopTest, StopDuringADocxIsTheStopOfAnyFile)
{
    // The text is counted as it is inflated: a stop keeps the words found so far, for the run
    // to ask whether to list them, as it does for a text file.
    QByteArray body;
    for (const char* word : {"alpha", "beta", "gamma", "delta", "epsilon"})
        body += QByteArray("<w:p><w:r><w:t>") + word + ".</w:t></w:r></w:p>";
    const QString docx = dir.path() + QStringLiteral("/stop.docx");
    ASSERT_TRUE(WriteDocx(docx, body));
    settings.IgnoreNoVowel = 0;
    // Each paragraph is one word, so the stop comes right after beta's line.
    host.onStopPoint = [&] {
        if (counting.count.table.wordCount() == 2)
            counting.stopRequested = true;
    };
    EXPECT_TRUE(run(docx));
    EXPECT_TRUE(counting.stopRequested);
    EXPECT_EQ(words().keys(), (QStringList{"alpha", "beta"}));
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.prompts().join('|').toStdString();
}

TEST_F(LoopTest, InputGoneBetweenCheckAndReadIsReportedAsAnError)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        int number;
    };
    // Each spoil step is matched to the error number its message must carry.
    const Case cases[] = {
        {"deleted", [](const QString& p) { QFile::remove(p); }, 53},
        {"replaced by a folder",
         [](const QString& p) {
             QFile::remove(p);
             QDir().mkdir(p);
         },
         75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        const QString p = file(QStringLiteral("gone.txt"), "words to count\r\n");
        // Runs once checks have passed and reading starts, so the file is gone only for the read
        // itself.
        host.onReadingStarts = [&] { c.spoil(p); };
        // The run still returns true; the failure shows as one error message and nothing is
        // counted.
        EXPECT_TRUE(run(p));
        host.onReadingStarts = nullptr;
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_TRUE(prompter.messages[0].prompt.startsWith(
            QStringLiteral("Error #%1 while reading the input file.").arg(c.number) + kCrLf +
            "Description: "))
            << prompter.messages[0].prompt.toStdString();
        EXPECT_EQ(counting.count.table.wordCount(), 0);
        // Removes the folder the second case leaves, so the next run of this loop can write
        // gone.txt again.
        QDir(p).removeRecursively();
    }
}

TEST_F(LoopTest, UnreadableInputIsRefused)
{
    // Permission bits do not stop root, so the refusal could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString p = file(QStringLiteral("secret.txt"), "words\r\n");
    // Only write permission is left, so the file exists but cannot be opened for reading.
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::WriteOwner));
    seedPreviousTable();
    expectRefused(run(p));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].prompt,
              "File " + p + kCrLf + " cannot be opened (permission denied).");
}

TEST_F(LoopTest, SparseFileOverTwoGigabytesIsSizedAndRefusedWithoutReadingIt)
{
    const QString p = dir.path() + QStringLiteral("/sparse.txt");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("words at the start\r\n");
    // Makes a sparse file of 2684354560 bytes, 2560 × 1048576, without writing them. It must be
    // sized and refused as not text, with no reading through it.
    ASSERT_TRUE(f.resize(2684354560LL));
    f.close();
    seedPreviousTable();
    expectRefused(run(p));
    // The label shows the size in megabytes, with a thousands separator and two decimals.
    EXPECT_EQ(host.inputSizes[int(InputSizeKind::File)], QStringLiteral("Filesize: 2,560.00 MB"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Not a text file"));
}

TEST_F(LoopTest, CommentMarkersOfPlainTextFollowTheSettings)
{
    const QString p = file(QStringLiteral("c.txt"), "alpha /* hidden */ beta // gone\r\nomega\r\n");
    // Comment markers are allowed by default, so hidden and gone are skipped.
    EXPECT_TRUE(run(p));
    EXPECT_EQ(words().keys(), (QStringList{"alpha", "beta", "omega"}));
    // With markers turned off, the words between them are counted as well.
    settings.AllowCommentMarkers = 0;
    EXPECT_TRUE(run(p));
    EXPECT_EQ(words().keys(), (QStringList{"alpha", "beta", "gone", "hidden", "omega"}));
}

} // namespace
