#include "run/document_counting.h"

#include "input/document_lines.h"
#include "run/counting_run.h"
#include "support/word_normalization.h"

void countDocumentLines(CountingRun& run, DocumentLines& lines, bool drawBar)
{
    const bool caseSignificant = run.settings.CaseSignificant != 0;
    QString line;
    QString scanLine;
    for (;;) {
        run.host.progress(
            RunProgress{lines.position(), drawBar ? lines.size() : 0, run.count.table.wordCount()});
        run.host.stopPoint();
        if (!lines.next(line))
            break;
        if (line.isEmpty())
            continue;
        const bool goesOn = lines.lineGoesOn();
        // Room after the line lets the extractor read a few units past a word in one step.
        scanLine.resize(0);
        scanLine.reserve(line.size() + 16);
        scanLine.append(line);
        if (!caseSignificant)
            LowerCaseExtInPlace(scanLine);
        if (!goesOn)
            scanLine += u' ';
        run.countLine(scanLine, goesOn);
        // The window asked before it requested the stop: there is no second question.
        if (run.stopRequested)
            break;
    }
}
