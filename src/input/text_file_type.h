#pragma once

#include <QString>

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

// What CheckTextFile found.
struct TextFileCheck {
    bool accepted = false;
    int type = NotText; // a TextFileType
    bool utf8 = false;  // the file looks UTF-8 encoded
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
int IsTextFile(const QString& path, qint32 maxBytes, double threshold, double& controlPercent,
               bool& utf8Detected, bool charsetTest);

// What IsTextFile tells of a file, told of the head of a stream (standard input, which cannot
// be read twice): the byte-order marks and the charset test of its first lines, then the
// control characters of its first kTextScanBytes bytes. Read with plain-text rules.
int TextTypeOfHead(QByteArrayView head, double threshold, double& controlPercent,
                   bool& utf8Detected);

// Head code: 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8, 5 UTF-32 BE, 6 RTF, 0 nothing known, or the
// negative codes of TextFileType.
int GetFileHeadType(const QString& path, bool charsetTest);

bool HasTextFileExtension(const QString& path);

// "512 bytes", "1.50 KB", "2.00 MB" (digits grouped by the user's locale).
QString FormatFileSize(qint64 n);
// FormatFileSize of the file's length; "" when path is empty or names no file.
QString GetFileSizeText(const QString& path);
