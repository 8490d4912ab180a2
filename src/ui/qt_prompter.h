#pragma once

#include "support/prompter.h"

#include <QPointer>
#include <QWidget>

class PopUpWindow;

// The prompter of the desktop program: message boxes with exactly the prompt, buttons, icon,
// title and default button they are given, text-input and file dialogs, and the timed pop-up.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent);
    ~QtPrompter() override;

    Answer ask(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    QStringList chooseFiles(const FileRequest& request) override;
    void popUp(const QString& text, int width, int height, int milliseconds, int top,
               int left) override;

private:
    class ReturnTo;
    // The window a dialog belongs to: the program's active window, else the main window.
    QWidget* dialogParent() const;

    QPointer<QWidget> m_parent;
    PopUpWindow* m_popUp = nullptr; // created on first use, owned by m_parent
};
