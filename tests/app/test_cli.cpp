// kvtcount-cli as a user runs it: options, exit status, what goes to standard output, standard
// error and the output file.

#include "file_helpers.h"
#include "qstring_printer.h"
#include "settings/settings_file.h"
#include "test_context.h"

#include "zip_builder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What one run of the program left: its status, both output streams, and how it ended.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
    bool finished = false; // false: it did not end in time and was killed
    bool crashed = false;  // ended by a signal
};

// Runs kvtcount-cli; prepare, when given, adjusts the process before it starts (its environment,
// what the child does before it runs the program).
Result RunCli(const QStringList& arguments, const QString& workDir = QString(),
              const std::function<void(QProcess&)>& prepare = {}, int timeoutMs = 60000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only with a work folder are HOME and the XDG folders moved into it; without one the run sees
    // the test's own environment.
    if (!workDir.isEmpty()) {
        // Keep the user's real configuration and cache out of the test.
        env.insert(QStringLiteral("HOME"), workDir);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), workDir + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), workDir + QStringLiteral("/cache"));
        p.setWorkingDirectory(workDir);
    }
    // The environment is set before prepare runs, so prepare can still change it.
    p.setProcessEnvironment(env);
    if (prepare)
        prepare(p);
    p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), arguments);
    Result r;
    // waitForFinished returns false on a timeout; the process is then killed and waited for again,
    // so its status and output can still be read.
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    // After a crash exitCode is not a status the program chose, so crashed is kept separately.
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    // QProcess keeps standard output and standard error apart by default, so each can be checked
    // on its own.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// n distinct words of seven letters, ten to a line.
QByteArray DistinctWords(int n)
{
    // Each word is "w" followed by six base-26 digits of i, lowest digit first. For example, i =
    // 27 gives digits 1, 1, 0, 0, 0, 0 and the word "wbbaaaa". Words stay distinct up to 26 to the
    // sixth power.
    QByteArray text;
    for (int i = 0; i < n; ++i) {
        QByteArray word = "w";
        for (int v = i, k = 0; k < 6; ++k, v /= 26)
            word += char('a' + v % 26);
        // A CRLF follows every tenth word (i = 9, 19, …), and a space follows the rest.
        text += word + (i % 10 == 9 ? "\r\n" : " ");
    }
    return text;
}

// The names in folder, dot files included.
QStringList Entries(const QString& folder)
{
    // Hidden shows dot files and System shows fifos and sockets, so a leftover temporary file or
    // special file is still listed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        input = dir.filePath(QStringLiteral("in.txt"));
        // "The" and "the" are the same word unless case is significant, so this input holds six
        // distinct words and "the" counts 2.
        ASSERT_TRUE(WriteBytes(input, "beta alpha beta gamma\r\nThe garden, the gardens.\r\n"));
    }
    // The input is always appended last, and the temporary folder serves as both the home and the
    // working folder.
    Result run(QStringList arguments) { return RunCli(arguments << input, dir.path()); }

    QTemporaryDir dir;
    QString input;
};

TEST_F(Cli, UsageErrorsNameTheBadOptionOrValue)
{
    struct Case {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--set", "ShortWordSize=10"}, "ShortWordSize"},
        {{"--set", "CaseSignificant=2"}, "CaseSignificant"},
        {{"--set", "NoSuchField=1"}, "NoSuchField"},
        {{"--set", "SaveStateOnQuit=1"}, "SaveStateOnQuit"}, // a field of the window only
        {{"--set", "CaseSignificant"}, "NAME=VALUE"},
        {{"--format", "10"}, "10"},
        {{"--order", "random"}, "random"},
        {{"--encoding", "latin1"}, "latin1"},
        {{"--output"}, "--output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The value-less --output must come last to miss its value.
        const Result r = c.arguments.first() == "--output"
                             ? RunCli(QStringList{input} << c.arguments, dir.path())
                             : run(c.arguments);
        // Status 2 marks a usage error, and the message must name the offending option or value.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.named))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // With no arguments at all the missing input file is the usage error.
    const Result none = RunCli({}, dir.path());
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QLatin1String("no input file")));
}

TEST_F(Cli, ListsToStandardOutputAndCountersToStandardError)
{
    const Result r = run({});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each expected line reads as the word's place by frequency, its count, and the word. Ties
    // keep the order in which the words first appear, so beta (2) is 1, the (2) is 2 and alpha is
    // 3.
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    // Alphabetical by default; the header names the longest word; LF line ends on a terminal.
    EXPECT_FALSE(r.out.contains(QLatin1Char('\r')));
    // The longest word is "gardens".
    EXPECT_TRUE(lines.value(0).contains(QLatin1String("(longest has 7 characters)")));
    const QStringList expected = {"3 1 alpha",  "1 2 beta",    "4 1 gamma",
                                  "5 1 garden", "6 1 gardens", "2 2 the"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines.value(1 + i).simplified(), expected.at(i));
    EXPECT_TRUE(r.err.contains(QLatin1String("Number of words in this list: 6")));

    // -q silences only standard error; the list on standard output is identical.
    const Result quiet = run({QStringLiteral("-q")});
    EXPECT_EQ(quiet.out, r.out);
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
}

TEST_F(Cli, OptionsChangeTheRulesAndTheListing)
{
    struct Case {
        const char* name;
        QStringList arguments;
        QStringList firstLines; // word lines after the header, spaces collapsed
    } cases[] = {
        {"by frequency", {"--order", "frequency"}, {"1 2 beta", "2 2 the", "3 1 alpha"}},
        {"plurals to singular",
         {"--set", "DropFinalS=1", "--order", "frequency"},
         {"1 2 beta", "2 2 garden", "3 2 the"}},
        {"case significant", {"--set", "CaseSignificant=1"}, {"2 1 alpha", "1 2 beta"}},
        {"words to ignore", {"--set", "WordsToIgnore=the,beta"}, {"1 1 alpha", "2 1 gamma"}},
        {"format 9", {"--format", "9"}, {"alpha, beta, gamma, garden, gardens, the"}},
        {"common words",
         {"--common-words", KVT_DATA_DIR "/cwds_en.txt"},
         {"2 1 alpha", "1 2 beta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(QStringList(c.arguments) << QStringLiteral("-q"));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(QLatin1Char('\n'));
        // Format 9 writes no header line, so its words start on the first line. The case is
        // recognised by its "9" argument.
        const int first = c.arguments.contains(QStringLiteral("9")) ? 0 : 1;
        for (int i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(lines.value(first + i).simplified(), c.firstLines.at(i))
                << r.out.toStdString();
    }
}

TEST_F(Cli, WritesTheOutputFileOfTheDesktopProgram)
{
    const QString out = dir.filePath(QStringLiteral("words.csv"));
    // With -o the list goes to the file, and standard output stays empty.
    const Result r =
        run({QStringLiteral("-q"), QStringLiteral("--commas"), QStringLiteral("-o"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    const QByteArray bytes = ReadBytes(out);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines.at(0).startsWith("\"To open this file in Excel"));
    EXPECT_TRUE(lines.at(1).contains("Windows (ANSI)"));
    // Split on '\n', a CRLF-ended blank line leaves only "\r".
    EXPECT_EQ(lines.at(2), QByteArray("\r"));
    EXPECT_TRUE(bytes.contains("alpha\r\n"));
}

TEST_F(Cli, EncodingOfAUtf8File)
{
    // A UTF-8 file without a mark is detected by its valid head: auto reads it as UTF-8 without
    // a question, ansi reads its bytes as Windows-1252, utf8 decodes them.
    ASSERT_TRUE(WriteBytes(input, "caf\xc3\xa9 na\xc3\xafve\n"));
    struct Case {
        const char* encoding;
        const char* word;
    } cases[] = {{"auto", "café"}, {"ansi", "cafã"}, {"utf8", "café"}};
    // None of the encodings may raise the UTF-8 question, since the file's head is valid UTF-8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const Result r =
            run({QStringLiteral("-q"), QStringLiteral("--encoding"), QLatin1String(c.encoding)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.word))) << r.out.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String("UTF-8 or ANSI file?"))) << r.err.toStdString();
    }

    // A chosen UTF-8 is not questioned, even where the file does not look like UTF-8.
    ASSERT_TRUE(WriteBytes(input, "caf\xe9 na\xefve\n"));
    const Result chosen =
        run({QStringLiteral("-q"), QStringLiteral("--encoding"), QStringLiteral("utf8")});
    ASSERT_EQ(chosen.exitCode, 0);
    EXPECT_TRUE(chosen.out.contains(QStringLiteral("café")));
    EXPECT_FALSE(chosen.err.contains(QLatin1String("does not seem"))) << chosen.err.toStdString();

    // With a byte-order mark it is detected, and auto reads it as UTF-8.
    ASSERT_TRUE(WriteBytes(input, "\xef\xbb\xbf"
                                  "caf\xc3\xa9 na\xc3\xafve\n"));
    const Result r = run({});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("café")));
    EXPECT_TRUE(
        r.err.contains(QLatin1String("UTF-8 or ANSI file?: This file seems to be UTF-8 encoded.")));
    // Quiet, the question is answered the same without its text.
    const Result quiet = run({QStringLiteral("-q")});
    EXPECT_EQ(quiet.out, r.out);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Cli, RefusedInputGivesStatusOneAndTheMessage)
{
    struct Case {
        const char* name;
        QString path;
        const char* message;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("nope.txt")),
         "File not found: Input file does not exist."},
        {"folder without a file to count", dir.filePath(QStringLiteral("nothing")),
         "no file to count in"},
        {"empty", dir.filePath(QStringLiteral("empty.txt")),
         "Empty file: Input file is zero-length."},
        {"binary", dir.filePath(QStringLiteral("bin.dat")), "Not a text file: "},
    };
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("empty.txt")), QByteArray()));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("nothing")));
    // The bytes are i*7 wrapped to 8 bits; since 7 is odd, every 256 bytes cover all byte values,
    // NUL included.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("bin.dat")), binary));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli({c.path}, dir.path());
        // Status 1 marks input the program refused, as opposed to a usage error (2).
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(Cli, StartsFromASettingsFileAndIgnoresItsPaths)
{
    // A settings file saved by the program: by-frequency order, "the" to ignore, and input and
    // output paths that the command line must not use.
    TestContext t;
    t.settings.WordOrder = WordOrder::ByFrequency;
    t.settings.WordsToIgnore = QStringLiteral("the");
    t.settings.InputFile = dir.filePath(QStringLiteral("other.txt"));
    t.settings.OutputFile = dir.filePath(QStringLiteral("other.csv"));
    const QString settingsFile = dir.filePath(QStringLiteral("mine.kvt"));
    // writeSettingsFile returns an empty string on success.
    ASSERT_EQ(writeSettingsFile(settingsFile, t.settings), QString());

    const Result r = run({QStringLiteral("-q"), QStringLiteral("--settings"), settingsFile});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(1).simplified(), QStringLiteral("1 2 beta"));
    EXPECT_EQ(lines.value(2).simplified(), QStringLiteral("2 1 alpha"));
    EXPECT_FALSE(r.out.contains(QLatin1String(" the")));
    // The settings file's output path was not written to.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.csv"))));

    // --set applies after the file.
    const Result alpha = run({QStringLiteral("-q"), QStringLiteral("--settings"), settingsFile,
                              QStringLiteral("--order"), QStringLiteral("alphabetical")});
    EXPECT_EQ(alpha.out.split(QLatin1Char('\n')).value(1).simplified(),
              QStringLiteral("2 1 alpha"));

    // A file that is not a settings file is a usage error (status 2), and the message names the
    // file.
    ASSERT_TRUE(WriteBytes(settingsFile, "not a settings file\r\n"));
    const Result bad = run({QStringLiteral("--settings"), settingsFile});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(settingsFile)) << bad.err.toStdString();
}

} // namespace

// The command line makes the count button's checks and keeps its rule that a list without words
// touches no output file.
TEST_F(Cli, RefusesWhatTheCountButtonRefuses)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"UTF-8 with 7-bit ASCII only",
         {"--encoding", "utf8", "--set", "Only7bitASCII=1"},
         "Incompatible setting: Scanning as UTF-8 is not compatible with\nallowing only 7-bit "
         "ASCII characters."},
        {"common words without a file",
         {"--set", "IgnoreCommonWords=1", "--set", "CommonWordsFile= "},
         "Please specify the file containing common words."},
        {"output folder missing",
         {"-o", "no/such/folder/out.txt"},
         "Output file error: Output folder does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message goes to standard error and nothing is listed.
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(Cli, NoWordsToListLeavesTheOutputFileAlone)
{
    // The test expects no word of this input to survive the default rules.
    ASSERT_TRUE(WriteBytes(input, "a an\r\n"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The earlier contents must survive a run that finds nothing to list.
    ASSERT_TRUE(WriteBytes(out, "kept"));
    const Result r = run({"-q", "-o", out});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "No words satisfying the conditions were found.\n");
    EXPECT_EQ(ReadBytes(out), QByteArray("kept"));

    // An output file that does not exist yet is not created either.
    const Result missing = run({"-q", "-o", dir.filePath(QStringLiteral("new.txt"))});
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.txt"))));
}

TEST_F(Cli, RelativePathsAreTakenFromTheCurrentFolder)
{
    // Both the relative output path and the relative input path resolve against the working folder
    // set by RunCli.
    const Result r = RunCli({"-q", "-o", "words.txt", "in.txt"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(ReadBytes(dir.filePath(QStringLiteral("words.txt"))).contains("gamma"));
    // "./in.txt" names the input file, so the run is refused before anything is written.
    const Result same = RunCli({"-q", "-o", "./in.txt", "in.txt"}, dir.path());
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_TRUE(same.err.contains(QLatin1String("Output file cannot be the same as the input")));
}

TEST_F(Cli, WordsToIgnoreThatNoWordCanHoldAreRefused)
{
    // Numerals are not allowed by default: "mp3" can never be met, and the run says so.
    Result r = run({QStringLiteral("--set"), QStringLiteral("WordsToIgnore=mp3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // The message names the character ("3") that makes the word impossible.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Character not allowed")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("The character 3 occurs in some word to ignore")))
        << r.err.toStdString();

    r = run({QStringLiteral("-q"), QStringLiteral("--set"), QStringLiteral("WordsToIgnore=mp3"),
             QStringLiteral("--set"), QStringLiteral("AllowWordsWithNumerals=1")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(Cli, TheInputFileIsNeverOverwritten)
{
    // Every way two names reach one file, for every kind of input; the check runs on the path
    // that is opened (trimmed, made absolute).
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    struct Kind {
        const char* name;
        QByteArray bytes; // "" for a docx
    };
    const Kind kinds[] = {{"in.txt", "alpha beta\r\n"},
                          {"in.html", "<html><body><p>alpha beta</p></body></html>\r\n"},
                          {"in.docx", ""}};
    for (const Kind& kind : kinds) {
        const QString name = QLatin1String(kind.name);
        const QString path = dir.filePath(name);
        if (kind.bytes.isEmpty())
            ASSERT_TRUE(
                WriteZip(path, {{"word/document.xml",
                                 DocumentXml("<w:p><w:r><w:t>alpha beta</w:t></w:r></w:p>")}}));
        else
            ASSERT_TRUE(WriteBytes(path, kind.bytes));
        const QByteArray original = ReadBytes(path);
        // Removed first, because the links are recreated for each kind and would otherwise fail on
        // names that already exist.
        QFile::remove(dir.filePath(QStringLiteral("alias.txt")));
        QFile::remove(dir.filePath(QStringLiteral("hard.txt")));
        // The symbolic link's target is the bare name, so it resolves relative to the link's own
        // folder.
        ASSERT_TRUE(QFile::link(name, dir.filePath(QStringLiteral("alias.txt"))));
        // QFile has no hard-link call, so POSIX link() makes one. Writing through it would change
        // the same bytes.
        ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                         QFile::encodeName(dir.filePath(QStringLiteral("hard.txt"))).constData()),
                  0);
        const QString spellings[] = {
            name,
            name + QStringLiteral(" "),
            QStringLiteral("./") + name + QStringLiteral("  "),
            path,
            path + QStringLiteral(" "),
            QStringLiteral("sub/../") + name,
            dir.filePath(QStringLiteral("sub/../")) + name,
            QStringLiteral("alias.txt"),
            QStringLiteral("hard.txt"),
        };
        for (const QString& output : spellings) {
            SCOPED_TRACE((name + " as -o '" + output + "'").toStdString());
            const Result r = RunCli({"-q", "-o", output, name}, dir.path());
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(
                r.err.contains(QLatin1String("Output file cannot be the same as the input")))
                << r.err.toStdString();
            // However the refusal is reached, the input's bytes are unchanged.
            EXPECT_EQ(ReadBytes(path), original);
        }
    }
}

TEST_F(Cli, AFailedWriteExitsThreeAndLeavesTheEarlierFile)
{
    // A file size limit (ulimit -f) in the child: below the head's size the head fails, above
    // it the words do; both orders, formats 0 and 9.
    ASSERT_TRUE(WriteBytes(input, DistinctWords(3000)));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    for (const rlim_t limit : {rlim_t(100), rlim_t(4096)}) {
        for (const char* order : {"frequency", "alphabetical"}) {
            for (const char* format : {"0", "9"}) {
                SCOPED_TRACE(std::string("limit ") + std::to_string(limit) + ", " + order +
                             ", format " + format);
                ASSERT_TRUE(WriteBytes(out, "the earlier list"));
                const Result r =
                    RunCli({"-q", "--order", order, "--format", format, "-o", out, input},
                           dir.path(), [limit](QProcess& p) {
                               // The modifier runs in the child between fork and exec, so only the
                               // program's file size is limited, not the test's.
                               p.setChildProcessModifier([limit] {
                                   struct rlimit small = {limit, limit};
                                   setrlimit(RLIMIT_FSIZE, &small);
                               });
                           });
                EXPECT_FALSE(r.crashed);
                // Status 3 marks a failed write, which must end in an orderly way rather than by a
                // signal.
                EXPECT_EQ(r.exitCode, 3);
                EXPECT_TRUE(r.err.contains(QLatin1String("Description: Disk full")))
                    << r.err.toStdString();
                EXPECT_EQ(ReadBytes(out), QByteArray("the earlier list"));
                // filter matches any name containing "out.txt", so a leftover temporary file
                // beside the target would show up here.
                EXPECT_EQ(Entries(dir.path()).filter(QLatin1String("out.txt")),
                          QStringList{"out.txt"});
            }
        }
    }
    // Without the limit the same run writes the file.
    const Result r = RunCli({"-q", "-o", out, input}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Word 2999 is the last one and ends a line (2999 % 10 == 9). right(9) is that word plus CRLF,
    // and left(7) is the word itself, so this checks that the list was written to its end.
    EXPECT_TRUE(ReadBytes(out).contains(DistinctWords(3000).right(9).left(7)));
}

TEST_F(Cli, APipeADeviceOrASocketIsRefusedAsOutput)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket.txt"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The zero-initialised address and the copy length of size minus one keep sun_path terminated.
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof(address.sun_path) - 1);
    // Binding creates the socket file at socketPath.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    for (const QString& output : {fifo, socketPath, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(output.toStdString());
        // A pipe without a reader blocked the run for ever.
        const Result r = RunCli({"-q", "-o", output, input}, dir.path(), {}, 20000);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err,
                  QStringLiteral("Output file error: Output file cannot be a pipe, a device or a "
                                 "socket.\n"));
    }
    // The fifo was not replaced by a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    ::close(sock);
}

TEST_F(Cli, RefusalsSayWhy)
{
    // Each was refused with status 1 and nothing on standard error.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    TestContext t;
    // A saved settings file can name a missing common-words file, and that must be refused like
    // the command-line option.
    t.settings.IgnoreCommonWords = 1;
    t.settings.CommonWordsFile = missing;
    const QString settingsFile = dir.filePath(QStringLiteral("mine.kvt"));
    ASSERT_EQ(writeSettingsFile(settingsFile, t.settings), QString());
    const QString emptyDocx = dir.filePath(QStringLiteral("empty.docx"));
    // A docx whose document.xml is empty.
    ASSERT_TRUE(WriteZip(emptyDocx, {{"word/document.xml", QByteArray()}}));
    struct Case {
        const char* name;
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {"--common-words naming a missing file",
         {"--common-words", missing, input},
         "File not found: File for common words not found.\n" + missing + "\n"},
        {"--common-words naming a folder",
         {"--common-words", dir.filePath(QStringLiteral("folder")), input},
         "File not found: File for common words not found.\n" + dir.filePath("folder") + "\n"},
        {"a settings file naming a missing common-words file",
         {"--settings", settingsFile, input},
         "File not found: File for common words not found.\n" + missing + "\n"},
        {"a docx with an empty document.xml",
         {emptyDocx},
         "Bad file: Cannot extract the text from MS Word file\n" + emptyDocx +
             "\n\nYou could try saving it as a text file and applying this program\nto that "
             "file.  Or copy the text from the Word file to the clipboard\nand select "
             "'Clipboard' before counting\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunCli(QStringList{"-q"} << c.arguments, dir.path());
        EXPECT_EQ(r.exitCode, 1);
        // The whole of standard error is compared, so the message and its line breaks must match
        // exactly.
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(Cli, KilledWhileWritingLeavesNoTemporaryFile)
{
    // On a file system without unnamed temporary files the output file is written under a name
    // of its own beside the target; a signal that ends the run removes it, and the earlier file
    // stays as it was.
    ASSERT_TRUE(WriteBytes(input, DistinctWords(400000)));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(WriteBytes(out, "the earlier list"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The library named by KVT_NO_TMPFILE_PRELOAD is loaded into this run only.
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KVT_NO_TMPFILE_PRELOAD));
        // A sanitizer runtime must otherwise come first in the list of libraries.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), {"-q", "-o", out, input});
        ASSERT_TRUE(p.waitForStarted());
        // Waits for the temporary file to appear, then sends the signal.
        QString temporary;
        QElapsedTimer clock;
        clock.start();
        // The loop stops once a name beginning with "out.txt." appears, once the program has
        // exited, or after 60 seconds.
        while (temporary.isEmpty() && p.state() == QProcess::Running && clock.elapsed() < 60000) {
            for (const QString& name : Entries(dir.path()))
                if (name.startsWith(QLatin1String("out.txt.")))
                    temporary = name;
            if (temporary.isEmpty())
                QThread::usleep(200);
        }
        ASSERT_FALSE(temporary.isEmpty())
            << "no temporary file seen: " << p.readAllStandardError().toStdString();
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
        // For a run ended by a signal, QProcess reports the signal number as the exit code.
        EXPECT_EQ(p.exitCode(), signal);
        EXPECT_EQ(ReadBytes(out), QByteArray("the earlier list"));
        // The temporary file that was seen has been removed, and only the target remains.
        EXPECT_FALSE(Entries(dir.path()).contains(temporary));
        EXPECT_EQ(Entries(dir.path()).filter(QLatin1String("out.txt")), QStringList{"out.txt"});
    }
}
