/*
 * Tests how a listing reaches an output file: the head that explains how to open the file, the
 * space and comma layouts, the choice between a Windows-1252 and a UTF-8 file, and the overwrite
 * question and its answers. It also tests the checks that refuse a missing folder, a read-only
 * file, a pipe, a device, a socket or the input file. Write failures are forced by FullDevice,
 * which fails once its byte budget is used, and by FileSizeLimit, which lowers the process's
 * file-size limit. After a failure the tests expect the earlier file to be unchanged, no stray
 * file beside it, and an error prompt with a number and description. The fixture's host and
 * prompter record box text, changed settings, questions and messages for comparison.
 */
#include "listing_fixture.h"
#include "results/listing.h"
#include "results/output_file.h"
#include "support/program_text.h"
#include "support/run_error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The head comes before the lines. A file written by a listing is recognised by starting with
// these bytes.
const QByteArray kSpacesHead =
    "\"To open this file in Excel state that it is delimited by spaces.\r\n"
    "\"Set File Origin: Windows (ANSI) & Text qualifier: double-quote.\r\n"
    "\r\n";
// Differs from the space head only in naming commas as the delimiter.
const QByteArray kCommasHead =
    "\"To open this file in Excel state that it is delimited by commas.\r\n"
    "\"Set File Origin: Windows (ANSI) & Text qualifier: double-quote.\r\n"
    "\r\n";
// The box text shown while the file pass runs. It is still there when the head's write fails.
const QString kProcessing = QStringLiteral("Now processing and writing to output file ...");

// Returns "<missing>" rather than an empty array when the file cannot be opened, so a missing file
// can be told apart from an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// ASSERT_TRUE inside a void helper returns from the helper only, so a failed open does not stop
// the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The short list of the examples: apple, the most frequent and longest word, occurs 7 times.
std::vector<HandWord> Fruit()
{
    return {{"apple", 7}, {"fig", 2}, {"kiwi", 3}};
}

// The box text for Fruit in frequency order. The file holds the same lines with a head in front.
const QString kFruitBox = QStringLiteral("   Rank    Freq  Word (longest has 5 characters)\r\n"
                                         "      1       7  apple\r\n"
                                         "      2       3  kiwi\r\n"
                                         "      3       2  fig\r\n");

struct OutputFileTest : ::testing::Test {
    // Each test gets a fresh temporary folder, which is removed with the fixture.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// A device that takes `room` bytes and then fails as a full disk does.
class FullDevice : public QIODevice {
public:
    // Opens itself write-only, so writes reach writeData without a separate open call.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    // The bytes accepted so far, which tests check begin with the head.
    QByteArray written;

protected:
    // Reading is never expected. Returning -1 reports an error through QIODevice.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Accepts as much of the request as still fits. For example, with room 200000 and 199990
        // bytes written, a 27-byte write takes 10.
        const qint64 n = std::min(len, m_room - qint64(written.size()));
        // Once full, it sets errno to ENOSPC and returns -1, which the tests expect to surface as
        // error 61, Disk full.
        if (n <= 0) {
            errno = ENOSPC;
            return -1;
        }
        written.append(data, n);
        return n;
    }

private:
    qint64 m_room;
};

// While it lives the process may write files of at most `bytes` bytes; a write past that fails
// (with SIGXFSZ ignored) as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        // Saves the current limits for the destructor. Only the soft limit is lowered, so it can
        // be raised back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ left at its default, the first write past the limit would kill the test
        // process. Ignored, that write fails with an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_saved;
        small.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    // Restores the limit and the signal handler, so a scope around one call confines the limit to
    // that call.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits and SIGXFSZ handler in force before construction.
    struct rlimit m_saved;
    void (*m_handler)(int);
};

} // namespace

TEST_F(OutputFileTest, HeadAndLinesInBothLayouts)
{
    // 0 picks the space layout and 1 the comma layout. In the comma layout each number column is
    // followed by a comma, and the rank column is one character wider.
    for (int commas : {0, 1}) {
        SCOPED_TRACE(commas);
        ListingFixture f(Fruit());
        f.settings.WordOrder = WordOrder::ByFrequency;
        f.settings.OutputWithCommas = commas;
        f.settings.OutputFile = path("list.txt");
        ListWords(f.job);
        const QByteArray expected =
            commas ? kCommasHead + "    Rank,    Freq,  Word (longest has 5 characters)\r\n"
                                   "       1,       7,  apple\r\n"
                                   "       2,       3,  kiwi\r\n"
                                   "       3,       2,  fig\r\n"
                   : kSpacesHead + "   Rank    Freq  Word (longest has 5 characters)\r\n"
                                   "      1       7  apple\r\n"
                                   "      2       3  kiwi\r\n"
                                   "      3       2  fig\r\n";
        EXPECT_EQ(ReadAll(path("list.txt")), expected);
        EXPECT_TRUE(f.job.outputFileWritten);
        // The box always uses the space layout.
        EXPECT_TRUE(f.host.outputText().startsWith("   Rank    Freq  Word"));
        EXPECT_TRUE(f.prompter.messages.isEmpty());
    }
}

TEST_F(OutputFileTest, CommaRunHasNoHeaderAndNoFinalLineEnd)
{
    ListingFixture f({{"gamma", 1}, {"alpha", 3}, {"beta", 2}});
    f.settings.DisplayFormat = 9;
    f.settings.WordOrder = WordOrder::Alphabetical;
    f.settings.OutputFile = path("run.csv");
    ListWords(f.job);
    // The file gets the space head but no column header, and the run has no final CR LF, unlike
    // the box.
    EXPECT_EQ(ReadAll(path("run.csv")), kSpacesHead + "alpha, beta, gamma");
    EXPECT_EQ(f.host.outputText(), "alpha, beta, gamma\r\n");
}

TEST_F(OutputFileTest, WordsOutsideAnsiMakeAUtf8File)
{
    // é and œ have Windows-1252 bytes; ł has none.
    ListingFixture f({{QString::fromUtf8("café"), 2}, {QString::fromUtf8("œuvre"), 1}});
    f.settings.DisplayFormat = 8;
    f.settings.OutputFile = path("ansi.txt");
    ListWords(f.job);
    // Every word has a Windows-1252 byte, so the file is written in that encoding, with the plain
    // head and no byte-order mark.
    EXPECT_EQ(ReadAll(path("ansi.txt")),
              kSpacesHead + "Word (longest has 5 characters)\r\ncaf\xE9\r\n\x9Cuvre\r\n");

    ListingFixture g({{QString::fromUtf8("café"), 2}, {QString::fromUtf8("łódź"), 1}});
    g.settings.DisplayFormat = 8;
    g.settings.OutputFile = path("utf8.txt");
    ListWords(g.job);
    // A single word without a Windows-1252 byte switches the whole file to UTF-8: a byte-order
    // mark, a head naming UTF-8, and UTF-8 words. The longest length counts characters, not bytes,
    // so café and łódź give 4.
    EXPECT_EQ(ReadAll(path("utf8.txt")),
              "\xEF\xBB\xBF\"To open this file in Excel state that it is delimited by spaces.\r\n"
              "\"Set File Origin: Unicode (UTF-8) & Text qualifier: double-quote.\r\n"
              "\r\n"
              "Word (longest has 4 characters)\r\n"
              "caf\xC3\xA9\r\n"
              "\xC5\x82\xC3\xB3\x64\xC5\xBA\r\n");
}

TEST_F(OutputFileTest, NoPathOrDisabledWritesNoFile)
{
    struct Case {
        const char* name;
        bool withPath;
        int disable;
    };
    // A missing path and a set DisableOutputToFile both skip the file pass. WarnOnOverwrite is on
    // to show that not even the question is asked.
    for (const Case c : {Case{"no path", false, 0}, Case{"disabled", true, 1}}) {
        SCOPED_TRACE(c.name);
        WriteFile(path("keep.txt"), "keep");
        ListingFixture f(Fruit());
        f.settings.OutputFile = c.withPath ? path("keep.txt") : QString();
        f.settings.DisableOutputToFile = c.disable;
        f.settings.WarnOnOverwrite = 1;
        ListWords(f.job);
        EXPECT_EQ(ReadAll(path("keep.txt")), "keep");
        EXPECT_EQ(f.host.outputText(), kFruitBox);
        EXPECT_TRUE(f.prompter.inputRequests.isEmpty());
        EXPECT_FALSE(f.job.outputFileWritten);
    }
}

TEST_F(OutputFileTest, OverwriteQuestion)
{
    // The text of the question asked when the output file already exists.
    const QString prompt =
        QStringLiteral("To overwrite the current output file click on 'OK'.\r\n"
                       "To write to a different file edit the filepath below.\r\n"
                       "To disable output to file click on 'Cancel'.\r\n\r\n"
                       "(This 'warn on overwrite' can be disabled\r\nin the 'Settings' window.)");
    QDir(dir.path()).mkdir("Lists");
    const QString existing = path("list.txt");
    const QString edited = path("Lists/New.TXT");

    struct Case {
        const char* name;
        bool fileExists;
        std::optional<QString> answer;
        QString writtenTo;  // "" when no file is written
        QString outputFile; // the output path afterwards
        int disable;
        // Names of the settings the host is told have changed.
        QStringList changed;
        // Prompts of the messages shown, in order.
        QStringList messages;
        // The expected box text, which is empty when the listing ends before the box is filled.
        QString box;
    };
    // A new file is written without a question. OK with the same path writes it and reports
    // OutputFile as changed. An edited answer is trimmed and keeps its letter case. A nullopt
    // answer and an empty one both turn on DisableOutputToFile and keep the old path. An answer in
    // a missing folder writes nothing, changes nothing, shows an error and leaves the box empty.
    const Case cases[] = {
        {"new file: no question", false, std::nullopt, existing, existing, 0, {}, {}, kFruitBox},
        {"OK unchanged", true, existing, existing, existing, 0, {"OutputFile"}, {}, kFruitBox},
        {"OK with a new path, letter case kept",
         true,
         "  " + edited + " ",
         edited,
         edited,
         0,
         {"OutputFile"},
         {},
         kFruitBox},
        {"cancel", true, std::nullopt, "", existing, 1, {"DisableOutputToFile"}, {}, kFruitBox},
        {"path deleted", true, QString(), "", existing, 1, {"DisableOutputToFile"}, {}, kFruitBox},
        {"missing folder",
         true,
         path("nowhere/new.txt"),
         "",
         existing,
         0,
         {},
         {"Folder does not exist."},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(existing);
        QFile::remove(edited);
        if (c.fileExists)
            WriteFile(existing, "old");
        ListingFixture f(Fruit());
        f.settings.WordOrder = WordOrder::ByFrequency;
        f.settings.WarnOnOverwrite = 1;
        f.settings.OutputFile = existing;
        // The prompter hands this queued answer to the one question that is asked.
        f.prompter.inputs.push_back(c.answer);
        ListWords(f.job);

        if (c.fileExists) {
            ASSERT_EQ(f.prompter.inputRequests.size(), 1);
            EXPECT_EQ(f.prompter.inputRequests[0].title, "The output file exists.");
            EXPECT_EQ(f.prompter.inputRequests[0].prompt, prompt);
            EXPECT_EQ(f.prompter.inputRequests[0].defaultText, existing);
        } else {
            EXPECT_TRUE(f.prompter.inputRequests.isEmpty());
        }
        // Either exactly one of the two paths starts with the head, or neither does.
        for (const QString& p : {existing, edited}) {
            const bool written = ReadAll(p).startsWith(kSpacesHead);
            EXPECT_EQ(written, p == c.writtenTo) << p.toStdString();
        }
        EXPECT_EQ(f.settings.OutputFile, c.outputFile);
        EXPECT_EQ(f.settings.DisableOutputToFile, c.disable);
        EXPECT_EQ(f.host.changedSettings, c.changed);
        EXPECT_EQ(f.prompter.prompts(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(f.prompter.messages[0].icon, Icon::Exclamation);
            EXPECT_EQ(f.prompter.messages[0].title, GetProgramText(TextId::Error));
        }
        EXPECT_EQ(f.host.outputText(), c.box);
    }
}

TEST_F(OutputFileTest, OutputFolderMustExist)
{
    // A bare relative name is refused like a missing folder, and the last check confirms that no
    // list.txt appeared in the working folder.
    for (const QString& p : {path("nowhere/list.txt"), QStringLiteral("list.txt")}) {
        SCOPED_TRACE(p.toStdString());
        ListingFixture f(Fruit());
        f.settings.OutputFile = p;
        f.host.setOutputText("old list");
        ListWords(f.job);
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_EQ(f.prompter.messages[0].prompt, "Output folder does not exist.");
        EXPECT_EQ(f.prompter.messages[0].title, "Output file error");
        EXPECT_EQ(f.prompter.messages[0].icon, Icon::Exclamation);
        // The old box text is cleared when the folder check fails.
        EXPECT_EQ(f.host.outputText(), "");
        EXPECT_FALSE(QFile::exists("list.txt"));
    }
}

TEST_F(OutputFileTest, ATrimmedPathIsWritten)
{
    ListingFixture f(Fruit());
    // The spaces around the path are trimmed before it is opened, while the space inside the name
    // is kept.
    f.settings.OutputFile = "  " + path("Mixed Case.txt") + "  ";
    ListWords(f.job);
    EXPECT_TRUE(ReadAll(path("Mixed Case.txt")).startsWith(kSpacesHead));
    EXPECT_EQ(f.host.outputText(), kFruitBox);
}

TEST_F(OutputFileTest, AReadOnlyFileIsNotWritten)
{
    WriteFile(path("held.txt"), "held");
    // Read-only for everyone, so opening the file for writing fails with permission denied.
    QFile::setPermissions(path("held.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ListingFixture f(Fruit());
    f.settings.OutputFile = path("held.txt");
    ListWords(f.job);
    EXPECT_EQ(ReadAll(path("held.txt")), "held");
    ASSERT_EQ(f.prompter.messages.size(), 1);
    // Reported as error 70 with the system's description. The box repeats the error and explains
    // that an open file must be closed first or another file named.
    EXPECT_EQ(f.prompter.messages[0].prompt,
              "Error #70 while writing the output file.\r\nDescription: Permission denied");
    EXPECT_EQ(f.prompter.messages[0].title, GetProgramText(TextId::Error));
    EXPECT_EQ(f.host.outputText(),
              "Error: Permission denied\r\n\r\n"
              "If the output file is open in Excel then it must first be closed\r\n"
              "or a different file should be specified as the output file.");
    EXPECT_FALSE(f.job.outputFileWritten);
    EXPECT_EQ(f.host.elapsedTimeStops, 1);
}

TEST_F(OutputFileTest, AWriteErrorMidListIsReportedAndTheFileIsNotCalledComplete)
{
    // The device takes the head and part of the words.
    for (int order : {0, 1}) {
        SCOPED_TRACE(order);
        ListingFixture f(NumberedWords(20000, "word", 5));
        f.settings.WordOrder = WordOrder(order);
        // 200000 bytes are enough for the head but not the whole list, so the failure comes
        // mid-list.
        FullDevice device(200000);
        // The failure is returned as false and reported in one prompt that names the order being
        // listed.
        EXPECT_FALSE(WriteListingToDevice(f.job, device));
        EXPECT_TRUE(device.written.startsWith(kSpacesHead));
        const QString doing =
            order ? "listing the words alphabetically" : "listing the words by frequency";
        EXPECT_EQ(f.prompter.prompts(),
                  QStringList{"Error #61 while " + doing + ".\r\nDescription: Disk full"});
    }
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheEarlierFileAsItWas)
{
    // The process may write files of at most `limit` bytes: below the head's size the head
    // fails, above it the words do, in either order and layout. The earlier file stays whole,
    // and the temporary file beside it is gone.
    struct Case {
        const char* name;
        int order;
        int format;
        qint64 limit;
    };
    const Case cases[] = {
        {"head, by frequency", 0, 0, 100},        {"head, alphabetical, run", 1, 9, 100},
        {"words, by frequency", 0, 0, 4096},      {"words, alphabetical", 1, 0, 4096},
        {"words, by frequency, run", 0, 9, 4096}, {"words, alphabetical, run", 1, 9, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A limit of 100 bytes is smaller than the head, so the head's write fails. A limit of
        // 4096 lets the head through and fails among the words.
        const bool head = c.limit < kSpacesHead.size();
        WriteFile(path("limited.txt"), "the earlier list");
        ListingFixture f(NumberedWords(3000, "word", 5));
        f.settings.WordOrder = WordOrder(c.order);
        f.settings.DisplayFormat = c.format;
        f.settings.OutputFile = path("limited.txt");
        {
            // The limit applies only inside this block, so the reads and folder listing below are
            // not affected.
            FileSizeLimit limit(c.limit);
            ListWords(f.job);
        }
        EXPECT_EQ(ReadAll(path("limited.txt")), "the earlier list");
        // Hidden entries are included, so a dot-named file left beside the output would also be
        // caught.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"limited.txt"});
        EXPECT_FALSE(f.job.outputFileWritten);
        EXPECT_TRUE(f.job.outputFileFailed);
        // A head failure is reported as writing the output file, while a failure among the words
        // names the listing order.
        const QString doing = head           ? "writing the output file"
                              : c.order == 1 ? "listing the words alphabetically"
                                             : "listing the words by frequency";
        ASSERT_FALSE(f.prompter.messages.isEmpty());
        EXPECT_EQ(f.prompter.messages[0].prompt,
                  "Error #61 while " + doing + ".\r\nDescription: Disk full");
        EXPECT_EQ(f.prompter.messages[0].title, GetProgramText(TextId::Error));
        if (head) {
            // The listing ends there.
            EXPECT_EQ(f.prompter.messages.size(), 1);
            EXPECT_EQ(f.host.outputText(), kProcessing);
            continue;
        }
        // The box then shows as much of the list as it holds; its report does not call the
        // file complete.
        if (c.format == 0) {
            // In the column format the box then fills to its limit and warns once, with two
            // trailing spaces and no hint because a file was named. The comma run fits whole, so
            // it adds no warning.
            ASSERT_EQ(f.prompter.messages.size(), 2);
            EXPECT_EQ(f.prompter.messages[1].prompt, GetProgramText(TextId::ListTooLong) + "  ");
            EXPECT_TRUE(f.host.outputText().startsWith(
                "   Rank    Freq  Word (longest has 9 characters)\r\n"
                "      1       1  word00000\r\n"));
        } else {
            EXPECT_EQ(f.prompter.messages.size(), 1);
            EXPECT_TRUE(f.host.outputText().startsWith("word00000, word00001, "));
            EXPECT_TRUE(f.host.outputText().endsWith("word02999\r\n"));
        }
    }
}

TEST_F(OutputFileTest, StopDuringTheFilePass)
{
    // A stopped listing is incomplete: the earlier file stays, or none is made.
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier);
        QFile::remove(path("stopped.txt"));
        if (earlier)
            WriteFile(path("stopped.txt"), "the earlier list");
        ListingFixture f(NumberedWords(100, "word", 3));
        f.settings.WordOrder = WordOrder::Alphabetical;
        f.settings.OutputFile = path("stopped.txt");
        // The 10th stop point falls in the file pass, before the box is filled, so the box only
        // reports that output to file was ended.
        f.host.onStopPoint = [&f] {
            if (f.host.stopPoints == 10)
                f.stopRequested = true;
        };
        ListWords(f.job);
        EXPECT_EQ(f.host.outputText(), "Output to file was terminated.\r\n");
        EXPECT_EQ(ReadAll(path("stopped.txt")), earlier ? "the earlier list" : "<missing>");
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            earlier ? QStringList{"stopped.txt"} : QStringList());
        // The stop is consumed, and it counts neither as written nor as failed, so no message is
        // shown.
        EXPECT_FALSE(f.stopRequested);
        EXPECT_FALSE(f.job.outputFileWritten);
        EXPECT_FALSE(f.job.outputFileFailed);
        EXPECT_TRUE(f.prompter.messages.isEmpty());
    }
}

TEST_F(OutputFileTest, AnEarlierFileIsReplacedWholeAndKeepsItsPermissions)
{
    // An earlier file of 100000 bytes shows that the new file replaces it whole rather than
    // overwriting only its start.
    WriteFile(path("list.txt"), QByteArray(100000, 'x'));
    QFile::setPermissions(path("list.txt"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ListingFixture f(Fruit());
    f.settings.OutputFile = path("list.txt");
    ListWords(f.job);
    EXPECT_EQ(ReadAll(path("list.txt")), kSpacesHead + kFruitBox.toLatin1());
    // The mode carries over to the replacement. Qt also reports the user flags, because the test
    // process owns the file.
    EXPECT_EQ(QFile::permissions(path("list.txt")), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ReadUser | QFile::WriteUser |
                                                        QFile::ReadGroup);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"list.txt"});
    EXPECT_TRUE(f.job.outputFileWritten);
}

TEST_F(OutputFileTest, ASymbolicLinkIsWrittenThrough)
{
    // The file a link leads to is replaced, through a chain of relative links too; the links
    // stay links. A link to a missing file makes that file.
    QDir(dir.path()).mkdir("lists");
    // Link targets are relative, so each link must be resolved from its own folder:
    // lists/chained.txt points up to direct.txt, which points down to lists/real.txt.
    WriteFile(path("lists/real.txt"), "the earlier list");
    ASSERT_TRUE(QFile::link("lists/real.txt", path("direct.txt")));
    ASSERT_TRUE(QFile::link("../direct.txt", path("lists/chained.txt")));
    ASSERT_TRUE(QFile::link("lists/new.txt", path("dangling.txt")));
    struct Case {
        const char* link;
        const char* target;
    };
    for (const Case c :
         {Case{"direct.txt", "lists/real.txt"}, Case{"lists/chained.txt", "lists/real.txt"},
          Case{"dangling.txt", "lists/new.txt"}}) {
        SCOPED_TRACE(c.link);
        WriteFile(path("lists/real.txt"), "the earlier list");
        ListingFixture f(Fruit());
        f.settings.OutputFile = path(c.link);
        ListWords(f.job);
        EXPECT_TRUE(f.job.outputFileWritten);
        // The link itself stays a link, and only the file it leads to is replaced.
        EXPECT_TRUE(QFileInfo(path(c.link)).isSymLink());
        EXPECT_EQ(ReadAll(path(c.target)), kSpacesHead + kFruitBox.toLatin1());
    }
    // No stray file is left in lists, and the dangling link's target, new.txt, now exists.
    EXPECT_EQ(QDir(path("lists")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"chained.txt", "new.txt", "real.txt"}));
}

TEST_F(OutputFileTest, NoPipeDeviceOrSocketIsWritten)
{
    // A pipe without a reader would block the listing for ever; a device or a socket would
    // swallow it, and replacing them would destroy them.
    const QString fifo = path("fifo.txt");
    // A named pipe with no reader, which would block an open for writing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = path("socket.txt");
    // Binding a Unix socket at socketPath puts a socket file on disk for the check to meet.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the buffer, into an address that was zeroed, keeps the
    // path zero-terminated.
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_TRUE(QFile::link(fifo, path("to_fifo.txt")));
    // Covers the pipe both directly and through a link, the socket, and two devices, the last
    // surrounded by spaces to show the check runs on the trimmed path.
    for (const QString& p : {fifo, path("to_fifo.txt"), socketPath, QStringLiteral("/dev/null"),
                             QStringLiteral(" /dev/full ")}) {
        SCOPED_TRACE(p.toStdString());
        ListingFixture f(Fruit());
        f.settings.OutputFile = p;
        f.host.setOutputText("old list");
        ListWords(f.job);
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_EQ(f.prompter.messages[0].prompt,
                  "Output file cannot be a pipe, a device or a socket.");
        EXPECT_EQ(f.prompter.messages[0].title, "Output file error");
        EXPECT_EQ(f.prompter.messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(f.host.outputText(), "");
        EXPECT_FALSE(f.job.outputFileWritten);
        EXPECT_FALSE(f.job.outputFileFailed);
    }
    // The special files were not replaced by regular files.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_FALSE(QFileInfo(socketPath).isFile());
    ::close(sock);
}

TEST_F(OutputFileTest, TheInputFileIsNeverWritten)
{
    // The last check before the file is made, on the path that is opened: also when the
    // overwrite question was answered with the input's name, and for a re-listing.
    WriteFile(path("in.txt"), "the input");
    QDir(dir.path()).mkdir("sub");
    // A symbolic link and a hard link give the input file other names, and the check must see
    // through both.
    ASSERT_TRUE(QFile::link(path("in.txt"), path("alias.txt")));
    ASSERT_EQ(::link(QFile::encodeName(path("in.txt")).constData(),
                     QFile::encodeName(path("hard.txt")).constData()),
              0);
    struct Case {
        const char* name;
        QString output;
        std::optional<QString> answer; // to the overwrite question
    };
    // Each case reaches the input file another way: exactly, with spaces, through a .. step,
    // through either kind of link, or through the answer to the overwrite question.
    const Case cases[] = {
        {"same path", path("in.txt"), std::nullopt},
        {"spaces around", "  " + path("in.txt") + " ", std::nullopt},
        {"dotted", path("sub/../in.txt"), std::nullopt},
        {"symbolic link", path("alias.txt"), std::nullopt},
        {"hard link", path("hard.txt"), std::nullopt},
        {"named in the overwrite question", path("other.txt"), " " + path("alias.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path("other.txt"), "other");
        ListingFixture f(Fruit());
        f.settings.InputFile = path("in.txt");
        f.settings.OutputFile = c.output;
        // The question is asked only for the case with a queued answer, and that answer names the
        // input through the link.
        f.settings.WarnOnOverwrite = c.answer ? 1 : 0;
        if (c.answer)
            f.prompter.inputs.push_back(c.answer);
        ListWords(f.job);
        EXPECT_EQ(ReadAll(path("in.txt")), "the input");
        EXPECT_EQ(f.prompter.prompts(),
                  QStringList{"Output file cannot be the same as the input file."});
        EXPECT_EQ(f.prompter.messages[0].title, GetProgramText(TextId::Error));
        EXPECT_FALSE(f.job.outputFileWritten);
    }
    // The clipboard has no input file.
    ListingFixture f(Fruit());
    // InputFile is set but the source is the clipboard, so it does not block writing.
    f.settings.source = Source::Clipboard;
    f.settings.InputFile = path("in.txt");
    f.settings.OutputFile = path("other.txt");
    ListWords(f.job);
    EXPECT_TRUE(f.job.outputFileWritten);
}

TEST_F(OutputFileTest, CommandLineFileWithoutQuestions)
{
    // The earlier content is longer than the new file, so the end check below shows that no old
    // bytes are left after the new list.
    WriteFile(path("cli.txt"), "old contents that are longer than the new file will be");
    ListingFixture f(Fruit());
    f.settings.WarnOnOverwrite = 1;
    // WriteOutputFile asks nothing, even with WarnOnOverwrite on, and leaves the box untouched.
    EXPECT_TRUE(WriteOutputFile(f.job, path("cli.txt")));
    EXPECT_TRUE(ReadAll(path("cli.txt")).startsWith(kSpacesHead + "   Rank"));
    EXPECT_TRUE(ReadAll(path("cli.txt")).endsWith("fig\r\n"));
    EXPECT_TRUE(f.prompter.inputRequests.isEmpty());
    EXPECT_EQ(f.host.outputText(), "");

    // On this path a missing folder throws a RunError numbered 76 rather than showing a message.
    try {
        WriteOutputFile(f.job, path("nowhere/cli.txt"));
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number, 76);
    }
}
