#include "results/run_summary.h"

#include "engine/context.h"
#include "support/run_error.h"
#include "support/strings.h"

#include <QLocale>

QString CounterField(qint32 n, int width)
{
    return QLocale::system().toString(n).rightJustified(width, u' ');
}

void DisplayNumWords(const Context& ctx)
{
    CountingState& st = ctx.state;
    WordTable& t = st.table;
    Host& host = ctx.host;

    const int w = int(QLocale::system().toString(st.lngTotalNumOccurrences).size()) + 1;

    host.setCaption(QStringLiteral("lblNumberOfWords"),
                    QStringLiteral("Number of words in this list:") +
                        CounterField(t.includedCount(), w));
    host.setVisible(QStringLiteral("lblNumberOfWords"), true);

    const QString excludedLabel =
        !st.strWordsToIgnore.isEmpty() || ctx.settings.IgnoreCommonWords == 1
            ? QStringLiteral("No. of words ignored (other than common words):")
            : QStringLiteral("Number of words ignored:");
    if (!st.strWordsToIgnore.isEmpty())
        t.addExcluded(CountOccurrences(st.strWordsToIgnore, QStringLiteral(" "), true) - 1);
    host.setCaption(QStringLiteral("lblNumWordsExcluded"),
                    excludedLabel + CounterField(t.excludedCount(), w));
    host.setVisible(QStringLiteral("lblNumWordsExcluded"), true);

    host.setCaption(QStringLiteral("lblNumOccurrences"), QString());
    host.setCaption(QStringLiteral("lblTotalNumOccurrences"), QString());
    if (!st.blnIncompleteList && t.listedOccurrences() >= 1)
        host.setCaption(QStringLiteral("lblNumOccurrences"),
                        QStringLiteral("Number of instances of words in this list:") +
                            CounterField(t.listedOccurrences(), w));
    host.setVisible(QStringLiteral("lblNumOccurrences"), true);
    host.setVisible(QStringLiteral("lblTotalNumOccurrences"), false);

    host.stopElapsedTime();
    host.repaint(QStringLiteral("Frame2"));
}
