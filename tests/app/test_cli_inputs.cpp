// kvtcount-cli with several inputs: files, folders and standard input counted into one list.

#include "file_helpers.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fields start at -1 and empty, and runCli fills all three from the finished process.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs kvtcount-cli in home; stdinData, when given, is written to its standard input through a
// pipe, in pieces, while it runs.
Result runCli(const QStringList& arguments, const QString& home,
              const std::optional<QByteArray>& stdinData = std::nullopt,
              const QString& stdinFile = QString())
{
    // The process is started and waited on in this one function, so a child that outlives its
    // timeouts is left to the QProcess destructor.
    QProcess p;
    // HOME and both XDG folders point inside the test's temporary folder, so the run reads and
    // writes no settings or cache of the real user.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    p.setProcessEnvironment(env);
    // The working directory is home as well, which is why tests can pass input names such as
    // "b.txt" relative to the temporary folder.
    p.setWorkingDirectory(home);
    // This must be set before start. It feeds a file as standard input, so the program can see
    // that its standard input is the same file as its output.
    if (!stdinFile.isEmpty())
        p.setStandardInputFile(stdinFile);
    p.start(QStringLiteral(KVT_BIN_DIR "/kvtcount-cli"), arguments);
    EXPECT_TRUE(p.waitForStarted());
    if (stdinData) {
        // Pieces are 1 MiB, so a 12 MiB text goes down the pipe in about a dozen writes instead of
        // one buffer of the whole text.
        constexpr qsizetype kPiece = 1 << 20;
        for (qsizetype at = 0; at < stdinData->size(); at += kPiece) {
            p.write(stdinData->mid(at, kPiece));
            // The next piece is queued only after the current one is drained. The loop also stops
            // when a 60-second wait fails, so a child that stops reading cannot hang the test
            // here.
            while (p.bytesToWrite() > 0 && p.waitForBytesWritten(60000)) {
            }
        }
        // Closing the write channel gives the child end of file; without it a program reading
        // standard input would wait forever and waitForFinished would time out.
        p.closeWriteChannel();
    }
    EXPECT_TRUE(p.waitForFinished(120000));
    // Both streams are decoded as UTF-8 so the tests can compare them with QString literals.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The frequency of word in a listing of the default layout ("rank freq word"), or 0.
int frequencyOf(const QString& listing, const QString& word)
{
    // This matches a whole line "rank, spaces, frequency, two spaces, word". The word is escaped
    // so its characters are taken literally, and MultilineOption makes ^ and $ bind to each line.
    // For example, "   2 5  beta" gives 5 for "beta".
    const QRegularExpression line(QStringLiteral("^ *\\d+ +(\\d+)  ") +
                                      QRegularExpression::escape(word) + QStringLiteral("$"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(listing);
    // Only the first matching line is read. A word that is absent, or listed in another layout,
    // gives 0.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Each test gets a fresh QTemporaryDir, which is removed with its contents when the fixture is
// destroyed.
class CliInputs : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(CliInputs, SeveralFilesGiveTheListOfTheirTextsTogether)
{
    ASSERT_TRUE(WriteBytes(path("a.txt"), "alpha beta\r\nbeta gamma\r\n"));
    ASSERT_TRUE(WriteBytes(path("b.txt"), "beta delta delta\n"));
    // both.txt is a.txt followed by b.txt byte for byte, so counting the two files together must
    // list exactly what counting both.txt lists.
    ASSERT_TRUE(WriteBytes(path("both.txt"), "alpha beta\r\nbeta gamma\r\nbeta delta delta\n"));
    const Result both = runCli({path("both.txt")}, dir.path());
    const Result two = runCli({path("a.txt"), QStringLiteral("b.txt")}, dir.path());
    EXPECT_EQ(two.exitCode, 0);
    EXPECT_EQ(two.out, both.out);
    // With more than one input, standard error ends with a summary line of files counted and
    // skipped.
    EXPECT_TRUE(two.err.endsWith(QStringLiteral("Files counted: 2, skipped: 0\n")))
        << two.err.toStdString();
    // One file named once keeps the output it always had.
    EXPECT_FALSE(both.err.contains(QStringLiteral("Files counted")));
}

TEST_F(CliInputs, AFolderCountsEveryKindItHoldsAndSkipsWhatCannotBeRead)
{
    const QString folder = path("texts");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub/deeper")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/.hidden")));
    // The same text is placed in four document kinds, all in a nested folder, so the walk must go
    // down into subfolders and read each kind.
    for (const char* name : {"same_text.txt", "same_text.docx", "same_text.odt", "same_text.epub"})
        ASSERT_TRUE(QFile::copy(DocumentFixturePath(name),
                                folder + QStringLiteral("/sub/") + QString::fromUtf8(name)));
    // A file with no extension is still read as text; it is counted below.
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/sub/deeper/notes"), "noextension words\n"));
    // A hidden folder and a dot file must both be passed over: hiddenword is expected to have
    // frequency 0.
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/.hidden/x.txt"), "hiddenword\n"));
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/.dotfile.txt"), "hiddenword\n"));
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/page.html"),
                           "<html><body><p>markupword <b>bold</b></p></body></html>\n"));
    // Each byte is the low 8 bits of i * 7, so the file starts with a zero byte and is plainly not
    // text.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/data.bin"), binary));
    // A link back up: followed, the walk would never end.
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/sub/deeper/loop")));
    // The unreadable file; root reads any file, so then a broken document stands for it.
    QString unreadable;
    if (geteuid() != 0) {
        unreadable = folder + QStringLiteral("/locked.txt");
        ASSERT_TRUE(WriteBytes(unreadable, "lockedword\n"));
        // Mode 0 takes every permission away, so a non-root user cannot open the file.
        ASSERT_EQ(chmod(QFile::encodeName(unreadable).constData(), 0), 0);
    } else {
        unreadable = folder + QStringLiteral("/broken.docx");
        ASSERT_TRUE(WriteBytes(unreadable, "lockedword, not a zip\n"));
    }

    // The single fixture gives the baseline frequency that the folder's four copies are checked
    // against.
    const Result alone = runCli({DocumentFixturePath("same_text.txt")}, dir.path());
    const Result r = runCli({QStringLiteral("texts")}, dir.path());
    // Permissions are restored right after the run, before any ASSERT below can end the test
    // early.
    if (geteuid() != 0)
        chmod(QFile::encodeName(unreadable).constData(), 0600);

    // Exit status 4 means the list was made but an input was skipped.
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(unreadable)) << r.err.toStdString();
    // Six are counted: the four documents in sub, notes and page.html. The one skipped is the
    // unreadable file. data.bin, the hidden files and the loop link are in neither number.
    EXPECT_TRUE(r.err.endsWith(QStringLiteral("Files counted: 6, skipped: 1\n")))
        << r.err.toStdString();
    // The text in four kinds: four times its words.
    const int keeper = frequencyOf(alone.out, QStringLiteral("keeper"));
    ASSERT_GT(keeper, 0);
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("keeper")), 4 * keeper);
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("noextension")), 1);
    // The web page's markup rules hold in a folder too.
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("markupword")), 1);
    // "body" appears only as a tag name, so markup must not be counted as words.
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("body")), 0);
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("hiddenword")), 0);
    EXPECT_EQ(frequencyOf(r.out, QStringLiteral("lockedword")), 0);

    // A folder with nothing to read is refused.
    ASSERT_TRUE(QDir().mkpath(path("nothing")));
    // A folder with no file to count ends with exit status 1 and an empty standard output.
    const Result none = runCli({QStringLiteral("nothing")}, dir.path());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no file to count"))) << none.err.toStdString();
    EXPECT_TRUE(none.out.isEmpty());
}

TEST_F(CliInputs, StandardInputIsCountedAsTheSameFileByName)
{
    // Several blocks of the line reader and more than a pipe holds, with lines of all ends.
    QByteArray text;
    // Lines are added until the text reaches 12 MiB. i % 977 makes the numbers repeat, so counts
    // grow large, and each group ends its lines with CRLF, LF and a lone CR.
    for (int i = 0; text.size() < 12 * 1024 * 1024; ++i)
        text += "line " + QByteArray::number(i % 977) + " of the text\r\nand more\nwords\r";
    ASSERT_TRUE(WriteBytes(path("big.txt"), text));
    const Result byName = runCli({QStringLiteral("-q"), path("big.txt")}, dir.path());
    // "-" names standard input; the same bytes go through the pipe in pieces.
    const Result piped = runCli({QStringLiteral("-q"), QStringLiteral("-")}, dir.path(), text);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    // Its size unknown, standard input brings no question of a large input.
    EXPECT_EQ(piped.err, QString());
    EXPECT_EQ(piped.out, byName.out);
    ASSERT_FALSE(piped.out.isEmpty());

    struct Case {
        const char* name;
        QByteArray input;
        int exitCode;
        const char* err;  // what standard error holds
        // This is a null pointer when the run must list nothing.
        const char* word; // a word the list holds
    } cases[] = {
        // -q keeps the question the run answers itself to itself.
        {"UTF-8 told by its punctuation", "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\n", 0, "", "café"},
        {"UTF-8 by its mark",
         "\xef\xbb\xbf"
         "caf\xc3\xa9 au lait\n",
         0, "", "café"},
        {"ANSI", "caf\xe9 au lait\n", 0, "", "café"},
        {"empty", "", 1, "Standard input is empty.", nullptr},
        {"UTF-16 by its mark",
         QByteArray("\xff\xfe"
                    "c\0a\0f\0\xe9\0 \0a\0u\0 \0l\0a\0i\0t\0\n\0",
                    28),
         0, "", "café"},
        {"UTF-16 without a mark", QByteArray("\0c\0a\0f\0\xe9\0 \0a\0u\0 \0l\0a\0i\0t\0\n", 26), 0,
         "", "café"},
        {"binary", QByteArray("ab\0\1\2\3cd\0\0\0efgh", 15), 1, "Not a text file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "-" comes before "-q" here, the other way round from the first run, so the position of
        // the option does not matter.
        const Result r = runCli({QStringLiteral("-"), QStringLiteral("-q")}, dir.path(), c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        // Each input holds "café" once, whatever its encoding, so decoding is checked through the
        // frequency of that one word.
        if (c.word)
            EXPECT_EQ(frequencyOf(r.out, QString::fromUtf8(c.word)), 1) << r.out.toStdString();
        else
            EXPECT_TRUE(r.out.isEmpty());
    }

    // With files, standard input is one input among them.
    ASSERT_TRUE(WriteBytes(path("a.txt"), "alpha beta\n"));
    const Result mixed =
        runCli({path("a.txt"), QStringLiteral("-")}, dir.path(), QByteArray("beta gamma\n"));
    EXPECT_EQ(mixed.exitCode, 0);
    // beta once from the file and once from the pipe gives 2, showing both inputs went into one
    // list.
    EXPECT_EQ(frequencyOf(mixed.out, QStringLiteral("beta")), 2);
    EXPECT_TRUE(mixed.err.endsWith(QStringLiteral("Files counted: 2, skipped: 0\n")));
}

// Each case names an output that is also read as input, directly, inside a folder or as standard
// input. The run must refuse with exit status 1 and leave that file as it was.
TEST_F(CliInputs, TheOutputFileIsNoneOfTheInputs)
{
    ASSERT_TRUE(WriteBytes(path("a.txt"), "alpha beta\n"));
    ASSERT_TRUE(WriteBytes(path("b.txt"), "beta gamma\n"));
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    ASSERT_TRUE(WriteBytes(path("folder/c.txt"), "gamma delta\n"));
    struct Case {
        const char* name;
        QStringList arguments;
        // When set, this file is given to the child as standard input; it is the same file as the
        // output.
        QString stdinFile;
        QString output;
    } cases[] = {
        {"a later file", {"a.txt", "b.txt", "-o", "b.txt"}, {}, path("b.txt")},
        {"a file in a folder", {"a.txt", "folder", "-o", "folder/c.txt"}, {}, path("folder/c.txt")},
        {"standard input from it", {"a.txt", "-", "-o", "b.txt"}, path("b.txt"), path("b.txt")},
        {"standard input alone", {"-", "-o", "b.txt"}, path("b.txt"), path("b.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = ReadBytes(c.output);
        const Result r = runCli(c.arguments, dir.path(), std::nullopt, c.stdinFile);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Output file cannot be the same as the input")))
            << r.err.toStdString();
        EXPECT_EQ(ReadBytes(c.output), before);
    }
}

} // namespace

namespace {

TEST_F(CliInputs, MachineReadableListsSayHowManyFilesHoldEachWord)
{
    ASSERT_TRUE(WriteBytes(path("a.txt"), "alpha beta beta\n"));
    ASSERT_TRUE(WriteBytes(path("b.txt"), "beta gamma\n"));
    ASSERT_TRUE(WriteBytes(path("bad.docx"), "not a document"));
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* out;
    };
    // a.txt and b.txt hold five words: beta 3, alpha 1 and gamma 1. beta gets 60.00 percent and
    // 600000.00 per million, and ranks first by frequency, while rows stay alphabetical. The files
    // column counts the inputs holding each word, 2 for beta.
    const Case cases[] = {
        {{"--format", "tsv", "a.txt", "b.txt"},
         0,
         "rank\tword\tfrequency\tpercent\tper_million\tfiles\n"
         "2\talpha\t1\t20.00\t200000.00\t1\n"
         "1\tbeta\t3\t60.00\t600000.00\t2\n"
         "3\tgamma\t1\t20.00\t200000.00\t1\n"},
        // One input: no column of files.
        {{"--format", "csv", "--order", "frequency", "b.txt"},
         0,
         "rank,word,frequency,percent,per_million\n"
         "1,beta,1,50.00,500000.00\n"
         "2,gamma,1,50.00,500000.00\n"},
        // An input skipped: the list of the others, and the status that says so.
        {{"--format", "csv", "--order", "frequency", "b.txt", "bad.docx"},
         4,
         "rank,word,frequency,percent,per_million\n"
         "1,beta,1,50.00,500000.00\n"
         "2,gamma,1,50.00,500000.00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // -q is put first in every case, so the only question a run asks is answered without
        // output.
        const Result r = runCli(QStringList{QStringLiteral("-q")} + c.arguments, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
    }
}

} // namespace
