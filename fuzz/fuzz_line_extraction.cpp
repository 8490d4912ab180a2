// Reading a text file's lines as the file loop does: lines split at CR, LF and CR LF, an HTML
// head passed over, ANSI or UTF-8 decoding and repair, letter case, then the scan with the
// regions of every kind of file (plain text with the comment markers of the settings, XML,
// HTML, PHP), the region left open carried from line to line; the table is closed at the end.
// Markup lines are read a second time, cut in pieces as long lines are, through the scanner's
// byte path (which skips the markup of an ASCII line itself) and the skip of their markup in
// the bytes (MarkupSkipper): they must find the same words and leave the same region open after
// every piece.

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/line_decoding.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "fuzzed_input.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "input/markup.h"
#include "input/markup_skipper.h"
#include "settings/settings.h"
#include "support/ansi.h"
#include "support/utf8_repair.h"
#include "support/word_normalization.h"

#include <QBuffer>

#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    Settings settings;
    settings.CaseSignificant = in.flag();
    settings.AllowWordsWithHyphens = in.flag();
    settings.AllowWordsWithApostrophes = in.flag();
    settings.AllowWordsWithNumerals = in.flag();
    settings.DropFinalS = in.flag();
    settings.IgnoreNoVowel = in.flag();
    settings.AllowCommentMarkers = in.flag();
    for (int i = 0; i < 2; ++i) {
        if (in.flag()) {
            settings.StartComment[i] = DecodeAnsi(in.bytes(4));
            settings.EndComment[i] = DecodeAnsi(in.bytes(4));
        }
    }
    static const char* const kExtensions[] = {"txt", "htm", "html", "xml", "php", ""};
    const QString extension = QString::fromLatin1(kExtensions[in.pick(6)]);
    bool decode = in.flag();
    const int blockSize = 1 + in.pick(64);
    const qsizetype pieceLimit = in.flag() ? 4 + in.pick(60) : qsizetype(1) << 30;

    WordScanner scanner;
    scanner.setRules(WordRules::forCounting(settings, QString(), {}, true));
    scanner.setRegions(regionsForExtension(settings, extension));
    scanner.startText();
    WordTable table;
    CountingFeedback feedback;
    // The same lines in pieces, scanned whole and through the skip.
    const MarkupOfFile markup = MarkupForExtension(settings, extension);
    std::optional<MarkupSkipper> skipper;
    if (MarkupSkipper::handles(markup))
        skipper.emplace(markup, settings.CaseSignificant != 0);
    WordScanner pieceScanner;
    WordScanner skipScanner;
    for (WordScanner* s : {&pieceScanner, &skipScanner}) {
        s->setRules(scanner.rules());
        s->setRegions(scanner.regions());
        s->startText();
    }
    WordTable pieceTable;
    WordTable skipTable;
    QString pieceLine;
    QByteArray visible;
    const auto decodeInto = [&](QByteArrayView bytes, QString& out) {
        out.reserve(bytes.size() + 16);
        if (decode && !IsAsciiLine(bytes)) {
            DecodeUtf8LenientInto(bytes, out);
            Utf8ToLatinInPlace(out);
            Utf8PunctuationInPlace(out);
            if (!settings.CaseSignificant)
                LowerCaseExtInPlace(out);
        } else {
            DecodeAnsiLineInto(bytes, out, !settings.CaseSignificant);
        }
    };

    QByteArray bytes = in.flag() ? markupText(in.rest()) : in.rest().toByteArray();
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    LineReader reader(device, blockSize);
    QByteArray raw;
    QByteArray head;
    bool headChecked = false;
    QString line;
    while (reader.readLine(raw)) {
        if (extension.contains(u"htm") && !headChecked && IsHtmlDoctypeLine(raw)) {
            raw = SkipHtmlHead(raw, reader, decode);
            headChecked = true;
        }
        if (raw.isEmpty())
            continue;
        line.reserve(raw.size() + 16);
        if (decode && !IsAsciiLine(raw)) {
            DecodeUtf8LenientInto(raw, line);
            Utf8ToLatinInPlace(line);
            Utf8PunctuationInPlace(line);
            if (!settings.CaseSignificant)
                LowerCaseExtInPlace(line);
        } else {
            DecodeAnsiLineInto(raw, line, !settings.CaseSignificant);
        }
        line += u' ';
        scanner.scanLine(line, table, feedback);
        const int open = scanner.openRegion();
        FUZZ_CHECK(open >= -1 && (open < WordScanner::Regions::kMax));
        if (!skipper)
            continue;
        QBuffer lineDevice(&raw);
        lineDevice.open(QIODevice::ReadOnly);
        LineReader lineReader(lineDevice, blockSize);
        LinePieceReader pieces(lineReader, pieceLimit, pieceScanner.cutChars());
        QByteArrayView piece;
        bool lineEnds = true;
        while (pieces.next(piece, lineEnds)) {
            decodeInto(piece, pieceLine);
            if (lineEnds)
                pieceLine += u' ';
            pieceScanner.scanLine(pieceLine, pieceTable, feedback, !lineEnds);
            int skipOpen = skipScanner.openRegion();
            // As the file loop does: the scanner's own byte path first, then the skip.
            const bool byBytes =
                lineEnds &&
                skipScanner.scanAsciiLine(piece, !settings.CaseSignificant, skipTable, feedback);
            if (byBytes) {
                // counted
            } else if (skipper->visibleText(piece, decode, lineEnds, skipOpen, visible)) {
                decodeInto(visible, pieceLine);
                pieceLine += u' ';
                skipScanner.setOpenRegion(-1);
                skipScanner.scanLine(pieceLine, skipTable, feedback);
                FUZZ_CHECK(skipScanner.openRegion() == -1);
                skipScanner.setOpenRegion(skipOpen);
            } else {
                decodeInto(piece, pieceLine);
                if (lineEnds)
                    pieceLine += u' ';
                skipScanner.scanLine(pieceLine, skipTable, feedback, !lineEnds);
            }
            FUZZ_CHECK(skipScanner.openRegion() == pieceScanner.openRegion());
            FUZZ_CHECK(skipScanner.wordsMet() == pieceScanner.wordsMet());
            FUZZ_CHECK(skipTable.wordCount() == pieceTable.wordCount());
        }
    }
    // Pieces scan as their lines do, and the skip finds what the scan of the pieces finds.
    FUZZ_CHECK(pieceScanner.wordsMet() == (skipper ? scanner.wordsMet() : 0));
    for (qint32 i = 1; i <= skipTable.wordCount(); ++i) {
        FUZZ_CHECK(skipTable.word(i) == pieceTable.word(i));
        FUZZ_CHECK(skipTable.frequency(i) == pieceTable.frequency(i));
    }
    CloseWordTable(table, InclusionRules{}, feedback);
    qint64 total = 0;
    for (qint32 i = 1; i <= table.wordCount(); ++i)
        total += table.frequency(i);
    FUZZ_CHECK(total == scanner.wordsMet());
    return 0;
}
