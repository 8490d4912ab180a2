#pragma once

#include "input/line_pieces.h"

#include <QtGlobal>
#include <functional>
#include <optional>

class CountingFeedback;
class MarkupSkipper;
class QIODevice;
class WordScanner;
class WordTable;

// Where an HTML file's head is: in the line numbered (from 0) as given, in every line read whole
// until one holds it (nullopt: a file that cannot be read twice), or nowhere (-1); whether its
// lines (the whole of the line where it ends too) declare UTF-8; and where the line after it
// begins (the bytes up to it; -1 when the head runs to the end of the file or is nowhere).
struct HtmlHeadPlace {
    std::optional<qint64> line = -1;
    bool utf8 = false;
    qint64 bodyLineStart = -1;
};

// Finds the head of an HTML file (extension holds "htm") and leaves the device at its start.
// Read in pieces of at most longLineBytes, cut as the count will cut them, never whole. Read
// errors are thrown.
HtmlHeadPlace FindHtmlHead(QIODevice& file, const QString& extension, qsizetype longLineBytes,
                           const CutChars& cutChars);

// Where the lines of a text are counted: the scanner, the table it counts into and what it reports
// to, and what hears of the reading between lines.
class LineCounting {
public:
    LineCounting(WordScanner& scanner, WordTable& table, CountingFeedback& feedback)
        : scanner(scanner), table(table), feedback(feedback)
    {
    }
    virtual ~LineCounting() = default;
    WordScanner& scanner;
    WordTable& table;
    CountingFeedback& feedback;
    // Before each line: the bytes taken so far, line ends included.
    virtual void beforeLine(qint64 bytesRead) = 0;
    // A line (or a piece of one) was read: the number of the line it belongs to, from 1.
    virtual void lineRead(qint64 number) { (void)number; }
    // A line (or a piece of one) was scanned.
    virtual void lineCounted() {}
    // Whether the reading stops after the line just counted.
    virtual bool stopped() const = 0;
};

// How the lines of a text are read, settled before: decoded as UTF-8 or not (an HTML head that
// declares UTF-8 turns it on for the lines after it), where the head is, the markup passed over
// in the bytes (or none), the letter case and the pieces of long lines.
struct TextLineRules {
    bool decode = false;
    HtmlHeadPlace head;
    const MarkupSkipper* skipper = nullptr;
    bool caseSignificant = false;
    qsizetype longLineBytes = qsizetype(1) << 20;
};

// Reads the lines of source into counting, from the scanner's open region as it stands, until
// the data ends or counting stops. sourceBytes: the bytes of the underlying file taken so far,
// for the progress (nullptr: those of source). Read errors are thrown.
void CountTextLines(QIODevice& source, const TextLineRules& rules, LineCounting& counting,
                    const std::function<qint64()>& sourceBytes = {});
