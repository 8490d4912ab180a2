/*
 * Walks every descendant widget of the window once and changes only the font family on the widgets
 * that match, so each keeps its own size, weight and style. Text boxes take the family only when
 * asked to, while buttons, combo boxes, labels and frames whose object name starts with "Frame"
 * always do. With buttons set, every button is given the family a second time after the loop.
 */
#include "ui/control_fonts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {
void setFamily(QWidget* w, const QFont& font)
{
    QFont f = w->font();
    // When font lists no families, its single family name is used instead, so the widget is never
    // given an empty family list.
    f.setFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    w->setFont(f);
}

bool isTextBox(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QTextEdit*>(w);
}
} // namespace

void SetControlFonts(QWidget* window, const QFont& font, bool textBoxes, bool buttons)
{
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (isTextBox(w)) {
            if (textBoxes)
                setFamily(w, font);
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QLabel*>(w) ||
                   (qobject_cast<QFrame*>(w) &&
                    w->objectName().startsWith(QLatin1String("Frame")))) {
            setFamily(w, font);
        }
    }
    if (buttons)
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            setFamily(b, font);
}
