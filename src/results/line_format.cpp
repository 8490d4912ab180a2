#include "results/line_format.h"

#include "engine/context.h"
#include "results/output_file.h"

#include <QLocale>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

int NumberOfDigits(qint64 n)
{
    int digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10)
        ++digits;
    return digits;
}

QString WithoutTrailingSpaces(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

QString WithoutSurroundingSpaces(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

// A comma file: the output file of a listing while "Include commas in output file" is set.
bool IsCommaFile(const Context& ctx)
{
    return ctx.state.blnOutputToFile && ctx.settings.OutputWithCommas != 0;
}

} // namespace

QStringList WordOrderItems()
{
    return {QStringLiteral("by frequency"), QStringLiteral("alphabetical")};
}

QStringList DisplayFormatItems()
{
    return {QStringLiteral("rank frequency word"), QStringLiteral("rank word frequency"),
            QStringLiteral("rank frequency"),      QStringLiteral("rank word"),
            QStringLiteral("frequency rank"),      QStringLiteral("frequency word"),
            QStringLiteral("word rank"),           QStringLiteral("word frequency"),
            QStringLiteral("word"),                QStringLiteral("word (+ commas)")};
}

QString PercentText(qint32 freq, qint32 total, const QLocale& locale)
{
    // Hundredths of a per cent, rounded half up in integers so that no binary fraction decides.
    qint64 hundredths = 0;
    if (total > 0) {
        const qint64 num = qint64(freq) * 10000;
        hundredths = (2 * num + total) / (2 * qint64(total));
    }
    return locale.toString(double(hundredths) / 100.0, 'f', 2);
}

QChar TwirlerChar(qint32 i)
{
    static const char16_t arrows[4] = {u'\u2190', u'\u2191', u'\u2192', u'\u2193'};
    return QChar(arrows[i % 4]);
}

void SetColumnWidths(const Context& ctx)
{
    CountingState& st = ctx.state;
    const WordTable& t = st.table;
    st.intRankWidth = std::max(NumberOfDigits(t.lngNumWordsIncluded), st.intMinWidth);
    int freq = NumberOfDigits(t.lngMaxFrequency);
    if (ctx.settings.ShowPerCent != 0)
        freq += 8; // " 100.00%"
    st.intFreqWidth = std::max(freq, st.intMinWidth);
    st.intWordWidth = std::max(t.intMaxWordLengthFound, st.intMinWidth);
    QString scratch;
    DisplayNextLine(ctx, 0, scratch);
}

QString RankColumnText(const Context& ctx, qint32 lngI)
{
    const QString t = lngI == 0 ? QStringLiteral("Rank")
                                : QString::number(ctx.state.table.entries[lngI].lngFreqRank);
    return t.rightJustified(ctx.state.intRankWidth, u' ');
}

QString FrequencyColumnText(const Context& ctx, qint32 lngI)
{
    QString t;
    if (ctx.settings.ShowPerCent == 0) {
        t = lngI == 0 ? QStringLiteral("Freq")
                      : QString::number(ctx.state.table.entries[lngI].lngFreq);
    } else if (lngI == 0) {
        t = QStringLiteral("Frequency");
    } else {
        const qint32 freq = ctx.state.table.entries[lngI].lngFreq;
        t = QString::number(freq) + u' ' +
            PercentText(freq, ctx.state.table.lngNumOccurrences, QLocale::system()) + u'%';
    }
    return t.rightJustified(ctx.state.intFreqWidth, u' ');
}

QString WordColumnText(const Context& ctx, qint32 lngI)
{
    const QString t = lngI == 0 ? QStringLiteral("Word")
                                : WithoutSurroundingSpaces(ctx.state.table.entries[lngI].strWord);
    const int format = ctx.settings.DisplayFormat;
    if (IsCommaFile(ctx) && (format == 1 || format == 6 || format == 7))
        return t + QStringLiteral(", ");
    return t.leftJustified(ctx.state.intWordWidth, u' ');
}

void DisplayNextLine(const Context& ctx, qint32 lngI, QString& strOutput)
{
    CountingState& st = ctx.state;
    const int format = ctx.settings.DisplayFormat;
    const bool commas = IsCommaFile(ctx);
    const bool needsRank = format <= 4 || format == 6;
    const bool needsFreq = format <= 2 || format == 4 || format == 5 || format == 7;
    const QString r = needsRank ? RankColumnText(ctx, lngI) : QString();
    const QString f = needsFreq ? FrequencyColumnText(ctx, lngI) : QString();
    const QString w = format == 2 || format == 4 ? QString() : WordColumnText(ctx, lngI);

    const QString sp1 = QStringLiteral(" ");
    const QString sp2 = QStringLiteral("  ");
    const QString sep = commas ? QStringLiteral(",  ") : sp2;
    const QString lead = commas ? sp2 : sp1;
    QString line;
    switch (format) {
    case 0:
        line = lead + r + sep + f + sep + WithoutTrailingSpaces(w);
        break;
    case 1:
        line = commas ? lead + r + sep + w + f : lead + r + sep + w + sep + f;
        break;
    case 2:
        line = lead + r + sep + f;
        break;
    case 3:
        line = lead + r + sep + WithoutTrailingSpaces(w);
        break;
    case 4:
        line = lead + f + sep + r;
        break;
    case 5:
        line = sp2 + f + sep + WithoutTrailingSpaces(w);
        break;
    case 6:
        line = commas ? sp2 + w + r : sp2 + w + sp1 + r;
        break;
    case 7:
        line = commas ? sp2 + w + f : sp2 + w + sp1 + f;
        break;
    default:
        line = WithoutSurroundingSpaces(w);
        break;
    }

    if (lngI == 0) {
        if (format == 0 || format == 3 || format == 5 || format == 8 || format == 9)
            line = WithoutTrailingSpaces(line) + QStringLiteral(" (longest has ") +
                   QString::number(st.table.intMaxWordLengthFound) +
                   QStringLiteral(" characters)");
        if (format == 9)
            return; // the comma-separated run has no header
    }

    if (st.blnOutputToFile) {
        if (st.outputFile == nullptr)
            return;
        if (format == 9)
            st.outputFile->writeRunWord(WithoutSurroundingSpaces(line));
        else
            st.outputFile->writeLine(format == 8 ? WithoutSurroundingSpaces(line) : line);
        return;
    }

    if (format == 9) {
        strOutput += WithoutSurroundingSpaces(line);
        strOutput += QStringLiteral(", ");
    } else {
        if (format == 8)
            line = WithoutSurroundingSpaces(line);
        if (lngI == 0) {
            ctx.host.appendOutput(line + kCrLf);
        } else {
            strOutput += line;
            strOutput += kCrLf;
        }
    }
    ctx.host.setCaption(QStringLiteral("lblTwirler"), QString(TwirlerChar(lngI)));
    ctx.host.repaint(QStringLiteral("lblTwirler"));
}
