// A docx file from any bytes: the zip signature, the member word/document.xml found and
// inflated a block at a time within a size limit (zip bombs and lying directories included),
// the text runs into lines as they come, and the lines scanned and counted.

#include "engine/counting_feedback.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "fuzzed_input.h"
#include "input/docx_extraction.h"
#include "settings/settings.h"
#include "support/word_normalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A small limit keeps a fuzzed bomb cheap; the limit's logic is the same at any size.
    constexpr qint64 kLimit = 1 << 20;
    const QString path =
        writeFuzzFile(QStringLiteral("document.docx"),
                      QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!IsDocxFile(path))
        return 0;
    DocxDocument document(path, kLimit);
    if (document.failure() != DocxFailure::None)
        return 0;

    WordScanner scanner;
    scanner.setRules(WordRules::forCounting(Settings(), QString(), {}, true));
    scanner.startText();
    WordTable table;
    CountingFeedback feedback;
    // Small pieces: the cuts are met often.
    DocxRunReader reader([&](char* into, qint64 room) { return document.read(into, room); });
    DocxLineBuilder builder(64, scanner.cutChars());
    QString run;
    QString text;
    QString line;
    bool goesOn = false;
    for (bool more = true; more;) {
        more = reader.next(run);
        if (more)
            builder.add(run);
        else
            builder.finish();
        while (builder.take(text, goesOn)) {
            line.resize(0);
            line.reserve(text.size() + 16);
            line.append(text);
            LowerCaseExtInPlace(line);
            if (!goesOn)
                line += u' ';
            scanner.scanLine(line, table, feedback, goesOn);
        }
    }
    // Whatever the directory said, no more than the limit was inflated; past it, the member
    // is refused.
    FUZZ_CHECK(document.bytesRead() <= kLimit || document.failure() == DocxFailure::TooBig);
    CloseWordTable(table, InclusionRules{}, feedback);
    return 0;
}
