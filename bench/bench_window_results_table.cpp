// The results table with a million distinct words: filling the view, sorting by each column both
// ways, filtering by text and by pattern, and drawing the rows at the end of the table, each
// timed REPEATS times (median and worst in milliseconds). For comparison, the same sorts through
// a QSortFilterProxyModel over the model's values, once each. Run by results_table.sh.
#include "engine/counting_feedback.h"
#include "engine/word_count.h"
#include "results/word_table_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// n distinct words of 4 to 9 letters, with frequencies falling off with the rank as in a text
// (many words once), counted from four inputs.
WordCount MillionWords(qint32 n)
{
    WordCount count;
    CountingFeedback quiet;
    count.table.setMaxWordLength(30);
    for (qint32 i = 0; i < n; ++i) {
        QString word;
        quint32 v = quint32(i) * 2654435761u;
        const int length = 4 + int(v % 6);
        for (int k = 0; k < length; ++k, v /= 26)
            word += QChar(u'a' + int(v % 26));
        word += QString::number(i, 36);
        count.table.add(word, quiet, std::max(1, 200000 / (i + 1)));
    }
    CloseWordTable(count.table, InclusionRules{}, quiet);
    // Each word in one to four of the inputs.
    const WordTable& closed = count.table;
    std::vector<WordEntry> entries(size_t(closed.wordCount()) + 1);
    for (qint32 i = 1; i <= closed.wordCount(); ++i)
        entries[size_t(i)] = {closed.word(i).toString(),
                              closed.frequency(i),
                              closed.frequencyRank(i),
                              closed.nextByFrequency(i),
                              1 + qint32(quint32(i) * 40503u % 4),
                              closed.included(i)};
    count.table = WordTable::fromEntries(std::move(entries), closed.totals());
    count.inputCount = 4;
    return count;
}

struct Timing {
    double median = 0;
    double worst = 0;
};

Timing Time(int repeats, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer clock;
        clock.start();
        work();
        QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Report(const char* what, Timing t)
{
    std::printf("%-34s median %8.1f ms   worst %8.1f ms\n", what, t.median, t.worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const qint32 words = argc > 1 ? qint32(std::atol(argv[1])) : 1000000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool withProxy = !(argc > 3 && QByteArray(argv[3]) == "--no-proxy");

    QElapsedTimer clock;
    clock.start();
    const WordCount count = MillionWords(words);
    std::printf("%d words counted and closed in %.0f ms; %d listed\n", count.table.wordCount(),
                double(clock.elapsed()), count.table.includedCount());

    WordTableModel model;
    QTableView view;
    view.resize(900, 600);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->hide();
    view.setModel(&model);
    view.show();
    QCoreApplication::processEvents();

    Report("fill the table (list order)", Time(repeats, [&] {
               model.setCount(nullptr, WordOrder::ByFrequency);
               model.setCount(&count, WordOrder::ByFrequency);
           }));
    const char* names[] = {"rank", "word", "frequency", "percent", "per million", "files"};
    for (int column = 0; column < model.columnCount(); ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const QByteArray what = QByteArray("sort by ") + names[column] +
                                    (order == Qt::AscendingOrder ? " ascending" : " descending");
            Report(what.constData(), Time(repeats, [&] { view.sortByColumn(column, order); }));
        }
    }
    Report("filter by text \"ab\"", Time(repeats, [&] {
               model.setFilter(QString(), false);
               model.setFilter(QStringLiteral("ab"), false);
           }));
    std::printf("  %d of %d rows shown\n", model.shownCount(), model.listedCount());
    Report("filter by pattern \"^[a-c].*z\"", Time(repeats, [&] {
               model.setFilter(QString(), false);
               model.setFilter(QStringLiteral("^[a-c].*z"), true);
           }));
    std::printf("  %d of %d rows shown\n", model.shownCount(), model.listedCount());
    model.setFilter(QString(), false);
    model.sortAsList();
    Report("scroll to the end and draw", Time(repeats, [&] {
               view.scrollToTop();
               view.grab();
               view.scrollToBottom();
               view.grab();
           }));

    if (withProxy) {
        // The general way: a proxy that sorts by comparing the model's values as QVariants.
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        for (const int column : {int(WordTableModel::Word), int(WordTableModel::Frequency)}) {
            const QByteArray what = QByteArray("proxy: sort by ") + names[column];
            Report(what.constData(), Time(1, [&] { proxy.sort(column, Qt::AscendingOrder); }));
        }
    }
    return 0;
}
