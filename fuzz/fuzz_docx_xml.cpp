// The text of a document.xml: its runs read one after the other as the XML comes, escapes
// decoded, joined into lines. The XML coming in blocks of any sizes gives the same runs as the
// XML held whole; the position only grows and ends at the XML's size; a line handed out in
// pieces is the same line.

#include "fuzzed_input.h"
#include "input/docx_extraction.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

QStringList runsOf(DocxRunReader& reader, qint64 size)
{
    QStringList runs;
    qint64 last = 0;
    for (QString run; reader.next(run);) {
        runs.append(run);
        FUZZ_CHECK(reader.position() >= last && reader.position() <= size);
        last = reader.position();
    }
    FUZZ_CHECK(reader.position() == size);
    return runs;
}

// The lines of runs, pieces joined again into their lines.
QStringList linesOf(const QStringList& runs, qsizetype pieceLimit, const CutChars& cutChars)
{
    DocxLineBuilder builder(pieceLimit, cutChars);
    QStringList lines;
    QString open;
    const auto takeReady = [&] {
        QString line;
        bool goesOn = false;
        while (builder.take(line, goesOn)) {
            FUZZ_CHECK(!line.isEmpty() || !goesOn);
            open += line;
            if (!goesOn)
                lines.append(std::exchange(open, QString()));
        }
    };
    for (const QString& run : runs) {
        builder.add(run);
        takeReady();
    }
    builder.finish();
    takeReady();
    FUZZ_CHECK(open.isEmpty());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const int blockSeed = in.byte();
    const qsizetype pieceLimit = 1 + in.pick(64);
    const QByteArray xml = in.rest().toByteArray();

    DocxRunReader whole(xml);
    const QStringList runs = runsOf(whole, xml.size());

    // The same XML in blocks of 1 to 16 bytes, their sizes drawn from the seed.
    qsizetype from = 0;
    unsigned state = unsigned(blockSeed) * 2654435761u + 1;
    DocxRunReader blocks([&](char* into, qint64 room) {
        state = state * 1103515245u + 12345u;
        const qsizetype n = std::min<qsizetype>(
            {qsizetype(1 + (state >> 16) % 16), qsizetype(room), xml.size() - from});
        std::memcpy(into, xml.constData() + from, size_t(n));
        from += n;
        return qint64(n);
    });
    FUZZ_CHECK(runsOf(blocks, xml.size()) == runs);

    // Lines in pieces after a space or a comma, before two ASCII letters or digits.
    CutChars cutChars{};
    cutChars[' '] = cutChars[','] = true;
    FUZZ_CHECK(linesOf(runs, pieceLimit, cutChars) == linesOf(runs, xml.size() + 1, cutChars));
    return 0;
}
