// Times the text of a docx document taken from a generated document.xml of about 20 MB:
// paragraphs of several runs, some with attributes, tabs, breaks, escapes and UTF-8 letters, as
// word processors write them. The runs become the lines the scanner reads.
//
// Usage: bench_docx [megabytes]

#include "input/docx_extraction.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray makeDocumentXml(qsizetype bytes)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                     "2006/main\"><w:body>";
    const char* const paragraphs[] = {
        "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:t>The orchard keeper pruned "
        "eleven trees before lunch.</w:t></w:r></w:p>",
        "<w:p><w:r><w:t>half</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>way</w:t></w:r><w:r>"
        "<w:t xml:space=\"preserve\"> mark reached &amp; passed </w:t></w:r></w:p>",
        "<w:p><w:r><w:t>Gardener</w:t><w:tab/><w:t>Holloway</w:t><w:br/><w:t>caf\xC3\xA9 "
        "cr\xC3\xA8me \xE2\x80\x9C"
        "br\xC3\xBBl\xC3\xA9"
        "e\xE2\x80\x9D</w:t></w:r></w:p>",
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Bramley</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
        "<w:t>340</w:t></w:r></w:p></w:tc></w:tr></w:tbl>",
    };
    for (int i = 0; xml.size() < bytes; ++i)
        xml += paragraphs[i % 4];
    xml += "</w:body></w:document>";
    return xml;
}

} // namespace

int main(int argc, char** argv)
{
    const double mb = argc > 1 ? std::atof(argv[1]) : 20.0;
    const QByteArray xml = makeDocumentXml(qsizetype(mb * 1048576));

    double best = 1e9;
    qsizetype lines = 0;
    qint64 textSize = 0;
    for (int pass = 0; pass < 3; ++pass) {
        QElapsedTimer timer;
        timer.start();
        const DocxText text = DocxTextOf(xml);
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        lines = text.lines.size();
        textSize = text.bytes;
    }
    const double size = xml.size() / 1048576.0;
    std::printf("document.xml: %.1f MB, %lld lines, %lld bytes of text\n", size,
                static_cast<long long>(lines), static_cast<long long>(textSize));
    std::printf("docx text: best of 3 %.3f s, %.1f MB/s\n", best, size / best);
    return 0;
}
