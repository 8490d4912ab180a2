/*
 * Drives runCount end to end on a TestRun. Its host records states, output and summaries, and its
 * prompter records every message and answers from a script. Conflicting settings and bad output
 * paths are refused before any reading, leaving the previous table and an idle host. A full run
 * steps through preparing, reading, closing, listing and idle. A Stop pressed from the host's stop
 * point handler brings a question whether to list the words found, unless the window is closing.
 */
#include "run/counting_run.h"

#include "engine/word_table.h"
#include "file_helpers.h"
#include "results/listing.h"
#include "support/program_text.h"
#include "test_run.h"
#include "zip_builder.h"

#include "results/run_summary.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// Lets gtest print a QString as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class CountingRunTest : public ::testing::Test {
protected:
    // Program text must load, because titles below are compared with GetProgramText.
    static void SetUpTestSuite() { ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0); }
    void clipboardRun(const QString& text)
    {
        t.settings.source = Source::Clipboard;
        t.host.clipboard = text;
        runCount(t.run);
    }
    // Presses Stop once the table holds n words (at the first event pump for n = 0).
    void stopAt(qint32 n)
    {
        // The lambda is mutable and holds its own copy of pressed, so Stop is requested only once
        // even though the handler runs at every stop point.
        t.host.onStopPoint = [this, n, pressed = false]() mutable {
            if (!pressed && t.run.count.table.wordCount() >= n)
                t.run.stopRequested = pressed = true;
        };
    }
    TestRun t;
};

TEST_F(CountingRunTest, TheCountButtonRefusesToStart)
{
    struct Case {
        const char* name;
        std::function<void(TestRun&)> set;
        const char* prompt;
        const char* title; // "" for UI text 34
    } cases[] = {
        {"output folder missing",
         [](TestRun& c) { c.settings.OutputFile = "  /no/such/folder/out.txt "; },
         "Output folder does not exist.", "Output file error"},
        {"UTF-8 with 7-bit ASCII, docx input",
         [](TestRun& c) {
             // UTF-8 together with 7-bit ASCII is refused, and the message for a docx input
             // differs from the one for a text input.
             c.settings.UTF8 = c.settings.Only7bitASCII = 1;
             c.settings.InputFile = FixturePath("id_apa_lo.docx");
         },
         "Scanning a 'docx' file is not compatible with\r\nallowing only 7-bit ASCII characters.",
         "Incompatible setting"},
        {"UTF-8 with 7-bit ASCII, text input",
         [](TestRun& c) {
             c.settings.UTF8 = c.settings.Only7bitASCII = 1;
             c.settings.InputFile = "/tmp/report.txt";
         },
         "Scanning as UTF-8 is not compatible with\r\nallowing only 7-bit ASCII characters.",
         "Incompatible setting"},
        {"input file box holding spaces", [](TestRun& c) { c.settings.InputFile = "   "; },
         "Input file not specified.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun u;
        // The word put in beforehand must survive each refusal, as the count of 1 below checks.
        u.addWord("kept");
        c.set(u);
        runCount(u.run);
        ASSERT_EQ(u.prompter.messages.size(), 1);
        const Message& m = u.prompter.messages[0];
        EXPECT_EQ(m.prompt, QString::fromUtf8(c.prompt));
        // An empty title stands for the program's generic error title.
        EXPECT_EQ(m.title, *c.title ? QString::fromUtf8(c.title) : GetProgramText(TextId::Error));
        EXPECT_EQ(m.icon, Icon::Exclamation);
        EXPECT_EQ(m.buttons, Buttons::Ok);
        EXPECT_EQ(u.run.count.table.wordCount(), 1);
        EXPECT_EQ(u.host.runState, RunState::Idle);
    }
}

TEST_F(CountingRunTest, SpacesOnlyInputIsEmptiedAndNothingElseHappens)
{
    t.settings.InputFile = "   ";
    t.host.setOutputText("old text");
    // The spaces are cleared from the setting and from the output, and the host goes straight from
    // preparing back to idle.
    runCount(t.run);
    EXPECT_EQ(t.settings.InputFile, "");
    EXPECT_EQ(t.host.outputText(), "");
    EXPECT_EQ(t.host.states, (QList<RunState>{RunState::Preparing, RunState::Idle}));
}

TEST_F(CountingRunTest, EmptyClipboardSwitchesToTheFileSource)
{
    // With nothing on the clipboard, the run says so once and switches the source setting back to
    // File.
    clipboardRun(QString());
    EXPECT_EQ(t.prompter.prompts(), QStringList{"Clipboard is empty."});
    EXPECT_EQ(t.settings.source, Source::File);
    EXPECT_EQ(t.run.count.table.wordCount(), 0);
}

TEST(ConfirmStop, AsksBeforeARunIsStopped)
{
    // A plain TEST has no fixture setup, so the text table is loaded here.
    ASSERT_GT(LoadTextTable(KVT_DATA_DIR "/kvt.dat"), 0);
    for (Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        ScriptedPrompter prompter;
        prompter.answers.push_back(answer);
        // ConfirmStop returns true only for Yes, and No is the default answer of the Yes/No
        // question.
        EXPECT_EQ(ConfirmStop(prompter), answer == Answer::Yes);
        ASSERT_EQ(prompter.messages.size(), 1);
        const Message& m = prompter.messages[0];
        EXPECT_EQ(m.prompt, GetProgramText(TextId::StopQuestion));
        EXPECT_EQ(m.title, GetProgramText(TextId::Stop));
        EXPECT_EQ(m.buttons, Buttons::YesNo);
        EXPECT_EQ(m.defaultAnswer, Answer::No);
    }
}

TEST_F(CountingRunTest, ClipboardRunListsTheWords)
{
    // Five distinct words (the, cat, and, dog, bird) over eight tokens, with "The" folded into
    // "the".
    clipboardRun("The cat and the dog and the bird.");
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_EQ(t.run.count.table.wordCount(), 5);
    EXPECT_EQ(t.run.count.table.listedOccurrences(), 8);
    EXPECT_TRUE(t.run.wordsCounted);
    EXPECT_TRUE(t.run.resultsShown);
    EXPECT_FALSE(t.run.count.incomplete);
    // The output is exactly what ListingText gives for the same settings and count.
    EXPECT_EQ(t.host.outputText(), ListingText(t.settings, t.run.count, t.prompter));
    EXPECT_TRUE(t.host.outputText().contains("bird"));
    EXPECT_EQ(t.host.runState, RunState::Idle);
    EXPECT_EQ(t.host.lineShown, 0);
    EXPECT_EQ(t.host.summaries, 1);
    EXPECT_EQ(t.host.summary.wordsListed, 5);
    EXPECT_EQ(t.host.summary.occurrences, 8);
    EXPECT_TRUE(t.host.summary.complete);
    // Every state the host passed through, in order.
    EXPECT_EQ(t.host.states,
              (QList<RunState>{RunState::Preparing, RunState::Reading, RunState::Closing,
                               RunState::Listing, RunState::Idle}));
}

TEST_F(CountingRunTest, StoppedRunNotListed)
{
    struct Case {
        const char* text;
        qint32 stopAt;
        const char* output;
    } cases[] = {
        {"x cat dog bird", 0, "Stopped with 0 words found."},
        {"cat dog bird", 0, "cat \r\n\r\nStopped with 1 word found."},
        {"cat dog bird fish", 2, "cat dog \r\n\r\nStopped with 2 words found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestRun u;
        // The same once-only Stop as stopAt, written against this case's own TestRun.
        u.host.onStopPoint = [&u, &c, pressed = false]() mutable {
            if (!pressed && u.run.count.table.wordCount() >= c.stopAt)
                u.run.stopRequested = pressed = true;
        };
        u.settings.source = Source::Clipboard;
        u.host.clipboard = QString::fromUtf8(c.text);
        // Answering No declines the listing, so the output holds the words found, then the stop
        // notice, with "word" for one and "words" otherwise.
        u.prompter.answers.push_back(Answer::No);
        runCount(u.run);

        ASSERT_EQ(u.prompter.messages.size(), 1);
        const Message& m = u.prompter.messages[0];
        EXPECT_EQ(m.prompt, "The operation was stopped before all words were counted.\r\n"
                            "Do you wish to list the words which were found?");
        EXPECT_EQ(m.title, "Counting interrupted");
        EXPECT_EQ(m.buttons, Buttons::YesNo);
        EXPECT_EQ(u.host.outputText(), QString::fromUtf8(c.output));
        // The stop request is cleared after the question, and the run is marked neither counted
        // nor shown.
        EXPECT_FALSE(u.run.stopRequested);
        EXPECT_FALSE(u.run.wordsCounted);
        EXPECT_FALSE(u.run.resultsShown);
        EXPECT_EQ(u.host.runState, RunState::Idle);
        EXPECT_GE(u.host.countersHiddenCalls, 1);
        // The words found stay in the table, sorted.
        for (qint32 i = 2; i <= u.run.count.table.wordCount(); ++i)
            EXPECT_LE(u.run.count.table.sortKey(i - 1), u.run.count.table.sortKey(i));
    }
}

TEST_F(CountingRunTest, StoppedRunListedAnyway)
{
    // Stops after two words and answers Yes, so the partial table is listed.
    stopAt(2);
    t.prompter.answers.push_back(Answer::Yes);
    clipboardRun("cat dog bird fish cat");
    EXPECT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.run.count.table.wordCount(), 2);
    EXPECT_TRUE(t.run.count.incomplete);
    EXPECT_FALSE(t.run.wordsCounted);
    EXPECT_TRUE(t.run.resultsShown);
    EXPECT_EQ(t.host.outputText(), ListingText(t.settings, t.run.count, t.prompter));
    EXPECT_EQ(t.host.summaries, 1);
    // The summary is marked incomplete, and its occurrences counter is left blank.
    EXPECT_FALSE(t.host.summary.complete);
    EXPECT_EQ(FormatCounters(t.host.summary).occurrences, "");
    EXPECT_EQ(t.host.runState, RunState::Idle);
}

TEST_F(CountingRunTest, ClosingTheWindowStopsWithoutAsking)
{
    stopAt(1);
    // With the window closing, Stop brings no question and no results are shown.
    t.run.closeRequested = true;
    clipboardRun("cat dog bird");
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(t.run.resultsShown);
    EXPECT_EQ(t.host.runState, RunState::Idle);
}

TEST_F(CountingRunTest, OutputFileHeldOpenLeavesTheWindowUsable)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("held.txt");
    ASSERT_TRUE(WriteBytes(out, "previous list\r\n"));
    // Read-only permissions make opening the output for writing fail.
    ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ReadGroup));
    t.settings.OutputFile = out;
    clipboardRun("cat dog cat");
    ASSERT_EQ(t.prompter.messages.size(), 1);
    // The failure comes as one message carrying error number 70, and the output view shows the
    // system's reason.
    EXPECT_TRUE(
        t.prompter.messages[0].prompt.startsWith("Error #70 while writing the output file.\r\n"));
    EXPECT_TRUE(t.host.outputText().startsWith("Error: Permission denied\r\n\r\n"));
    // The old contents survive, so the file was not truncated before the write failed.
    EXPECT_EQ(ReadBytes(out), "previous list\r\n");
    EXPECT_EQ(t.host.runState, RunState::Idle);
}

TEST_F(CountingRunTest, OutputToFileWhenNamed)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("list.txt");
    t.settings.OutputFile = out;
    clipboardRun("cat dog cat");
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
    EXPECT_TRUE(ReadBytes(out).contains("cat"));
    EXPECT_TRUE(t.run.outputFileWritten);
}

TEST_F(CountingRunTest, TheInputFileIsNeverOverwritten)
{
    // The window's run, with its file rows as typed: every way two names reach one file, for
    // every kind of input. The window trims the input path; the output path is trimmed where it
    // is opened.
    QTemporaryDir dir;
    // The sub folder exists so that spellings through "sub/../" resolve to the same folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString savedFolder = QDir::currentPath();
    // Relative spellings are resolved against the temporary folder, which stays the current folder
    // until the end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Kind {
        const char* name;
        QByteArray bytes; // "" for a docx
    };
    const Kind kinds[] = {{"in.txt", "alpha beta\r\n"},
                          {"in.htm", "<html><body><p>alpha beta</p></body></html>\r\n"},
                          {"in.docx", ""}};
    for (const Kind& kind : kinds) {
        const QString name = QLatin1String(kind.name);
        const QString path = dir.filePath(name);
        // A docx is built as a zip holding a one-paragraph document.
        if (kind.bytes.isEmpty())
            ASSERT_TRUE(
                WriteZip(path, {{"word/document.xml",
                                 DocumentXml("<w:p><w:r><w:t>alpha beta</w:t></w:r></w:p>")}}));
        else
            ASSERT_TRUE(WriteBytes(path, kind.bytes));
        const QByteArray original = ReadBytes(path);
        // Links left by the previous kind are removed so they can be made again for this one.
        QFile::remove(dir.filePath("alias.txt"));
        QFile::remove(dir.filePath("hard.txt"));
        // alias.txt is a symbolic link with a relative target, and hard.txt is a second directory
        // entry for the same file.
        ASSERT_TRUE(QFile::link(name, dir.filePath("alias.txt")));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                         QFile::encodeName(dir.filePath("hard.txt")).constData()),
                  0);
        struct Spelling {
            QString input;
            QString output;
        };
        // Each pair reaches one file: the same path, spaces on either side, relative and ./ forms,
        // a detour through sub, a symbolic link in either direction, and a hard link.
        const Spelling spellings[] = {
            {path, path},
            {path, path + " "},
            {path, "  " + path},
            {" " + path + " ", path},
            {path, "./" + name},
            {name, path},
            {"./" + name, "sub/../" + name + " "},
            {path, dir.filePath("sub/../") + name},
            {path, dir.filePath("alias.txt")},
            {dir.filePath("alias.txt"), path},
            {path, dir.filePath("hard.txt") + " "},
        };
        for (const Spelling& s : spellings) {
            SCOPED_TRACE(("input '" + s.input + "', output '" + s.output + "'").toStdString());
            TestRun u;
            u.settings.InputFile = s.input;
            u.settings.OutputFile = s.output;
            runCount(u.run);
            // The input is byte for byte unchanged, there is exactly one refusal, and the output
            // is not written.
            EXPECT_EQ(ReadBytes(path), original);
            EXPECT_EQ(u.prompter.prompts(),
                      QStringList{"Output file cannot be the same as the input file."});
            EXPECT_FALSE(u.run.outputFileWritten);
        }
    }
    QDir::setCurrent(savedFolder);
}

TEST_F(CountingRunTest, APipeAsOutputIsRefusedBeforeCounting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.txt");
    // The named pipe has a .txt name, so the refusal goes by the kind of file, not its name.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The pipe as it is, the pipe padded with spaces, and /dev/null as a device.
    for (const QString& output : {fifo, " " + fifo + " ", QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(output.toStdString());
        TestRun u;
        u.addWord("kept");
        u.settings.InputFile = FixturePath("id_ch08_cr.txt");
        u.settings.OutputFile = output;
        runCount(u.run);
        EXPECT_EQ(u.prompter.prompts(),
                  QStringList{"Output file cannot be a pipe, a device or a socket."});
        EXPECT_EQ(u.prompter.messages[0].title, "Output file error");
        // The refusal comes before counting, so the table still holds only "kept".
        EXPECT_EQ(u.run.count.table.wordCount(), 1);
        EXPECT_EQ(u.host.runState, RunState::Idle);
    }
}

} // namespace
