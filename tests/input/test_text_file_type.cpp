#include "input/text_file_type.h"

#include "file_helpers.h"
#include "scripted_prompter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class TextFileTypeTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString p = dir.path() + u'/' + name;
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }

    struct Scan {
        int code;
        bool utf8;
        double percent;
    };
    static Scan scan(const QString& path, double threshold = 0)
    {
        Scan s{0, false, -1};
        s.code = IsTextFile(path, kTextScanBytes, threshold, s.percent, s.utf8, true);
        return s;
    }

    // Runs CheckTextFile as the file loop does (or with the given flags).
    bool check(const QString& path, int& type, bool& utf8, bool askToContinue = true,
               bool unixAdvice = true, bool skipAdvice = false)
    {
        const TextFileCheck c = CheckTextFile(t.prompter, path, skipAdvice, askToContinue,
                                              t.macAdviceGiven, unixAdvice);
        type = c.type;
        utf8 = c.utf8;
        return c.accepted;
    }

    QTemporaryDir dir;
    struct {
        ScriptedPrompter prompter;
        bool macAdviceGiven = false;
    } t;
};

TEST_F(TextFileTypeTest, ScanCodesOfHeadsAndContents)
{
    QByteArray lateControl(16384, 'a');
    lateControl += '\x1b';
    QByteArray tenLines;
    for (int i = 1; i <= 9; ++i)
        tenLines += "line\r\n\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int code;
        bool utf8;
    };
    const Case cases[] = {
        {"crlf.txt", "one\r\ntwo\r\n", WindowsLineEnds, false},
        {"lf.txt", "one\ntwo\n", UnixLineEnds, false},
        {"cr.txt", "one\rtwo\r", MacLineEnds, false},
        {"mixed.txt", "one\r\ntwo\rthree\r\n", WindowsLineEnds, false},
        {"oneline.txt", "no line break at all", WindowsLineEnds, false},
        {"controls.txt", "form\ffeed\ttab\bback\r\n", WindowsLineEnds, false},
        {"nul.txt", QByteArray("text\0more\r\n", 11), NotText, false},
        {"late.txt", lateControl, WindowsLineEnds, false},
        {"doc.rtf", "{\\rtf1\\ansi hello}", RtfFile, false},
        {"rtf.txt", "{\\rtf1\\ansi hello}", RtfFile, false},
        {"capitals.txt", "{\\RTF1 no mark}", WindowsLineEnds, false},
        {"bom8.txt", "\xEF\xBB\xBFone\ntwo\n", WindowsLineEnds, true},
        // Without asking for the encoding (found), a wide encoding is no text.
        {"le16.txt", QByteArray("\xFF\xFEh\0i\0", 6), UnicodeNotUtf8, false},
        {"be16.txt", QByteArray("\xFE\xFF\0h\0i", 6), UnicodeNotUtf8, false},
        {"be32.txt", QByteArray("\0\0\xFE\xFF\0\0\0h", 8), UnicodeNotUtf8, false},
        {"head.xml", "<?xml version=\"1.0\"?><a/>\n", WindowsLineEnds, true},
        {"le16.xml", QByteArray("<\0?\0x\0", 6), UnicodeNotUtf8, false},
        {"be16.xml", QByteArray("\0<\0?\0x", 6), UnicodeNotUtf8, false},
        {"head.txt", "<?xml version=\"1.0\"?><a/>\n", UnixLineEnds, false},
        {"charset10.html", tenLines + "<meta charset=UTF-8>\r\n", WindowsLineEnds, true},
        {"charset11.html", tenLines + "line\r\n<meta charset=UTF-8>\r\n", WindowsLineEnds, false},
        {"quoted.htm", "<meta charset=\"UTF-8\">\n", WindowsLineEnds, true},
        {"lower.html", "<meta charset=utf-8>\n", UnixLineEnds, false},
        {"punct.txt", "an \xE2\x80\x94 dash\n", WindowsLineEnds, true},
        {"punct.dat", "an \xE2\x80\x94 dash\n", UnixLineEnds, false},
        {"zero.txt", "", ZeroLength, false},
        {"bom.txt", "\xEF\xBB\xBF", OneToFourBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan s = scan(file(QString::fromUtf8(c.name), c.bytes));
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.utf8, c.utf8);
    }
    EXPECT_EQ(scan(dir.path() + QStringLiteral("/missing.txt")).code, FileNotFound);
    EXPECT_EQ(scan(dir.path()).code, FileNotFound); // a folder is no file
    EXPECT_EQ(scan(QString()).code, NoFileName);
}

// The encoding CheckTextFile finds: the UTF-8 signals of the head type (which keep their
// question), a head that is valid UTF-8 (which needs none), and the wide encodings.
TEST_F(TextFileTypeTest, EncodingOfTheHead)
{
    const QByteArray ascii(16383, 'a');
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
        bool validUtf8;
        TextEncoding encoding;
        int type = WindowsLineEnds;
    };
    const auto wide = [](const char* bytes, int n) { return QByteArray(bytes, n); };
    const Case cases[] = {
        {"german.txt",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xC3\xBC"
         "ber Stra\xC3\x9F"
         "e\r\n",
         true, true, TextEncoding::Bytes},
        {"greek.txt", "\xCE\xBC\xCE\xAE\xCE\xBB\xCE\xBF\r\n", true, true, TextEncoding::Bytes},
        {"russian.md", "\xD1\x8F\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE\n", true, true,
         TextEncoding::Bytes, UnixLineEnds},
        {"emoji.txt", "a \xF0\x9F\x8D\x8E b\r\n", true, true, TextEncoding::Bytes},
        {"ascii.txt", "plain words\r\n", false, false, TextEncoding::Bytes},
        {"ansi.txt", "caf\xE9 na\xEFve\r\n", false, false, TextEncoding::Bytes},
        // A later invalid byte, beyond the head, is left to the lenient decoding.
        {"late.txt", "caf\xC3\xA9 " + ascii + "\xE9", true, true, TextEncoding::Bytes},
        // A sequence cut by the end of the head is no fault; cut by the end of the file it is.
        {"cut.txt", ascii + "\xC3\xA9 more", true, true, TextEncoding::Bytes},
        {"cutfour.txt", QByteArray(16382, 'a') + "\xF0\x9F\x8D\x8E", true, true,
         TextEncoding::Bytes},
        {"end.txt", "caf\xC3\xA9 \xC3", false, false, TextEncoding::Bytes},
        {"overlong.txt", "a \xC0\xAF b \xC3\xA9\r\n", false, false, TextEncoding::Bytes},
        {"surrogate.txt", "a \xED\xA0\x80 b \xC3\xA9\r\n", false, false, TextEncoding::Bytes},
        {"beyond.txt", "a \xF4\x90\x80\x80 b\r\n", false, false, TextEncoding::Bytes},
        {"lone.txt", "a \xA9 b \xC3\xA9\r\n", false, false, TextEncoding::Bytes},
        // The older signals keep their question.
        {"bom8.txt",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         true, false, TextEncoding::Bytes},
        {"punct.txt", "an \xE2\x80\x94 dash\n", true, false, TextEncoding::Bytes},
        {"le16.txt", wide("\xFF\xFEh\0i\0", 6), false, false, TextEncoding::Utf16Le},
        {"be16.txt", wide("\xFE\xFF\0h\0i", 6), false, false, TextEncoding::Utf16Be},
        {"le32.txt", wide("\xFF\xFE\0\0h\0\0\0", 8), false, false, TextEncoding::Utf32Le},
        {"be32.txt", wide("\0\0\xFE\xFF\0\0\0h", 8), false, false, TextEncoding::Utf32Be},
        {"le16.xml", wide("<\0?\0x\0", 6), false, false, TextEncoding::Utf16Le},
        {"be16.xml", wide("\0<\0?\0x", 6), false, false, TextEncoding::Utf16Be},
        // UTF-16 without a mark: half of the units or more with a zero high byte, no controls.
        {"nomark16le.txt", wide("h\0i\0\r\0\n\0", 8), false, false, TextEncoding::Utf16Le},
        {"nomark16be.txt", wide("\0h\0i\0\r\0\n", 8), false, false, TextEncoding::Utf16Be},
        {"half.txt",
         wide("a\0\xB1\x03"
              "b\0\xB2\x03",
              8),
         false, false, TextEncoding::Utf16Le},
        {"odd.txt", wide("h\0i\0!", 5), false, false, TextEncoding::Utf16Le},
        {"greek16.txt", wide("\xB1\x03 \0\xB2\x03\xB3\x03", 8), false, false, TextEncoding::Bytes,
         NotText},
        {"nul16.txt", wide("h\0\0\0i\0", 6), false, false, TextEncoding::Bytes, NotText},
        {"esc16.txt", wide("h\0\x1b\0i\0", 6), false, false, TextEncoding::Bytes, NotText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromUtf8(c.name), c.bytes);
        t.prompter.messages.clear();
        const TextFileCheck check =
            CheckTextFile(t.prompter, path, true, false, t.macAdviceGiven, false);
        EXPECT_EQ(check.accepted, c.type != NotText);
        EXPECT_EQ(check.type, c.type);
        EXPECT_EQ(check.utf8, c.utf8);
        EXPECT_EQ(check.validUtf8, c.validUtf8);
        EXPECT_EQ(check.encoding, c.encoding);
        if (c.type != NotText)
            EXPECT_TRUE(t.prompter.messages.isEmpty());
    }
}

TEST_F(TextFileTypeTest, ControlCharacterShareAndThreshold)
{
    // One control character in 200 bytes: 0.5 percent.
    QByteArray bytes(199, 'a');
    bytes += '\x01';
    const QString p = file(QStringLiteral("share.txt"), bytes);
    Scan s = scan(p, 0);
    EXPECT_EQ(s.code, NotText);
    EXPECT_DOUBLE_EQ(s.percent, 0.5);
    s = scan(p, 1);
    EXPECT_EQ(s.code, WindowsLineEnds);
    EXPECT_DOUBLE_EQ(s.percent, 0.5);

    // Far over ten times the threshold once a fifth of the scan is passed: refused early.
    QByteArray noisy(20000, '\x02');
    s = scan(file(QStringLiteral("noisy.txt"), noisy), 1);
    EXPECT_EQ(s.code, NotText);
    EXPECT_DOUBLE_EQ(s.percent, 100);
}

TEST_F(TextFileTypeTest, FixturesAreClassified)
{
    struct Case {
        const char* name;
        int code;
        bool utf8;
    };
    const Case cases[] = {
        {"es_apa_utf8_bom.txt", WindowsLineEnds, true},
        {"pt_apa_cp1252.txt", WindowsLineEnds, false},
        {"id_ch08_cr.txt", MacLineEnds, false},
        {"id_pr01.html", WindowsLineEnds, true},
        {"orchard_cdata.xml", WindowsLineEnds, true},
        {"orchard.php", WindowsLineEnds, false},
        {"id_apa_lo.docx", NotText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scan s = scan(FixturePath(c.name));
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.utf8, c.utf8);
    }
}

TEST(TextFileRefusal, EveryCodeHasItsPrompt)
{
    const QString p = QStringLiteral("/d/x.txt");
    struct Case {
        int code;
        QString prompt;
    };
    const Case cases[] = {
        {FileNotFound, QStringLiteral("File /d/x.txt not found.")},
        {ZeroLength, QStringLiteral("File /d/x.txt is zero-length.")},
        {PermissionDenied, "File /d/x.txt" + kCrLf + " cannot be opened (permission denied)."},
        {OneToFourBytes,
         "File /d/x.txt" + kCrLf + "holds fewer than 5 bytes: too little to count."},
        {CannotOpen, "File /d/x.txt" + kCrLf + "cannot be opened."},
        {RtfFile, "File /d/x.txt" + kCrLf + "is an RTF file."},
        {UnicodeNotUtf8, "File /d/x.txt" + kCrLf + "is a Unicode file but not UTF-8 encoded."},
        {WindowsLineEnds, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TextFileRefusalPrompt(c.code, p), c.prompt);
    }
}

TEST_F(TextFileTypeTest, RefusalsAreReportedAsFatalErrorsAndEmptyTheOutputBox)
{
    struct Case {
        QString path;
        int code;
    };
    const QString fifo = dir.path() + QStringLiteral("/fifo.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Case cases[] = {
        {dir.path() + QStringLiteral("/missing.txt"), FileNotFound},
        {file(QStringLiteral("empty.txt"), ""), ZeroLength},
        {fifo, ZeroLength}, // never opened, so never blocks
        {file(QStringLiteral("four.txt"), "abcd"), OneToFourBytes},
        {file(QStringLiteral("x.rtf"), "{\\rtf1 x}"), RtfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        t.prompter.messages.clear();
        int type = 99;
        bool utf8 = false;
        EXPECT_FALSE(check(c.path, type, utf8));
        EXPECT_EQ(type, c.code);
        ASSERT_EQ(t.prompter.messages.size(), 1);
        EXPECT_EQ(t.prompter.messages[0].prompt, TextFileRefusalPrompt(c.code, c.path));
        EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Cannot count this file"));
        EXPECT_EQ(t.prompter.messages[0].icon, Icon::Information);
        EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::Ok);
    }
    // An empty path is refused without a word.
    t.prompter.messages.clear();
    int type = 0;
    bool utf8 = false;
    EXPECT_FALSE(check(QString(), type, utf8));
    EXPECT_EQ(type, NoFileName);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST_F(TextFileTypeTest, AnUnreadableFileIsRefusedAsPermissionDenied)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QString p = file(QStringLiteral("secret.txt"), "text\r\n");
    ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::WriteOwner));
    int type = 0;
    bool utf8 = false;
    EXPECT_FALSE(check(p, type, utf8));
    EXPECT_EQ(type, PermissionDenied);
}

TEST_F(TextFileTypeTest, BinaryFileMessages)
{
    const QString advice =
        kCrLf + kCrLf +
        QStringLiteral("You could try reading it using its associated application, then copying "
                       "the text and pasting it into the textbox (then copy it to the clipboard "
                       "and select 'Clipboard' as the source).");
    QByteArray smallShare(1000, 'a');
    smallShare[10] = '\0';
    QByteArray bigFile(102400, 'a');
    bigFile[10] = '\0';
    struct Case {
        const char* name;
        QByteArray bytes;
        bool advice;
    };
    const Case cases[] = {
        {"small.bin", smallShare, true},
        {"share.bin", QByteArray("ab\0\0cdefgh", 10), false}, // 20 percent
        {"big.bin", bigFile, false},                          // not below 102400 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.prompter.messages.clear();
        const QString p = file(QString::fromUtf8(c.name), c.bytes);
        int type = 99;
        bool utf8 = false;
        EXPECT_FALSE(check(p, type, utf8));
        EXPECT_EQ(type, NotText);
        ASSERT_EQ(t.prompter.messages.size(), 1);
        EXPECT_EQ(t.prompter.messages[0].prompt,
                  p + kCrLf + QStringLiteral("is not an ANSI or UTF-8 encoded text file.") + kCrLf +
                      QStringLiteral("It appears to be a binary file.") +
                      (c.advice ? advice : QString()));
        EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Not a text file"));
        EXPECT_EQ(t.prompter.messages[0].icon, Icon::Information);
    }
}

TEST_F(TextFileTypeTest, MacAdviceIsShownOnceAndSkippedOnRequest)
{
    const QString p = file(QStringLiteral("mac.txt"), "one\rtwo\r");
    int type = 0;
    bool utf8 = false;
    EXPECT_TRUE(check(p, type, utf8, true, true, true));
    EXPECT_TRUE(t.prompter.messages.isEmpty());
    EXPECT_FALSE(t.macAdviceGiven);

    EXPECT_TRUE(check(p, type, utf8));
    EXPECT_TRUE(t.macAdviceGiven);
    EXPECT_TRUE(check(p, type, utf8));
    EXPECT_EQ(type, MacLineEnds);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              "File " + p + kCrLf + "has Macintosh-type line endings (CR)." + kCrLf + kCrLf +
                  "You might wish to use a program such as Notepad++" + kCrLf +
                  "to convert the line endings to Windows-type (CR+LF).");
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("This is a Mac-style text file"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Information);
}

TEST_F(TextFileTypeTest, UnixAdviceBySize)
{
    auto lfFile = [&](const QString& name, qsizetype size) {
        QByteArray b;
        b.reserve(size);
        while (b.size() + 10 <= size)
            b += "word word\n";
        b += QByteArray(size - b.size(), 'x');
        return file(name, b);
    };
    const QString small = lfFile(QStringLiteral("small.txt"), 256000);
    const QString medium = lfFile(QStringLiteral("medium.txt"), 300000);
    const QString large = lfFile(QStringLiteral("large.txt"), 600000);
    const QString H = "File " + medium + kCrLf + "has Unix-type line endings (LF)." + kCrLf +
                      kCrLf + "The size of this file is 292.97 KB" + kCrLf +
                      "so processing of this file might be rather slow." + kCrLf + kCrLf +
                      "It is advisable to use a program such as Notepad++" + kCrLf +
                      "to convert the line endings to Windows-type (CR+LF).";
    int type = 0;
    bool utf8 = false;

    // This platform's own line end: no advice at all, whatever the size.
    EXPECT_TRUE(check(large, type, utf8, true, kNativeLineEndIsCrLf));
    EXPECT_EQ(type, UnixLineEnds);
    EXPECT_TRUE(t.prompter.messages.isEmpty());

    EXPECT_TRUE(check(small, type, utf8));
    EXPECT_TRUE(t.prompter.messages.isEmpty());

    EXPECT_TRUE(check(medium, type, utf8, false));
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt, H);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("This is a Unix-style file"));
    EXPECT_EQ(t.prompter.messages[0].icon, Icon::Information);

    t.prompter.messages.clear();
    t.prompter.answers = {Answer::No};
    EXPECT_FALSE(check(medium, type, utf8, true));
    EXPECT_EQ(type, NotText);
    ASSERT_EQ(t.prompter.messages.size(), 2);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              H + kCrLf + kCrLf + "Do you wish to continue processing this file?");
    EXPECT_EQ(t.prompter.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(t.prompter.messages[0].defaultAnswer, Answer::No);
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("This is a Unix-style text file"));
    EXPECT_EQ(t.prompter.messages[1].prompt, QStringLiteral("Operation canceled."));
    EXPECT_EQ(t.prompter.messages[1].icon, Icon::None);
    EXPECT_EQ(t.prompter.messages[1].title, QStringLiteral("This is a Unix-style text file"));

    t.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(check(medium, type, utf8, true));
    EXPECT_EQ(type, UnixLineEnds);

    t.prompter.messages.clear();
    EXPECT_FALSE(check(large, type, utf8, true));
    EXPECT_EQ(type, NotText);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt,
              "File " + large + kCrLf + "has Unix-type line endings (LF)." + kCrLf + kCrLf +
                  "The size of this file is 585.94 KB" + kCrLf +
                  "so processing of this file would take a long time." + kCrLf + kCrLf +
                  "You can process this file by first using a program such as Notepad++" + kCrLf +
                  "to convert the line endings to Windows-type (CR+LF).");
    EXPECT_EQ(t.prompter.messages[0].title, QStringLiteral("Cannot process this file"));

    // A UTF-8 file is never scanned for its line ends.
    t.prompter.messages.clear();
    const QString bom = file(QStringLiteral("bom.txt"), "\xEF\xBB\xBF" + QByteArray(600000, '\n'));
    EXPECT_TRUE(check(bom, type, utf8));
    EXPECT_TRUE(utf8);
    EXPECT_EQ(type, WindowsLineEnds);
    EXPECT_TRUE(t.prompter.messages.isEmpty());
}

TEST(FileSizeText, BytesKilobytesAndMegabytes)
{
    struct Case {
        qint64 n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 bytes"},
        {512, "512 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1,024.00 KB"},
        {1048576, "1.00 MB"},
        {2147483648LL + 1048576, "2,049.00 MB"},
        {5LL << 30, "5,120.00 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FormatFileSize(c.n), QString::fromUtf8(c.text));
    }
}

TEST_F(TextFileTypeTest, SizeTextAndScanOfASparseFileOverTwoGigabytes)
{
    const QString p = dir.path() + QStringLiteral("/sparse.txt");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text at the start\r\n");
    ASSERT_TRUE(f.resize(2684354560LL)); // 2.5 GiB, holes read as zero bytes
    f.close();
    EXPECT_EQ(GetFileSizeText(p), QStringLiteral("2,560.00 MB"));
    EXPECT_EQ(GetFileSizeText(QString()), QString());
    EXPECT_EQ(GetFileSizeText(dir.path() + QStringLiteral("/missing")), QString());

    int type = 99;
    bool utf8 = false;
    EXPECT_FALSE(check(p, type, utf8));
    EXPECT_EQ(type, NotText);
    ASSERT_EQ(t.prompter.messages.size(), 1);
    EXPECT_EQ(t.prompter.messages[0].prompt, p + kCrLf +
                                                 "is not an ANSI or UTF-8 encoded text file." +
                                                 kCrLf + "It appears to be a binary file.");
}

TEST(TextFileExtension, KnownExtensionsInAnyCase)
{
    for (const char* p : {"a.txt", "a.LOG", "a.htm", "a.html", "a.shtm", "a.shtml", "a.xhtm",
                          "a.xhtml", "a.xml", "a.csv", "a.Prn"})
        EXPECT_TRUE(HasTextFileExtension(QString::fromUtf8(p))) << p;
    for (const char* p : {"a.php", "a.docx", "txt", "a.txt.bak", "/x.txt/name"})
        EXPECT_FALSE(HasTextFileExtension(QString::fromUtf8(p))) << p;
}

} // namespace
