// Times taking the text of a document.xml whose one text run is a long run of "&" (or "&a",
// "&#", "&amp", "&#x") without ";", at 1x, 4x and 16x its length: the time should grow as the
// run does.
//
// Usage: bench_docx_escapes [megabytes at 1x, default 1] [piece, default "&"]

#include "input/docx_extraction.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const QByteArray piece = argc > 2 ? QByteArray(argv[2]) : QByteArray("&");
    double first = 0;
    for (int factor : {1, 4, 16}) {
        QByteArray run;
        while (run.size() < qsizetype(megabytes * factor * 1048576))
            run += piece;
        const QByteArray xml = "<?xml version=\"1.0\"?><w:document><w:body><w:p><w:r><w:t>" + run +
                               "</w:t></w:r></w:p></w:body></w:document>";
        double best = 1e9;
        qint64 size = 0;
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer timer;
            timer.start();
            size = DocxTextOf(xml).bytes;
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        if (factor == 1)
            first = best;
        std::printf("%2dx a run of %.1f MB of \"%s\" (%lld bytes of text): best of 3 %.4f s "
                    "(%.1fx the 1x time)\n",
                    factor, run.size() / 1048576.0, piece.constData(), static_cast<long long>(size),
                    best, best / first);
    }
    return 0;
}
