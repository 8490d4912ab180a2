/*
 * Gives the two label classes their own accessible interfaces and announces value changes to
 * assistive technology. A factory registered with QAccessible is asked for each object by class
 * name. It returns ValueLabelAccessible, which reports the label's trimmed text as value and
 * description, or LinkLabelAccessible, which announces a link whose description is its tooltip and
 * whose one press action sends the label a Space key press. installAccessibleLabels must run
 * before interfaces are queried, and setLabelValue lets callers hold any QLabel.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {
class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        // Only value and description carry the shown text; every other kind, the name among them,
        // comes from QAccessibleWidget.
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return static_cast<QLabel*>(widget())->text().trimmed();
        return QAccessibleWidget::text(kind);
    }
};

class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description)
            return widget()->toolTip();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction())
            return;
        // Pressed as by the keyboard: the window's handling of the link does the rest.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
    }
};

// Asked with the most derived class's name first, so these come before the interfaces of QLabel.
QAccessibleInterface* labelInterfaces(const QString& className, QObject* object)
{
    if (className == QLatin1String("ValueLabel"))
        return new ValueLabelAccessible(static_cast<QLabel*>(object));
    if (className == QLatin1String("LinkLabel"))
        return new LinkLabelAccessible(static_cast<QLabel*>(object));
    // Returning nullptr leaves the object to the next factory or to the interfaces Qt finds for
    // its base classes.
    return nullptr;
}
} // namespace

void installAccessibleLabels()
{
    // A function-local static is initialised only once, even when calls overlap, so the factory is
    // installed a single time however often this runs.
    static const bool installed = [] {
        QAccessible::installFactory(labelInterfaces);
        return true;
    }();
    (void)installed;
}

void ValueLabel::setValue(const QString& text)
{
    // Equal text returns early, so no value-change event is sent for a text that did not change.
    if (this->text() == text)
        return;
    setText(text);
    // The event is only built while some assistive client is listening.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, text);
        QAccessible::updateAccessibility(&event);
    }
}

void setLabelValue(QLabel* label, const QString& text)
{
    if (auto* value = qobject_cast<ValueLabel*>(label))
        value->setValue(text);
    else
        label->setText(text);
}
