#pragma once

#include <QLabel>
#include <QString>

// What a screen reader is told beyond the widgets' own accessible names.

// A label that shows a value (a counter, a size, the elapsed time): it keeps its fixed name
// ("Number of words") and exposes what it shows as its value and description, so that a screen
// reader reads "Number of words: Number of words in this list: 12,511".
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // Shows text and tells assistive technology that the value changed.
    void setValue(const QString& text);
};

// A label that opens an address when clicked or pressed: announced as a link that can be pressed.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// Installs the accessible interfaces of the two labels; called once, before any is queried.
void installAccessibleLabels();

// Shows text in a label; a value label also tells assistive technology.
void setLabelValue(QLabel* label, const QString& text);
