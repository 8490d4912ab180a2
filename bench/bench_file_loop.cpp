// Times countFile, the whole reading phase of a run on an input file, on about 40 MB of
// generated prose: once as an ANSI file with CR LF line ends and once as UTF-8 (with a
// byte-order mark and accented words), with the default settings and the "Don't display words
// as found" box ticked. Compare with `wc -w` on the files it leaves (see the last lines).
//
// Usage: bench_file_loop [megabytes] [folder for the files, default /tmp]

#include "bench_prompter.h"
#include "run/counting_run.h"
#include "run/file_counting_loop.h"
#include "support/text_host.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Answers Yes (UTF-8 question) and OK to everything else.
const char* const kWords[] = {
    "the",       "of",       "and",     "to",      "in",     "orchard", "keeper",     "pruned",
    "eleven",    "trees",    "before",  "lunch",   "apples", "barn",    "pears",      "cellar",
    "gardener",  "ladder",   "harvest", "winter",  "quince", "medlar",  "walnut",     "chestnut",
    "almond",    "hazelnut", "russet",  "pippin",  "damson", "bramley", "conference", "seedling",
    "rootstock", "grafted",  "ripens",  "indoors", "stove",  "market",  "sweet",      "cheap",
    "bottle",    "cider",    "vinegar", "blossom", "frost",  "spring",
};
const char* const kAccented[] = {"caf\xC3\xA9",
                                 "cr\xC3\xA8me",
                                 "na\xC3\xAFve",
                                 "\xC3\xA9t\xC3\xA9",
                                 "se\xC3\xB1or",
                                 "Stra\xC3\x9F"
                                 "e"};

QByteArray makeText(qsizetype bytes, bool utf8)
{
    std::mt19937 rng(42);
    QByteArray text = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    text.reserve(bytes + 200);
    QByteArray line;
    int n = 0;
    while (text.size() < bytes) {
        line.clear();
        const int count = 8 + int(rng() % 8);
        for (int i = 0; i < count; ++i) {
            if (utf8 && rng() % 10 == 0)
                line += kAccented[rng() % 6];
            else
                line += kWords[rng() % (sizeof kWords / sizeof *kWords)];
            // Rare words so that the table grows as in real prose.
            if (rng() % 50 == 0)
                line += QByteArray::number(++n % 20000).replace('0', 'x').replace('1', 'q');
            line += i + 1 < count ? " " : ".\r\n";
        }
        text += line;
    }
    return text;
}

// Keeps the last progress report: the bytes the run read.
class BenchHost : public TextHost {
public:
    void progress(const RunProgress& p) override { bytesRead = p.bytesRead; }
    qint64 bytesRead = 0;
};

double timeRun(const QString& path)
{
    Settings settings;
    settings.InputFile = path;
    settings.OutputFile = path + QStringLiteral(".out.txt");
    WordLists lists;
    CountingSession session;
    BenchHost host;
    host.setSuppressWords(true);
    BenchPrompter prompter;
    CountingRun run(settings, lists, session, host, prompter);
    QElapsedTimer timer;
    timer.start();
    countFile(run);
    const double s = timer.nsecsElapsed() / 1e9;
    std::printf("  %d distinct words, %lld bytes read\n", run.count.table.wordCount(),
                static_cast<long long>(host.bytesRead));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const double mb = argc > 1 ? std::atof(argv[1]) : 40.0;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/tmp");
    for (const bool utf8 : {false, true}) {
        const QString path = folder + (utf8 ? QStringLiteral("/kvt_bench_utf8.txt")
                                            : QStringLiteral("/kvt_bench_ansi.txt"));
        const QByteArray text = makeText(qsizetype(mb * 1048576), utf8);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        f.close();
        std::printf("%s, %.1f MB:\n", utf8 ? "UTF-8" : "ANSI", text.size() / 1048576.0);
        double best = 1e9;
        for (int pass = 0; pass < 3; ++pass)
            best = std::min(best, timeRun(path));
        std::printf("  countFile best of 3: %.3f s, %.1f MB/s   (compare: time wc -w %s)\n", best,
                    text.size() / 1048576.0 / best, qPrintable(path));
    }
    return 0;
}
