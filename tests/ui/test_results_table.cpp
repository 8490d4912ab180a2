// The results table in the main window: it shows the counted words of every kind of input as the
// list does, sorts by a click on a header, filters, copies, exports, announces a row activated,
// and lets go of the words when a count or Clear changes them.
#include "main_window_fixture.h"

#include "results/word_table_model.h"
#include "ui/results_table_panel.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>

namespace {

class ResultsTableTest : public MainWindowTest {
protected:
    static QStringList tableWords(ResultsTablePanel& panel)
    {
        QStringList words;
        QAbstractItemModel* model = panel.rowsModel();
        for (int row = 0; row < model->rowCount(); ++row)
            words << model->index(row, WordTableModel::Word).data().toString();
        return words;
    }
    // The words of the output box in layout 0 ("rank  frequency  word"), without its header.
    QStringList listedWords(TestWindow& t)
    {
        QStringList lines = shownOutput(t).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();
        QStringList words;
        for (const QString& line : lines)
            words << line.split(' ', Qt::SkipEmptyParts).mid(2).join(' ');
        return words;
    }
    static void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
    }
};

} // namespace

// Text, HTML and the documents (docx, ODT, EPUB, PDF): the table's rows are the list's lines, in
// both orders; the table shows every listed word even when the box cannot hold them.
TEST_F(ResultsTableTest, RowsAreTheListsLinesForEveryKindOfInput)
{
    const QString documents = QStringLiteral(KVT_FIXTURES_DIR "/documents/");
    const QStringList inputs{
        writeFile("words.txt", "The cat and the hat; the cat's hat-band.\r\nZebra zebra ZEBRA\r\n"),
        writeFile("page.html", "<html><body><p>Red <b>fish</b>, blue fish &amp; "
                               "caf&eacute;</p><!-- hidden words --></body></html>\r\n"),
        documents + "same_text.docx",
        documents + "same_text.odt",
        documents + "same_text.epub",
        documents + "same_text.pdf"};
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        TestWindow t;
        typePath(t, 0, input);
        for (const int order : {0, 1}) {
            t.c<QComboBox>("wordOrderCombo")->setCurrentIndex(order);
            if (!t.ctx().session.wordsCounted)
                count(t);
            waitForCount(t);
            ResultsTablePanel& panel = t.w().resultsTable();
            ASSERT_GT(panel.rowsModel()->rowCount(), 1);
            EXPECT_EQ(tableWords(panel), listedWords(t));
        }
    }
}

// A click on a header sorts by that column, a second click the other way, a third goes back to
// the list's order; the filter narrows the rows and an invalid pattern is shown as such.
TEST_F(ResultsTableTest, HeaderSortsAndFilterNarrows)
{
    TestWindow t;
    typePath(t, 0, writeFile("text.txt", "pear pear pear fig fig kiwi kiwi kiwi kiwi plum\r\n"));
    count(t);
    // The list by frequency: the table starts in its order.
    t.c<QComboBox>("wordOrderCombo")->setCurrentIndex(int(WordOrder::ByFrequency));
    waitForCount(t);
    ResultsTablePanel& panel = t.w().resultsTable();
    ASSERT_EQ(tableWords(panel), (QStringList{"kiwi", "pear", "fig", "plum"}));
    QHeaderView* header = panel.view()->horizontalHeader();
    const auto click = [&](int column) {
        const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                         header->height() / 2);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(header->viewport(), &event);
        }
        QCoreApplication::processEvents();
    };
    click(WordTableModel::Word);
    EXPECT_EQ(tableWords(panel), (QStringList{"fig", "kiwi", "pear", "plum"}));
    click(WordTableModel::Word);
    EXPECT_EQ(tableWords(panel), (QStringList{"plum", "pear", "kiwi", "fig"}));
    click(WordTableModel::Word);
    EXPECT_EQ(tableWords(panel), (QStringList{"kiwi", "pear", "fig", "plum"}));
    click(WordTableModel::Frequency);
    EXPECT_EQ(tableWords(panel), (QStringList{"plum", "fig", "pear", "kiwi"}));

    auto* filter = t.c<QLineEdit>("tableFilterEdit");
    auto* pattern = t.c<QCheckBox>("tablePatternCheck");
    auto* rows = t.c<QLabel>("tableRowsLabel");
    EXPECT_EQ(rows->text(), "4 of 4 words");
    filter->setText("K");
    panel.applyFilter();
    // Case is not significant by default.
    EXPECT_EQ(tableWords(panel), (QStringList{"kiwi"}));
    EXPECT_EQ(rows->text(), "1 of 4 words");
    filter->setText("^(fig|plum)$");
    pattern->setChecked(true);
    EXPECT_EQ(tableWords(panel), (QStringList{"plum", "fig"}));
    filter->setText("[a");
    panel.applyFilter();
    EXPECT_EQ(tableWords(panel).size(), 4);
    EXPECT_TRUE(rows->text().startsWith("Invalid pattern: ")) << rows->text().toStdString();
    EXPECT_FALSE(filter->toolTip().isEmpty());
    pattern->setChecked(false);
    EXPECT_EQ(tableWords(panel), QStringList{});
    EXPECT_EQ(rows->text(), "0 of 4 words");
    EXPECT_TRUE(filter->toolTip().isEmpty());
    EXPECT_TRUE(t.prompter.messages.isEmpty()) << t.prompter.prompts().join('|').toStdString();
}

// Ctrl+C copies the selected rows in the order shown, with a header; Export writes the rows shown
// in the format its file's extension names; Enter announces the word of the current row.
TEST_F(ResultsTableTest, CopyExportAndActivate)
{
    TestWindow t;
    typePath(t, 0, writeFile("text.txt", "pear pear pear fig fig kiwi kiwi kiwi kiwi plum\r\n"));
    count(t);
    ResultsTablePanel& panel = t.w().resultsTable();
    t.w().setResultsView(MainWindow::ResultsView::Table);
    QTableView* view = panel.view();
    view->selectionModel()->select(panel.rowsModel()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(panel.rowsModel()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    press(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "rank\tword\tfrequency\tpercent\tper_million\n"
                                                    "3\tfig\t2\t20.00\t200000.00\n"
                                                    "2\tpear\t3\t30.00\t300000.00\n");

    t.c<QLineEdit>("tableFilterEdit")->setText("ea");
    panel.applyFilter();
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"rows.tsv", "rank\tword\tfrequency\tpercent\tper_million\n2\tpear\t3\t30.00\t300000.00\n"},
        {"rows.csv", "rank,word,frequency,percent,per_million\n2,pear,3,30.00,300000.00\n"},
        {"rows.json", "[\n{\"frequency\":3,\"per_million\":300000,\"percent\":30,\"rank\":2,"
                      "\"word\":\"pear\"}\n]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        t.prompter.files.push_back(path);
        t.c<QPushButton>("tableExportButton")->click();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), c.text);
    }
    // A file that cannot be written is reported, and nothing is left behind.
    t.prompter.files.push_back(dir.filePath("no/such/folder/rows.tsv"));
    t.c<QPushButton>("tableExportButton")->click();
    ASSERT_EQ(t.prompter.prompts().size(), 1);
    EXPECT_TRUE(t.prompter.prompts().first().startsWith("The rows could not be written to "));

    QStringList activated;
    QObject::connect(&panel, &ResultsTablePanel::wordActivated,
                     [&](const QString& word, qint32 frequency) {
                         activated << word + ' ' + QString::number(frequency);
                     });
    view->setCurrentIndex(panel.rowsModel()->index(0, 1));
    press(view, Qt::Key_Return);
    EXPECT_EQ(activated, QStringList{"pear 3"});
}

// Ctrl+F shows the table with the filter box focused; the view shown is the window's to keep;
// a new count or Clear leaves the table empty until the words are back.
TEST_F(ResultsTableTest, ShortcutViewAndLifetime)
{
    TestWindow t;
    t.w().show();
    t.w().activateWindow();
    QApplication::setActiveWindow(&t.w());
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::List);
    auto* find = t.w().findChild<QShortcut*>();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->key(), QKeySequence(QKeySequence::Find));
    find->activated();
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::Table);
    EXPECT_EQ(QApplication::focusWidget(), t.c<QLineEdit>("tableFilterEdit"));
    t.w().setResultsView(MainWindow::ResultsView::List);
    EXPECT_EQ(t.c<QStackedWidget>("resultsStack")->currentWidget(), t.c<QWidget>("listPage"));
    t.c<QTabBar>("resultsViewTabs")->setCurrentIndex(1);
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::Table);
    t.c<QTabBar>("resultsViewTabs")->setCurrentIndex(0);
    EXPECT_EQ(t.w().resultsView(), MainWindow::ResultsView::List);

    ResultsTablePanel& panel = t.w().resultsTable();
    EXPECT_EQ(panel.rowsModel()->rowCount(), 0);
    EXPECT_FALSE(t.c<QPushButton>("tableExportButton")->isEnabled());
    typePath(t, 0, writeFile("text.txt", "pear pear kiwi\r\n"));
    count(t);
    EXPECT_EQ(tableWords(panel), (QStringList{"kiwi", "pear"}));
    EXPECT_TRUE(t.c<QPushButton>("tableExportButton")->isEnabled());
    t.c<QPushButton>("clearResultsButton")->click();
    EXPECT_EQ(panel.rowsModel()->rowCount(), 0);
    count(t);
    EXPECT_EQ(tableWords(panel), (QStringList{"kiwi", "pear"}));
    // A change of order lists the same words again; the table follows.
    t.c<QComboBox>("wordOrderCombo")->setCurrentIndex(int(WordOrder::ByFrequency));
    waitForCount(t);
    EXPECT_EQ(tableWords(panel), (QStringList{"pear", "kiwi"}));
}
