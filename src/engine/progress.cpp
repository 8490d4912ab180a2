/*
 * Formats elapsed time and a text progress bar, and updates the run's labels through the host on
 * each timer tick. Timer2_Timer counts one second while elapsed time is running, then writes the
 * time and the number of distinct words. It draws the bar only for runs from a real input file
 * above the minimum size. ConcealNumWords hides the count labels and can clear the time.
 */
#include "engine/progress.h"

#include "engine/context.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>

// For example, 3725 seconds gives s=5 and m=62, so "1h 2m 5s". Also 120 gives "0h 2m", trimmed to
// "2m", and 59 gives "59s". A leading "0h " is removed only at the start, so a day count keeps
// "0h".
QString TimeText(qint32 seconds)
{
    const qint32 s = seconds % 60;
    qint32 m = seconds / 60;
    const QString secondsPart = QString::number(s) + QLatin1Char('s');
    if (m == 0)
        return secondsPart;
    QString text;
    if (m >= 1440) {
        text = QString::number(m / 1440) + QStringLiteral("d ");
        m %= 1440;
    }
    text +=
        QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) + QLatin1Char('m');
    if (s > 0)
        text += QLatin1Char(' ') + secondsPart;
    if (text.startsWith(QLatin1String("0h ")))
        text.remove(0, 3);
    return text;
}

qint64 ProgressPosition(qint64 bytesRead, qint64 filesize, int width)
{
    if (filesize <= 0)
        return -1;
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double p = std::nearbyint(double(bytesRead) * width / double(filesize));
    // A file that grew far past its size must not build a bar of absurd length.
    return qint64(std::fmin(std::fmax(p, 0.0), 100000.0));
}

QString ProgressBarText(qint64 p, int width)
{
    if (p <= 0)
        return QStringLiteral("[>") + QString(width, QLatin1Char(' ')) + QLatin1Char(']');
    // p-1 dashes and the arrow fill p cells; for p=3 at width 5 the bar is "[-->  ]". When p
    // exceeds the width, no padding is added and the bar grows past it.
    const QString done = QString(p - 1, QLatin1Char('-')) + QLatin1Char('>');
    if (p <= width)
        return QLatin1Char('[') + done + QString(width - p, QLatin1Char(' ')) + QLatin1Char(']');
    return QLatin1Char('[') + done + QLatin1Char(']');
}

QString EmptyProgressBarText(int width)
{
    return QLatin1Char('[') + QString(width, QLatin1Char(' ')) + QLatin1Char(']');
}

void Timer2_Timer(const Context& ctx)
{
    CountingState& st = ctx.state;
    if (!st.blnElapsedTimeRunning)
        return;
    // The count is capped so that the increment cannot overflow qint32.
    if (st.lngSecondsElapsed < std::numeric_limits<qint32>::max())
        ++st.lngSecondsElapsed;
    const bool fromClipboard = ctx.settings.source == Source::Clipboard;
    if (!fromClipboard)
        ctx.host.setCaption(QStringLiteral("lblTimeElapsed"),
                            QStringLiteral("Time elapsed: ") + TimeText(st.lngSecondsElapsed));
    ctx.host.setCaption(QStringLiteral("lblNumberOfWords"),
                        QStringLiteral("Number of different words found so far: ") +
                            QLocale::system().toString(st.table.wordCount()));

    // No bar for clipboard runs, nor before any file has been measured.
    if (fromClipboard || st.lngFilesize <= 0)
        return;
    const QFileInfo input(ctx.settings.InputFile);
    // The input file is checked on every tick, so a file that shrinks below the minimum size loses
    // its bar updates.
    if (ctx.settings.InputFile.isEmpty() || !input.isFile() ||
        input.size() <= kProgressBarMinFileSize)
        return;
    const qint64 p = ProgressPosition(st.lngBytesRead, st.lngFilesize, st.intProgressBarWidth);
    ctx.host.setCaption(QStringLiteral("lblTotalNumOccurrences"),
                        ProgressBarText(p, st.intProgressBarWidth));
    ctx.host.repaint(QStringLiteral("lblTotalNumOccurrences"));
}

void ConcealNumWords(Host& host, bool blnConcealTimeElapsed)
{
    for (const char* name :
         {"lblNumberOfWords", "lblNumWordsExcluded", "lblNumOccurrences", "lblTotalNumOccurrences"})
        host.setVisible(QLatin1String(name), false);
    if (blnConcealTimeElapsed)
        host.setCaption(QStringLiteral("lblTimeElapsed"), QString());
}
