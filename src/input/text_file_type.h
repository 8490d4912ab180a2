#pragma once

#include <QString>
#include <QStringConverter>

class Prompter;

// What the scan of an input file found (textFileType holds one of these).
enum TextFileType : int {
    NotText = 0,
    WindowsLineEnds = 1,
    UnixLineEnds = 2,
    MacLineEnds = 3,
    RtfFile = 6,
    UnicodeNotUtf8 = 7,
    FileNotFound = -1,
    ZeroLength = -2,
    PermissionDenied = -3,
    OneToFourBytes = -4,
    NoFileName = -5,
    CannotOpen = -9,
};

// Bytes that the scan examines, as every caller passes it.
constexpr qint32 kTextScanBytes = 16384;

// Whether this platform's own line end is CR LF: only there are LF-only files worth advice.
#ifdef Q_OS_WIN
constexpr bool kNativeLineEndIsCrLf = true;
#else
constexpr bool kNativeLineEndIsCrLf = false;
#endif

// How the bytes of a text file are decoded: eight bits a character (Windows-1252 or UTF-8, as
// the UTF-8 signals and the user decide), or a Unicode encoding of wider units.
enum class TextEncoding { Bytes, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// Qt's decoder of a wide encoding (TextEncoding::Bytes has none: Utf8 is returned).
QStringConverter::Encoding DecoderEncoding(TextEncoding encoding);

// What the scan found of a file's encoding besides the UTF-8 signals of the head type.
struct TextEncodingFound {
    TextEncoding encoding = TextEncoding::Bytes;
    // The head is valid UTF-8 with a multi-byte sequence, and no other UTF-8 signal spoke.
    bool validUtf8 = false;
};

// What CheckTextFile found.
struct TextFileCheck {
    bool accepted = false;
    int type = NotText; // a TextFileType
    bool utf8 = false;  // the file looks UTF-8 encoded
    // The file looks UTF-8 because its head is valid UTF-8 (see TextEncodingFound): sure enough
    // that nobody need be asked.
    bool validUtf8 = false;
    TextEncoding encoding = TextEncoding::Bytes;
};

// Decides whether path may be counted, telling the user why not (or giving line-end advice).
// The Macintosh line-end advice is given once: macAdviceGiven says whether it was, and is set
// when it is.
TextFileCheck CheckTextFile(Prompter& prompter, const QString& path, bool skipLineEndingAdvice,
                            bool askToContinue, bool& macAdviceGiven,
                            bool unixAdviceShown = kNativeLineEndIsCrLf);

// The prompt of a refused file (negative codes, 6 and 7); "" for other codes.
QString TextFileRefusalPrompt(int code, const QString& path);

// Scans the first maxBytes bytes; threshold is the control-character share (percent) allowed.
// Without found a UTF-16 or UTF-32 file is UnicodeNotUtf8; with it, such a file is text and found
// says how it is encoded, and whether a head without other signals is valid UTF-8.
int IsTextFile(const QString& path, qint32 maxBytes, double threshold, double& controlPercent,
               bool& utf8Detected, bool charsetTest, TextEncodingFound* found = nullptr);

// What IsTextFile tells of a file, told of the head of a stream (standard input, which cannot
// be read twice): the byte-order marks and the charset test of its first lines, then the
// control characters of its first kTextScanBytes bytes. Read with plain-text rules.
int TextTypeOfHead(QByteArrayView head, double threshold, double& controlPercent,
                   bool& utf8Detected);

// Whether head is valid UTF-8 holding at least one multi-byte sequence. A sequence cut by the
// end of head is no fault when head is only the start of the file (headIsWhole false).
bool IsValidUtf8WithMultiByte(QByteArrayView head, bool headIsWhole);

// UTF-16 without a mark, when head plainly is: taken as units of two bytes (an odd last byte
// left out) in the byte order in which more units have a zero high byte, at least half of the
// units have one, and no unit is a control character other than tab, line feed, form feed,
// carriage return and backspace (so no NUL either). Bytes otherwise. Text in eight bits has no
// zero bytes; ASCII text in UTF-16 has one in every unit.
TextEncoding UnmarkedUtf16(QByteArrayView head);

// How a stream whose head this is is encoded: UTF-16 or UTF-32 by its mark, UTF-16 without one
// as UnmarkedUtf16 tells, else bytes (ANSI or UTF-8).
TextEncoding EncodingOfHead(QByteArrayView head);

// Head code: 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8, 4 UTF-32 LE, 5 UTF-32 BE, 6 RTF, 0 nothing known,
// or the negative codes of TextFileType.
int GetFileHeadType(const QString& path, bool charsetTest);

bool HasTextFileExtension(const QString& path);

// "512 bytes", "1.50 KB", "2.00 MB" (digits grouped by the user's locale).
QString FormatFileSize(qint64 n);
// FormatFileSize of the file's length; "" when path is empty or names no file.
QString GetFileSizeText(const QString& path);
