#pragma once

#include <QString>

#include "support/run_observer.h"

// The elapsed time, the text progress bar and the progress sign shown while a run reads its
// input.

// "0s", "1m 5s", "1h 0m", "1d 1h 1m 1s" for a count of seconds (0 or more).
QString TimeText(qint32 seconds);

// The arrow's cell of the progress bar: bytesRead × width ÷ filesize, rounded to the nearest
// whole number with a half going to the even neighbour; -1 when filesize is 0 or less.
qint64 ProgressPosition(qint64 bytesRead, qint64 filesize, int width);
// The bar for arrow cell p: "[>" + width spaces + "]" for 0, "[--->   ]" (width + 2 characters)
// up to width, "[----->]" past it.
QString ProgressBarText(qint64 p, int width);
// "[" + width spaces + "]".
QString EmptyProgressBarText(int width);

// The cells of the progress bar.
constexpr int kProgressBarWidth = 37;

// Files up to this many bytes show no progress bar.
constexpr qint64 kProgressBarMinFileSize = 10240;

// What the once-a-second tick of a running count shows.
struct ProgressTexts {
    QString timeElapsed; // empty for the clipboard, which shows no time while it counts
    QString wordsFoundSoFar;
    QString bar; // empty when there is no bar to draw
};
ProgressTexts ProgressTickTexts(const RunProgress& progress, qint32 seconds, bool fromClipboard,
                                int barWidth);
