#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QStringList>

namespace Ui {
class LanguageChooser;
}

// The small modal window that asks in which language common words are to be ignored
// (languageChooser). Its answer is the index of the language (0 to 6) or -1 after Cancel.
class LanguageChooser : public QDialog {
    Q_OBJECT
public:
    // languageNames: the six language names (LanguageNames 0 to 5); the list adds "All six
    // languages". caption: the caption of the button that opens the chooser.
    LanguageChooser(const QStringList& languageNames, const QString& caption, QWidget* parent);
    ~LanguageChooser() override;

    // Shows the chooser modally at topLeft (global) and returns languageIndex.
    int choose(const QPoint& topLeft);

    int languageIndex = -1;

    void onLanguageChanged();
    void onAcceptClicked();
    void onCancelClicked();
    // Escape or the close box: as Cancel.
    void reject() override;

private:
    const QScopedPointer<Ui::LanguageChooser> m_ui;
};
