/*
 * Decides whether an input file or stream head can be counted, and how its bytes are encoded.
 * GetFileHeadType looks at the first five bytes for RTF, byte-order marks and .xml clues, and can
 * also run a charset test. IsTextFile adds a scan of up to maxBytes, done by lineEndTypeOf, for
 * control characters and line ends. CheckTextFile turns that result into an accept or refuse
 * decision, with messages given through the Prompter. TextTypeOfHead and EncodingOfHead do the
 * same work for a stream head held in memory, and results use the TextFileType codes, with head
 * codes 1 to 5 naming encodings.
 */
#include "input/text_file_type.h"

#include "support/files.h"
#include "support/prompter.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// CR LF separates the lines of every prompt built below.
const QString kCrLf = QStringLiteral("\r\n");

// The code of a failed open: -3 when the file may not be read, -9 for anything else.
int openFailureCode(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isReadable() ? PermissionDenied : CannotOpen;
}

// Reads at most maxBytes from the start of the file into bytes. 0, or why not: the code of a
// failed open, or ZeroLength. length: the file's size.
int readStart(const QString& path, qint64 maxBytes, QByteArray& bytes, qint64& length)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return openFailureCode(path);
    // length is the full file size even when only maxBytes are read; IsTextFile compares it with
    // bytes.size() to tell a whole file from only its start.
    length = f.size();
    if (length == 0)
        return ZeroLength;
    bytes = f.read(std::min(length, maxBytes));
    return 0;
}

// Backspace, tab, LF, FF and CR are the only code points below 32 that UnmarkedUtf16 lets through.
bool allowedControl(char16_t u)
{
    return u == 8 || u == 9 || u == 10 || u == 12 || u == 13;
}

// Maps a leading byte-order mark to its head code: 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8, 4 UTF-32 LE,
// 5 UTF-32 BE, or 0 for none. Fewer than four bytes never match, so even the three-byte UTF-8 mark
// needs a fourth byte after it.
int byteOrderMarkCode(QByteArrayView head)
{
    if (head.size() < 4)
        return 0;
    const auto b = [&](int i) { return static_cast<unsigned char>(head[i]); };
    // The UTF-32 LE mark begins with the UTF-16 LE one, so it must be tested first; otherwise FF
    // FE 00 00 would give 1.
    if (b(0) == 0xFF && b(1) == 0xFE && b(2) == 0x00 && b(3) == 0x00)
        return 4;
    if (b(0) == 0xFF && b(1) == 0xFE)
        return 1;
    if (b(0) == 0xFE && b(1) == 0xFF)
        return 2;
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF)
        return 3;
    if (b(0) == 0x00 && b(1) == 0x00 && b(2) == 0xFE && b(3) == 0xFF)
        return 5;
    return 0;
}

int lineEndTypeOf(QByteArrayView bytes, qint32 maxBytes, double threshold, double& controlPercent);

} // namespace

// TextEncoding::Bytes, and any value the switch does not name, falls through to Utf8.
QStringConverter::Encoding DecoderEncoding(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16Le:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16Be:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf32Le:
        return QStringConverter::Utf32LE;
    case TextEncoding::Utf32Be:
        return QStringConverter::Utf32BE;
    case TextEncoding::Bytes:
        break;
    }
    return QStringConverter::Utf8;
}

// Walks the head one sequence at a time. ASCII bytes are skipped, a lead byte sets the sequence
// length and the allowed range of its second byte, and every later byte must lie in 80..BF. Lead
// bytes C0, C1 and F5..FF are refused outright. If the head has no cut sequence, the result is
// true only when a multi-byte sequence was seen, so pure ASCII gives false.
bool IsValidUtf8WithMultiByte(QByteArrayView head, bool headIsWhole)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    const qsizetype n = head.size();
    bool multiByte = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low =
            0x80; // the range of the second byte (overlongs, surrogates, > U+10FFFF)
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 needs a second byte of A0 or more, which refuses overlong three-byte forms, and
            // ED needs 9F or less, which refuses surrogates. For example, E0 80 80 fails at its
            // second byte because 80 is below A0.
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // F0 needs a second byte of 90 or more, which refuses overlong four-byte forms, and F4
            // needs 8F or less, which keeps code points at or below U+10FFFF.
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= n)
                return !headIsWhole; // cut by the end of the head: valid so far
            const unsigned char d = p[i + k];
            if (k == 1 ? (d < low || d > high) : (d < 0x80 || d > 0xBF))
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

// Counts zero bytes at even and odd offsets; more zeros at odd offsets, where the high byte of a
// little-endian unit sits, means little-endian. For example, 48 00 69 00 gives zeroOdd 2 and
// zeroEven 0, so it is read as little-endian, and units 0x0048 and 0x0069 pass, giving Utf16Le. A
// tie is read as big-endian.
TextEncoding UnmarkedUtf16(QByteArrayView head)
{
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    const qsizetype units = head.size() / 2;
    if (units == 0)
        return TextEncoding::Bytes;
    qsizetype zeroOdd = 0; // zero high bytes read little-endian
    qsizetype zeroEven = 0;
    for (qsizetype i = 0; i < units; ++i) {
        zeroEven += p[2 * i] == 0;
        zeroOdd += p[2 * i + 1] == 0;
    }
    const bool little = zeroOdd > zeroEven;
    // Eight-bit text with no zero bytes has a maximum of 0, and 0 * 2 < units, so it returns Bytes
    // here before any unit is decoded.
    if (std::max(zeroOdd, zeroEven) * 2 < units)
        return TextEncoding::Bytes;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = little ? char16_t(p[2 * i] | p[2 * i + 1] << 8)
                                  : char16_t(p[2 * i] << 8 | p[2 * i + 1]);
        // A unit below 32 that is not an allowed control, NUL included, makes the UTF-16 guess
        // fail.
        if (u < 32 && !allowedControl(u))
            return TextEncoding::Bytes;
    }
    return little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
}

// Only the codes with a case get a message; NoFileName and every code not listed give an empty
// string.
QString TextFileRefusalPrompt(int code, const QString& path)
{
    switch (code) {
    case FileNotFound:
        return QStringLiteral("File ") + path + QStringLiteral(" not found.");
    case ZeroLength:
        return QStringLiteral("File ") + path + QStringLiteral(" is zero-length.");
    case PermissionDenied:
        return QStringLiteral("File ") + path + kCrLf +
               QStringLiteral(" cannot be opened (permission denied).");
    case OneToFourBytes:
        return QStringLiteral("File ") + path + kCrLf +
               QStringLiteral("holds fewer than 5 bytes: too little to count.");
    case CannotOpen:
        return QStringLiteral("File ") + path + kCrLf + QStringLiteral("cannot be opened.");
    case RtfFile:
        return QStringLiteral("File ") + path + kCrLf + QStringLiteral("is an RTF file.");
    case UnicodeNotUtf8:
        return QStringLiteral("File ") + path + kCrLf +
               QStringLiteral("is a Unicode file but not UTF-8 encoded.");
    default:
        return {};
    }
}

// Only files with one of these extensions get the charset test in GetFileHeadType.
bool HasTextFileExtension(const QString& path)
{
    static const QStringList extensions = {
        QStringLiteral("txt"),  QStringLiteral("log"),   QStringLiteral("htm"),
        QStringLiteral("html"), QStringLiteral("shtm"),  QStringLiteral("shtml"),
        QStringLiteral("xhtm"), QStringLiteral("xhtml"), QStringLiteral("xml"),
        QStringLiteral("csv"),  QStringLiteral("prn")};
    return extensions.contains(GetFileExtension(path));
}

// Checks run in order: the name, existence, a regular file, the open and the length, then the
// first five bytes. For example, a three-byte file gives OneToFourBytes (-4) before any mark is
// looked at, so a file holding only a UTF-8 mark is refused.
int GetFileHeadType(const QString& path, bool charsetTest)
{
    if (path.isEmpty())
        return NoFileName;
    if (!FileExists(path))
        return FileNotFound;
    const QFileInfo fi(path);
    // A pipe or a device has no length and would block a read: nothing to scan.
    if (!fi.isFile())
        return ZeroLength;
    QByteArray head;
    qint64 length = 0;
    if (const int failure = readStart(path, 5, head, length))
        return failure;
    if (length < 5)
        return OneToFourBytes;
    // The size said at least five bytes, but the read gave back fewer.
    if (head.size() < 5)
        return CannotOpen;
    // head holds exactly five bytes here, so this compares it with the whole of "{\rtf".
    if (head == "{\\rtf")
        return RtfFile;
    const auto b = [&](int i) { return static_cast<unsigned char>(head[i]); };
    int code = byteOrderMarkCode(head);
    // An .xml file without a mark is judged by its first '<'. Followed by a non-zero byte it is
    // taken as UTF-8 (3); '<' then 00 is taken as UTF-16 LE (1), and 00 then '<' as UTF-16 BE (2).
    if (code == 0 && GetFileExtension(path) == QLatin1String("xml")) {
        if (b(0) == '<' && b(1) != 0)
            code = 3;
        else if (b(0) == '<' && b(1) == 0)
            code = 1;
        else if (b(0) == 0 && b(1) == '<')
            code = 2;
    }
    if (code >= 1)
        return code;
    // The charset test looks at the text ReadFirstLines gives for a count of 10. A read error
    // there gives 0, not a failure code, so the file goes on to the byte scan.
    if (charsetTest && HasTextFileExtension(path)) {
        QString errDescription;
        int errNumber = 0;
        int lineCount = 0;
        const QString text = ReadFirstLines(path, 10, errDescription, errNumber, lineCount);
        if (!errDescription.isEmpty() || errNumber != 0)
            return 0;
        if (text.contains(QLatin1String("charset=UTF-8")) ||
            text.contains(QLatin1String("charset=\"UTF-8\"")))
            return 3;
        // The first two bytes of UTF-8 punctuation (E2 80) as the ANSI code page shows them.
        if (text.contains(QStringLiteral("\u00E2\u20AC")))
            return 3;
    }
    return 0;
}

// The head code is resolved first. Negatives and RTF return as they are, and UTF-8 (3) returns
// WindowsLineEnds with utf8Detected set and no scan. UTF-16 and UTF-32 marks either give
// UnicodeNotUtf8 or fill found. Only head code 0 reads up to maxBytes and scans, and
// controlPercent is reset so that early returns report 0.
int IsTextFile(const QString& path, qint32 maxBytes, double threshold, double& controlPercent,
               bool& utf8Detected, bool charsetTest, TextEncodingFound* found)
{
    controlPercent = 0;
    const int h = GetFileHeadType(path, charsetTest);
    if (h < 0 || h == RtfFile)
        return h;
    if (h == 3) {
        utf8Detected = true;
        return WindowsLineEnds;
    }
    if (h >= 1) {
        if (!found)
            return UnicodeNotUtf8;
        // Indexed by head code minus one; code 3 never reaches this table, and its Bytes slot only
        // fills the gap. For example, head code 4 picks index 3, which is Utf32Le.
        static constexpr TextEncoding byHeadCode[] = {TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                                                      TextEncoding::Bytes, TextEncoding::Utf32Le,
                                                      TextEncoding::Utf32Be};
        found->encoding = byHeadCode[h - 1];
        return WindowsLineEnds;
    }

    QByteArray bytes;
    qint64 length = 0;
    if (const int failure = readStart(path, maxBytes, bytes, length))
        return failure;
    // Unmarked UTF-16 is tried only when found is given. Without found, such a file goes to the
    // byte scan, where its zero bytes count as control characters.
    if (found && !bytes.isEmpty()) {
        found->encoding = UnmarkedUtf16(bytes);
        if (found->encoding != TextEncoding::Bytes)
            return WindowsLineEnds;
    }
    const int type = lineEndTypeOf(bytes, maxBytes, threshold, controlPercent);
    // validUtf8 is checked only for text that passed the scan and when no charset signal set
    // utf8Detected. bytes.size() == length tells whether the whole file was read, so a sequence
    // cut at maxBytes is not held against the file.
    if (found && !utf8Detected && type != NotText && type != ZeroLength)
        found->validUtf8 = IsValidUtf8WithMultiByte(bytes, bytes.size() == length);
    return type;
}

namespace {

// Counts control bytes other than LF, CR, tab, FF and backspace. After the first maxBytes/5 bytes
// it checks the running share at each byte and stops early once the share exceeds ten times
// threshold. At the end, the share over all bytes must not exceed threshold. For example, with
// maxBytes 16384 checking starts after byte 3276, and with threshold 0 any control byte past that
// point returns NotText at once.
int lineEndTypeOf(QByteArrayView bytes, qint32 maxBytes, double threshold, double& controlPercent)
{
    const qint64 n = bytes.size();
    if (n == 0)
        return ZeroLength;
    bool lfSeen = false;
    bool crSeen = false;
    qint64 count = 0;
    const qint64 checkFrom = maxBytes / 5;
    for (qint64 i = 1; i <= n; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i - 1]);
        if (c == 10)
            lfSeen = true;
        else if (c == 13)
            crSeen = true;
        else if (c < 32 && c != 9 && c != 12 && c != 8)
            ++count;
        if (i > checkFrom) {
            const double p = count * 100.0 / i;
            controlPercent = p;
            if (threshold * 10 < p)
                return NotText;
        }
    }
    const double p = count > 0 ? count * 100.0 / n : 0;
    controlPercent = p;
    if (p > threshold)
        return NotText;
    // CR and LF both seen, or neither seen, counts as Windows line ends; only CR means Mac and
    // only LF means Unix. For example, "a\r\nb" gives WindowsLineEnds, and so does a single line
    // with no line end.
    if (crSeen == lfSeen)
        return WindowsLineEnds;
    return crSeen ? MacLineEnds : UnixLineEnds;
}

// Whether the first lines (ten that are not empty) name UTF-8 as their charset or hold the
// first two bytes of UTF-8 punctuation (E2 80).
bool headNamesUtf8(QByteArrayView head)
{
    // Finds where the tenth non-empty line ends. Each CR or LF ends a line, and the empty lines
    // between consecutive line ends are not counted, so "a\r\n\r\nb" counts as two lines. A head
    // with fewer lines is searched whole.
    qsizetype end = 0;
    for (int lines = 0; end < head.size() && lines < 10;) {
        qsizetype next = end;
        while (next < head.size() && head[next] != '\r' && head[next] != '\n')
            ++next;
        if (next > end)
            ++lines;
        end = next + 1;
    }
    // end can run one past the head when the last line has no line end, hence the min.
    const QByteArrayView first = head.first(std::min(end, head.size()));
    return first.contains("charset=UTF-8") || first.contains("charset=\"UTF-8\"") ||
           first.contains("\xE2\x80");
}

} // namespace

// Does the work of IsTextFile for a stream head. Any UTF-8 signal wins, whether a mark or the
// charset and E2 80 test. Any other mark gives UnicodeNotUtf8, since there is no found to fill.
// Unlike GetFileHeadType there is no .xml rule or extension check, so the charset test runs on
// every head, and RTF is matched by prefix.
int TextTypeOfHead(QByteArrayView head, double threshold, double& controlPercent,
                   bool& utf8Detected)
{
    controlPercent = 0;
    if (head.isEmpty())
        return ZeroLength;
    if (head.size() < 5)
        return OneToFourBytes;
    if (head.startsWith("{\\rtf"))
        return RtfFile;
    const int code = byteOrderMarkCode(head);
    if (code == 3 || (code == 0 && headNamesUtf8(head))) {
        utf8Detected = true;
        return WindowsLineEnds;
    }
    if (code != 0)
        return UnicodeNotUtf8;
    // The scan limit is kTextScanBytes whatever the head size, so the early check starts after
    // byte 3276.
    return lineEndTypeOf(head, kTextScanBytes, threshold, controlPercent);
}

// A UTF-8 mark gives Bytes, the eight-bit route on which UTF-8 is decoded.
TextEncoding EncodingOfHead(QByteArrayView head)
{
    switch (byteOrderMarkCode(head)) {
    case 1:
        return TextEncoding::Utf16Le;
    case 2:
        return TextEncoding::Utf16Be;
    case 3:
        return TextEncoding::Bytes;
    case 4:
        return TextEncoding::Utf32Le;
    case 5:
        return TextEncoding::Utf32Be;
    default:
        return UnmarkedUtf16(head);
    }
}

// Runs IsTextFile with threshold 0 over kTextScanBytes, with the charset test on and found given,
// so UTF-16 and UTF-32 files are accepted along with their encoding. Refused files get a message,
// except an empty path (NoFileName), which is refused silently. Accepted files may still get
// line-end advice: the Mac advice once per macAdviceGiven, and for Unix files, only when
// unixAdviceShown, a size check.
TextFileCheck CheckTextFile(Prompter& prompter, const QString& path, bool skipLineEndingAdvice,
                            bool askToContinue, bool& macAdviceGiven, bool unixAdviceShown)
{
    const QFileInfo fi(path);
    // L is 0 for an empty path, and QFileInfo also gives 0 for a file that does not exist.
    const qint64 L = path.isEmpty() ? 0 : fi.size();

    TextFileCheck check;
    double p = 0;
    TextEncodingFound found;
    const int code = IsTextFile(path, kTextScanBytes, 0, p, check.utf8, true, &found);
    check.type = code;
    check.encoding = found.encoding;
    // A head that is valid UTF-8 sets both utf8 and validUtf8; a charset or mark signal sets only
    // utf8, through the utf8Detected reference passed above.
    if (found.validUtf8) {
        check.utf8 = true;
        check.validUtf8 = true;
    }
    const auto accepted = [&check] {
        check.accepted = true;
        return check;
    };
    // refused(true) turns the type into NotText, so a Unix file refused for its size reaches the
    // caller as not text; refused(false) keeps the code.
    const auto refused = [&check](bool notText) {
        if (notText)
            check.type = NotText;
        return check;
    };

    if (code < 0 || code == RtfFile || code == UnicodeNotUtf8) {
        if (code != NoFileName)
            prompter.tell(TextFileRefusalPrompt(code, path), Icon::Information,
                          QStringLiteral("Cannot count this file"));
        return refused(false);
    }
    if (code == NotText) {
        QString prompt =
            path + kCrLf + QStringLiteral("is not an ANSI or UTF-8 encoded text file.");
        if (p > 0)
            prompt += kCrLf + QStringLiteral("It appears to be a binary file.");
        // The advice to paste the text is added only when under 9 percent of the scanned bytes
        // were control characters and the file is under 102400 bytes.
        if (p < 9 && L > 0 && L < 102400)
            prompt += kCrLf + kCrLf +
                      QStringLiteral("You could try reading it using its associated application, "
                                     "then copying the text and pasting it into the textbox (then "
                                     "copy it to the clipboard and select 'Clipboard' as the "
                                     "source).");
        prompter.tell(prompt, Icon::Information, QStringLiteral("Not a text file"));
        return refused(false);
    }
    // With skipLineEndingAdvice, every file that got this far is accepted without any Mac or Unix
    // notice.
    if (skipLineEndingAdvice)
        return accepted();

    if (code == MacLineEnds) {
        if (!macAdviceGiven) {
            macAdviceGiven = true;
            prompter.tell(QStringLiteral("File ") + path + kCrLf +
                              QStringLiteral("has Macintosh-type line endings (CR).") + kCrLf +
                              kCrLf +
                              QStringLiteral("You might wish to use a program such as "
                                             "Notepad++") +
                              kCrLf +
                              QStringLiteral("to convert the line endings to Windows-type "
                                             "(CR+LF)."),
                          Icon::Information, QStringLiteral("This is a Mac-style text file"));
        }
        return accepted();
    }

    // Unix advice depends on size: over 512000 bytes the file is refused, over 256000 the user is
    // warned and, with askToContinue, asked with No as the default, and at most 256000 bytes it is
    // accepted silently. For example, a 300000-byte file gets the warning.
    if (code == UnixLineEnds && unixAdviceShown) {
        const QString H = QStringLiteral("File ") + path + kCrLf +
                          QStringLiteral("has Unix-type line endings (LF).") + kCrLf + kCrLf +
                          QStringLiteral("The size of this file is ") + GetFileSizeText(path);
        if (L > 512000) {
            prompter.tell(
                H + kCrLf + QStringLiteral("so processing of this file would take a long time.") +
                    kCrLf + kCrLf +
                    QStringLiteral("You can process this file by first using a program such as "
                                   "Notepad++") +
                    kCrLf + QStringLiteral("to convert the line endings to Windows-type (CR+LF)."),
                Icon::Information, QStringLiteral("Cannot process this file"));
            return refused(true);
        }
        if (L > 256000) {
            QString W =
                H + kCrLf + QStringLiteral("so processing of this file might be rather slow.") +
                kCrLf + kCrLf +
                QStringLiteral("It is advisable to use a program such as Notepad++") + kCrLf +
                QStringLiteral("to convert the line endings to Windows-type (CR+LF).");
            if (askToContinue) {
                const QString title = QStringLiteral("This is a Unix-style text file");
                W +=
                    kCrLf + kCrLf + QStringLiteral("Do you wish to continue processing this file?");
                const Answer a =
                    prompter.ask(Message{W, Buttons::YesNo, Icon::None, title, Answer::No});
                // Any answer but Yes cancels and refuses the file as NotText.
                if (a != Answer::Yes) {
                    prompter.tell(QStringLiteral("Operation canceled."), Icon::None, title);
                    return refused(true);
                }
                return accepted();
            }
            prompter.tell(W, Icon::Information, QStringLiteral("This is a Unix-style file"));
            return accepted();
        }
    }
    return accepted();
}

// Below 1024 the count is exact, with no locale grouping. Above that it divides by 1024 or 1048576
// and shows two decimals in the system locale. For example, 1536 gives "1.50 KB" and 3145728 gives
// "3.00 MB".
QString FormatFileSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" bytes");
    const QLocale locale = QLocale::system();
    if (n < 1048576)
        return locale.toString(n / 1024.0, 'f', 2) + QStringLiteral(" KB");
    return locale.toString(n / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

QString GetFileSizeText(const QString& path)
{
    if (path.isEmpty() || !FileExists(path))
        return {};
    return FormatFileSize(QFileInfo(path).size());
}
