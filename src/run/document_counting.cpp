#include "run/document_counting.h"

#include "input/document_lines.h"
#include "run/counting_run.h"
#include "support/word_normalization.h"

void countDocumentLines(CountingRun& run, DocumentLines& lines, bool drawBar)
{
    const bool caseSignificant = run.settings.CaseSignificant != 0;
    QString line;
    qint64 paragraph = 1;
    for (;;) {
        run.host.progress(
            RunProgress{lines.position(), drawBar ? lines.size() : 0, run.count.table.wordCount()});
        run.host.stopPoint();
        if (!lines.next(line))
            break;
        run.place.line = paragraph;
        if (!lines.lineGoesOn())
            ++paragraph;
        if (line.isEmpty())
            continue;
        const bool goesOn = lines.lineGoesOn();
        // Room after the line lets the extractor read a few units past a word in one step. The
        // line is the document's to give: it is lower-cased and scanned where it is.
        line.reserve(line.size() + 16);
        if (!caseSignificant)
            LowerCaseExtInPlace(line);
        if (!goesOn)
            line += u' ';
        run.countLine(line, goesOn);
        // The window asked before it requested the stop: there is no second question.
        if (run.stopRequested)
            break;
    }
}
