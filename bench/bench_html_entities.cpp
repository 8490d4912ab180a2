// Times counting HTML made of numeric reference beginnings ("&#&#&#..." lines of 1000
// characters) through the per-line path of an HTML file (decode, entities, regions), at 1x, 4x
// and 16x the size: the time should grow as the text does.
//
// Usage: bench_html_entities [megabytes at 1x, default 100] [piece, default "&#"]

#include "engine/comment_markers.h"
#include "engine/counting_feedback.h"
#include "engine/line_decoding.h"
#include "engine/word_rules.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 100.0;
    const QByteArray piece = argc > 2 ? QByteArray(argv[2]) : QByteArray("&#");
    QByteArray raw;
    while (raw.size() < 1000)
        raw += piece;

    const Settings settings;
    double first = 0;
    for (int factor : {1, 4, 16}) {
        const qint64 lines = qint64(megabytes * factor * 1e6) / (raw.size() + 1);
        QElapsedTimer timer;
        timer.start();
        WordScanner scanner;
        scanner.setRules(WordRules::forCounting(settings, QString(), {}, true));
        scanner.setRegions(regionsForExtension(settings, QStringLiteral("html")));
        scanner.startText();
        WordTable table;
        CountingFeedback feedback;
        QString line;
        for (qint64 i = 0; i < lines; ++i) {
            line.reserve(raw.size() + 16);
            DecodeAnsiLineInto(raw, line, true);
            line += u' ';
            scanner.scanLine(line, table, feedback);
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double mb = lines * (raw.size() + 1) / 1e6;
        if (factor == 1)
            first = seconds;
        std::printf("%2dx %7.1f MB of \"%s\": %.3f s, %.1f MB/s (%.1fx the 1x time)\n", factor, mb,
                    piece.constData(), seconds, mb / seconds, seconds / first);
    }
    return 0;
}
