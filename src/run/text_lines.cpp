#include "run/text_lines.h"

#include "engine/line_decoding.h"
#include "engine/word_scanner.h"
#include "input/doctype_line.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/markup_skipper.h"
#include "support/ansi.h"
#include "support/run_error.h"
#include "support/utf8_repair.h"
#include "support/word_normalization.h"

#include <QIODevice>

HtmlHeadPlace FindHtmlHead(QIODevice& file, const QString& extension, qsizetype longLineBytes,
                           const CutChars& cutChars)
{
    HtmlHeadPlace place;
    if (!extension.contains(u"htm"))
        return place;
    if (file.isSequential()) {
        place.line = std::nullopt;
        return place;
    }
    LineReader reader(file);
    const std::optional<qint64> line = FindHtmlDoctypeLine(reader);
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
    if (!file.seek(0))
        throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
    if (!line)
        return place;
    place.line = *line;
    // The charset must be known before the first word after the head is read: the head is
    // passed over once here, in the pieces the count will read.
    LineReader again(file);
    LinePieceReader pieces(again, longLineBytes, cutChars);
    HtmlHeadSkip head;
    qint64 number = 0;
    bool passed = false;
    QByteArrayView piece;
    bool lineEnds = true;
    while (pieces.next(piece, lineEnds)) {
        if (number >= *line) {
            passed = head.feed(piece, lineEnds) >= 0 || passed;
            if (passed && lineEnds) {
                place.bodyLineStart = again.bytesRead();
                break;
            }
        }
        if (lineEnds)
            ++number;
    }
    if (again.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, again.errorString()};
    if (!file.seek(0))
        throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
    place.utf8 = head.utf8();
    return place;
}

// A long line comes in pieces (LinePieceReader), the lines of an HTML head too; only where the
// file cannot be read twice is the line that begins the head read whole, and the lines of the
// head with it.
void CountTextLines(QIODevice& source, const TextLineRules& rules, LineCounting& counting,
                    const std::function<qint64()>& sourceBytes)
{
    const bool caseSignificant = rules.caseSignificant;
    const std::optional<qint64> headLine = rules.head.line;
    bool decode = rules.decode;
    std::optional<HtmlHeadSkip> headSkip; // while the head is passed over in pieces

    WordScanner& scanner = counting.scanner;
    LineReader reader(source);
    LinePieceReader pieces(reader, rules.longLineBytes, scanner.cutChars());
    // The tags, comments, scripts and entities of a web page are passed over in its bytes.
    const MarkupSkipper* skipper = rules.skipper;
    QByteArray visible;
    QByteArrayView raw;
    QByteArray head; // the first line after an HTML head
    qint64 bytesRead = 0;
    qint64 lineNumber = 0;
    bool headPassed = false;
    QString line;
    // Bytes as the line they make for the scan, ready but for its end.
    const auto decodeLine = [&](QByteArrayView bytes) {
        // Room after the line lets the extractor read a few units past a word in one step.
        line.reserve(bytes.size() + 16);
        // A line of ASCII alone decodes the same either way, and takes the one-pass route.
        if (decode && !IsAsciiLine(bytes)) {
            DecodeUtf8LenientInto(bytes, line);
            Utf8ToLatinInPlace(line);
            Utf8PunctuationInPlace(line);
            if (!caseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(bytes, line, !caseSignificant);
        }
    };
    for (;;) {
        counting.beforeLine(bytesRead);
        bool lineEnds = true;
        const bool wholeLine = !headPassed && !headLine;
        if (!(wholeLine ? reader.readLine(raw) : pieces.next(raw, lineEnds))) {
            if (reader.hasError())
                throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
            break;
        }
        if (wholeLine && IsHtmlDoctypeLine(raw)) {
            head = SkipHtmlHead(raw.toByteArray(), reader, decode);
            raw = head;
            headPassed = true;
        } else if (!headPassed && headLine && (headSkip || lineNumber == *headLine)) {
            if (!headSkip)
                headSkip.emplace();
            const qsizetype bodyStart = headSkip->feed(raw, lineEnds);
            if (bodyStart >= 0) {
                headPassed = true;
                if (rules.head.utf8)
                    decode = true;
            }
            raw = bodyStart >= 0 ? raw.sliced(bodyStart) : QByteArrayView();
        }
        if (lineEnds)
            ++lineNumber;
        counting.lineRead(lineEnds ? lineNumber : lineNumber + 1);
        // The bytes taken so far, line ends included: the progress bar's measure.
        bytesRead = sourceBytes ? sourceBytes() : reader.bytesRead();
        if (raw.isEmpty())
            continue;

        // A whole line of ASCII text that needs nothing but lower-casing is counted from its
        // bytes.
        if (lineEnds &&
            scanner.scanAsciiLine(raw, !caseSignificant, counting.table, counting.feedback)) {
            counting.lineCounted();
            if (counting.stopped())
                break;
            continue;
        }
        int openRegion = scanner.openRegion();
        if (skipper && skipper->visibleText(raw, decode, lineEnds, openRegion, visible)) {
            // The visible text holds no region: it is scanned as a line of its own.
            if (!visible.isEmpty()) {
                decodeLine(visible);
                line += u' ';
                scanner.setOpenRegion(-1);
                scanner.scanLine(line, counting.table, counting.feedback);
                counting.lineCounted();
            }
            scanner.setOpenRegion(openRegion);
        } else {
            decodeLine(raw);
            if (lineEnds)
                line += u' ';
            scanner.scanLine(line, counting.table, counting.feedback, !lineEnds);
            counting.lineCounted();
        }
        // A long line leaves no large storage behind.
        if (line.capacity() > 4 * rules.longLineBytes)
            line = QString();
        if (visible.capacity() > 4 * rules.longLineBytes)
            visible = QByteArray();

        // The window asked before it requested the stop: there is no second question.
        if (counting.stopped())
            break;
    }
    if (reader.hasError())
        throw RunError{ErrorNumber::PathFileAccessError, reader.errorString()};
}
