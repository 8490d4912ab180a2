/*
 * Tests HelpWindow's static HelpParagraphs text and how the window behaves when it is opened,
 * reopened, minimized, closed, placed and resized. Each test uses the fixture's CountingFocusHost,
 * whose counter shows how often closing hands focus back to the host. SetUp makes sure a widget
 * application exists before any widget is built. The window tests build HelpWindow directly, with
 * or without a parent main widget, and find its children by object name.
 */
#include "ui/help_window.h"

#include "memory_host.h"
#include "widget_test_app.h"

#include <QPushButton>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A MemoryHost whose setTheFocus only counts calls, so a test can check that closing the help
// window returns focus exactly once.
class CountingFocusHost : public MemoryHost {
public:
    void setTheFocus() override { ++focusCalls; }
    int focusCalls = 0;
};

struct HelpWindowTest : ::testing::Test {
    void SetUp() override { EnsureWidgetTestApp(); }
    // Declared in the fixture, so it outlives every HelpWindow a test body builds and then
    // destroys.
    CountingFocusHost host;
};

TEST_F(HelpWindowTest, InstructionsFollowTheTopicsInOrder)
{
    const QStringList paragraphs =
        HelpWindow::HelpParagraphs(QStringLiteral("https://example.org/manual"));
    // One key phrase per topic, in the order the instructions must give them.
    const char* const topics[] = {"https://example.org/manual",
                                  "resized",
                                  "docx",
                                  "ANSI",
                                  "export",
                                  "htm, html, shtml, xml and",
                                  "no limit",
                                  "spreadsheet",
                                  "clipboard (Ctrl+C)",
                                  "Settings window",
                                  "Portuguese"};
    // The index is never reset between topics, so each phrase must appear in the same paragraph as
    // the previous one or a later one. If "docx" appeared only before the "resized" paragraph, the
    // search would run past the end and EXPECT_LT would fail.
    qsizetype paragraph = 0;
    for (const char* topic : topics) {
        SCOPED_TRACE(topic);
        while (paragraph < paragraphs.size() &&
               !paragraphs.at(paragraph).contains(QLatin1String(topic)))
            ++paragraph;
        EXPECT_LT(paragraph, paragraphs.size()) << "topic missing or out of order";
    }
    // Besides the order, no paragraph may be blank or whitespace only.
    for (const QString& p : paragraphs)
        EXPECT_FALSE(p.trimmed().isEmpty());
}

TEST_F(HelpWindowTest, NoManualAddressStillPointsToTheManual)
{
    // With no address, the first paragraph still names the manual but carries no link markup.
    const QStringList paragraphs = HelpWindow::HelpParagraphs(QString());
    EXPECT_TRUE(paragraphs.first().contains(QLatin1String("Online user manual")));
    EXPECT_FALSE(paragraphs.first().contains(QLatin1String("href")));
}

TEST_F(HelpWindowTest, OpenedTwiceIsTheSameWindowAndCloseOnlyHides)
{
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    HelpWindow help(host, &main);
    EXPECT_EQ(help.windowTitle(), QStringLiteral("KVT Help"));
    EXPECT_FALSE(help.isModal());
    auto* text = help.findChild<QTextBrowser*>(QStringLiteral("helpText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_FALSE(text->toPlainText().isEmpty());

    help.open();
    EXPECT_TRUE(help.isVisible());
    // A second open on the same object must leave it shown, not fail or hide it.
    help.open();
    EXPECT_TRUE(help.isVisible());

    auto* close = help.findChild<QPushButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    // Mnemonic ampersands are stripped, so the check holds whichever accelerator letter the
    // caption marks.
    EXPECT_EQ(close->text().remove(QLatin1Char('&')), QStringLiteral("Close"));
    close->click();
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(host.focusCalls, 1);
    // Closing only hides the window, so its text is still there for the next open.
    EXPECT_FALSE(text->toPlainText().isEmpty());
}

TEST_F(HelpWindowTest, MinimizedWindowIsRestored)
{
    HelpWindow help(host, nullptr);
    help.open();
    help.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(help.isMinimized());
    // Opening a minimized window must bring it back to its normal state, not just keep it visible.
    help.open();
    EXPECT_FALSE(help.isMinimized());
    EXPECT_TRUE(help.isVisible());
}

TEST_F(HelpWindowTest, FirstPlacementFollowsTheMainWindowOnly)
{
    QWidget main;
    main.setGeometry(100, 100, 900, 700);
    main.show();
    HelpWindow help(host, &main);
    // The position is taken at construction. Moving the main widget afterwards must not move the
    // help window on open, so placement follows the main window only once.
    const QPoint first = help.pos();
    const QSize size = help.size();
    EXPECT_LT(size.width(), main.frameGeometry().width());
    EXPECT_LT(size.height(), main.frameGeometry().height());

    main.move(300, 300);
    help.open();
    EXPECT_EQ(help.pos(), first);
}

TEST_F(HelpWindowTest, CloseButtonStaysCentredWhenResized)
{
    HelpWindow help(host, nullptr);
    help.open();
    auto* close = help.findChild<QPushButton*>(QStringLiteral("closeButton"));
    for (const QSize size : {QSize(900, 700), QSize(200, 150)}) {
        SCOPED_TRACE(size.width());
        help.resize(size);
        // processEvents lets the layout apply the resize before the button's geometry is read. The
        // two-pixel tolerance absorbs rounding at odd widths.
        QCoreApplication::processEvents();
        const int centre = close->geometry().center().x();
        EXPECT_NEAR(centre, help.width() / 2, 2);
    }
}

} // namespace
