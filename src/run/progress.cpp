/*
 * Builds the texts the once-a-second tick shows: elapsed time split into days, hours, minutes and
 * seconds, and a bracketed bar. The bar's arrow cell is bytes read scaled to the bar's width.
 * ProgressTickTexts puts them together: the time and bar stay empty for the clipboard, and the bar
 * stays empty when the total size is 0.
 */
#include "run/progress.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>

QString TimeText(qint32 seconds)
{
    const qint32 s = seconds % 60;
    qint32 m = seconds / 60;
    const QString secondsPart = QString::number(s) + QLatin1Char('s');
    if (m == 0)
        return secondsPart;
    QString text;
    // A day is 1440 minutes. For 90061 s, s is 1 and m is 1501, giving "1d "; then m is 61, giving
    // "1h 1m", and " 1s" is added.
    if (m >= 1440) {
        text = QString::number(m / 1440) + QStringLiteral("d ");
        m %= 1440;
    }
    text +=
        QString::number(m / 60) + QStringLiteral("h ") + QString::number(m % 60) + QLatin1Char('m');
    if (s > 0)
        text += QLatin1Char(' ') + secondsPart;
    // Under a day a zero hour is dropped: 65 s builds "0h 1m 5s", which is trimmed to "1m 5s".
    // With days, "0h" stays.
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
    // p cells are filled as p−1 dashes and the arrow, so p=3 and width=5 gives "[-->  ]". Past the
    // width the bar just grows, with no padding.
    const QString done = QString(p - 1, QLatin1Char('-')) + QLatin1Char('>');
    if (p <= width)
        return QLatin1Char('[') + done + QString(width - p, QLatin1Char(' ')) + QLatin1Char(']');
    return QLatin1Char('[') + done + QLatin1Char(']');
}

QString EmptyProgressBarText(int width)
{
    return QLatin1Char('[') + QString(width, QLatin1Char(' ')) + QLatin1Char(']');
}

ProgressTexts ProgressTickTexts(const RunProgress& progress, qint32 seconds, bool fromClipboard,
                                int barWidth)
{
    ProgressTexts texts;
    if (!fromClipboard)
        texts.timeElapsed = QStringLiteral("Time elapsed: ") + TimeText(seconds);
    texts.wordsFoundSoFar = QStringLiteral("Number of different words found so far: ") +
                            QLocale::system().toString(progress.distinctWords);
    // The bar is drawn only when the total size is known and the input is not the clipboard.
    if (!fromClipboard && progress.totalBytes > 0)
        texts.bar = ProgressBarText(
            ProgressPosition(progress.bytesRead, progress.totalBytes, barWidth), barWidth);
    return texts;
}
