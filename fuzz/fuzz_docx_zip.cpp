// A docx file from any bytes: the zip signature, the member word/document.xml found and
// inflated within a size limit (zip bombs and lying directories included), the big-document
// question, the text runs into lines, and the lines scanned and counted.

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
    const DocxMember document = InflateDocumentXml(path, kLimit);
    FUZZ_CHECK(document.xml.size() <= kLimit);
    if (document.failure != DocxFailure::None) {
        FUZZ_CHECK(document.xml.isEmpty());
        return 0;
    }
    std::atomic_bool stop = false;
    DocxTextExtractor extractor(document.xml);
    FUZZ_CHECK(extractor.extract(stop));
    const DocxText text = extractor.take();

    WordScanner scanner;
    scanner.setRules(WordRules::forCounting(Settings(), QString(), {}, true));
    scanner.startText();
    WordTable table;
    CountingFeedback feedback;
    QString line;
    for (const QString& run : text.lines) {
        line.resize(0);
        line.reserve(run.size() + 16);
        line.append(run);
        LowerCaseExtInPlace(line);
        line += u' ';
        scanner.scanLine(line, table, feedback);
    }
    CloseWordTable(table, InclusionRules{}, feedback);
    return 0;
}
