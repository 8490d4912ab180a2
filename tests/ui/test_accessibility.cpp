// The windows as a screen reader meets them, through the accessibility tree: every control has a
// name of its own that stays fixed, and what the counters and sizes show is exposed as their value.
#include "main_window_fixture.h"

#include "ui/settings_window.h"

#include <QAccessible>
#include <QAccessibleInterface>

namespace {

QAccessibleInterface* accessible(QWidget* w)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    EXPECT_NE(i, nullptr) << w->objectName().toStdString();
    return i;
}

// The name a screen reader gives a control: that of the label that labels it, else its own. (On
// this platform a list's own name is its current value.)
QString spokenName(QAccessibleInterface* node)
{
    const auto labels = node->relations(QAccessible::Label);
    if (!labels.isEmpty())
        return labels.first().first->text(QAccessible::Name);
    return node->text(QAccessible::Name);
}

// Every control that takes the focus, and every frame that groups controls, found by walking the
// accessibility tree from the window down: each has a name, and no two controls share one.
void expectNamedControls(QWidget* window)
{
    QHash<QString, QString> owners; // accessible name -> object name
    QList<QAccessibleInterface*> pending{accessible(window)};
    int controls = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
        auto* w = qobject_cast<QWidget*>(node->object());
        if (!w || w == window || w->window() != window)
            continue;
        const bool control = w->focusPolicy() != Qt::NoFocus && !w->inherits("QScrollBar");
        const bool frame = w->inherits("QFrame") && !w->inherits("QLabel") &&
                           !w->inherits("QAbstractScrollArea") && w->layout() != nullptr;
        if (!control && !frame)
            continue;
        const QString name = spokenName(node);
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
        if (!control)
            continue;
        ++controls;
        // A list's name is not its value. (Qt gives a table its name for every text, its value
        // among them: a table's value is its cells.)
        if (!w->inherits("QTableView"))
            EXPECT_NE(name, node->text(QAccessible::Value)) << w->objectName().toStdString();
        const QString other = owners.value(name);
        EXPECT_TRUE(other.isEmpty()) << name.toStdString() << ": " << other.toStdString() << " and "
                                     << w->objectName().toStdString();
        owners.insert(name, w->objectName());
    }
    EXPECT_GT(controls, 10);
}

TEST_F(MainWindowTest, EveryControlAndGroupHasItsOwnName)
{
    TestWindow t;
    expectNamedControls(&t.w());
    t.w().openSettingsWindow();
    auto* settings = t.w().findChild<SettingsWindow*>();
    ASSERT_NE(settings, nullptr);
    expectNamedControls(settings);
}

// The counters and sizes keep their names and expose what they show; the links are links.
TEST_F(MainWindowTest, CountersAndSizesExposeTheirValues)
{
    const QString input = writeFile("text.txt", "The cat sat on the mat.\r\n");
    TestWindow t;
    typePath(t, 0, input);
    count(t);

    struct Case {
        const char* label;
        const char* name;
        const char* value;
    } cases[] = {
        {"wordCountLabel", "Number of words", "Number of words in this list:"},
        {"ignoredCountLabel", "Number of words ignored", "No. of words ignored"},
        {"occurrencesLabel", "Number of instances", "Number of instances of words in this list:"},
        {"fileSizeLabel", "Size of the input file", "Filesize: 25 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QAccessibleInterface* i = accessible(t.c<QLabel>(c.label));
        EXPECT_EQ(i->text(QAccessible::Name), c.name);
        EXPECT_TRUE(i->text(QAccessible::Value).startsWith(c.value))
            << i->text(QAccessible::Value).toStdString();
        EXPECT_EQ(i->text(QAccessible::Description), i->text(QAccessible::Value));
    }
    // The value follows the label as it changes; the name does not.
    t.w().host().setCaption("wordCountLabel", "Words found so far: 7");
    QAccessibleInterface* words = accessible(t.c<QLabel>("wordCountLabel"));
    EXPECT_EQ(words->text(QAccessible::Name), "Number of words");
    EXPECT_EQ(words->text(QAccessible::Value), "Words found so far: 7");

    for (const char* link : {"onlineDocsLabel", "vendorLabel"}) {
        SCOPED_TRACE(link);
        QAccessibleInterface* i = accessible(t.c<QLabel>(link));
        EXPECT_EQ(i->role(), QAccessible::Link);
        ASSERT_NE(i->actionInterface(), nullptr);
        EXPECT_TRUE(i->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        EXPECT_FALSE(i->text(QAccessible::Description).isEmpty());
    }
}

} // namespace
