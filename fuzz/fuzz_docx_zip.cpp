// A docx file from any bytes: the zip signature, the member word/document.xml found and
// inflated a block at a time within a size limit (zip bombs and lying directories included),
// the text runs into lines as they come, and the lines scanned and counted.

#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "fuzzed_input.h"
#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "settings/settings.h"
#include "support/word_normalization.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A small limit keeps a fuzzed bomb cheap; the limit's logic is the same at any size.
    constexpr qint64 kLimit = 1 << 20;
    const QString path =
        writeFuzzFile(QStringLiteral("document.docx"),
                      QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!IsDocxFile(path))
        return 0;
    auto opened = std::make_unique<DocxDocument>(path, kLimit);
    const DocxDocument& document = *opened;
    if (document.failure() != DocxFailure::None)
        return 0;

    WordScanner scanner;
    scanner.setRules(WordRules::forCounting(Settings(), QString(), {}, true));
    scanner.startText();
    WordTable table;
    CountingFeedback feedback;
    // Small pieces: the cuts are met often.
    DocxLines lines(std::move(opened), 64, scanner.cutChars());
    QString text;
    QString line;
    while (lines.next(text)) {
        line.resize(0);
        line.reserve(text.size() + 16);
        line.append(text);
        LowerCaseExtInPlace(line);
        if (!lines.lineGoesOn())
            line += u' ';
        scanner.scanLine(line, table, feedback, lines.lineGoesOn());
    }
    // Whatever the directory said, no more than the limit was inflated; past it, the member
    // is refused.
    FUZZ_CHECK(document.bytesRead() <= kLimit || document.failure() == DocxFailure::TooBig);
    CloseWordTable(table, InclusionRules{}, feedback);
    return 0;
}
