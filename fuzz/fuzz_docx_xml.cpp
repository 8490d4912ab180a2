// The text of a document.xml: its runs read one after the other, escapes decoded, joined into
// lines with their sizes. The sizes only grow, one per line, the last being the whole text's;
// stopping between runs and going on gives the same text.

#include "fuzzed_input.h"
#include "input/docx_extraction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int stopAfter = in.pick(8);
    const QByteArray xml = in.rest().toByteArray();

    std::atomic_bool stop = false;
    DocxTextExtractor whole(xml);
    qsizetype last = 0;
    FUZZ_CHECK(whole.extract(stop, [&](qsizetype position) {
        FUZZ_CHECK(position >= last && position <= xml.size());
        last = position;
    }));
    const DocxText text = whole.take();
    FUZZ_CHECK(text.lines.size() == text.bytesThrough.size());
    for (qsizetype i = 1; i < text.bytesThrough.size(); ++i)
        FUZZ_CHECK(text.bytesThrough[i] >= text.bytesThrough[i - 1]);

    // The same document read in pieces, a stop asked after some runs each time.
    DocxTextExtractor pieces(xml);
    int runs = 0;
    while (!pieces.extract(stop, [&](qsizetype) {
        if (++runs % (stopAfter + 1) == 0)
            stop = true;
    }))
        stop = false;
    const DocxText again = pieces.take();
    FUZZ_CHECK(again.lines == text.lines);
    FUZZ_CHECK(again.bytesThrough == text.bytesThrough);
    return 0;
}
