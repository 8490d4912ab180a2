#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every message box, question, text input and file dialog the program shows goes through a
// Prompter, so the desktop program shows real dialogs, the command line answers by rule and the
// tests answer by script and read back the exact words the user would see.

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString prompt;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    QString title;
    // The button that Enter presses; empty means the first button.
    std::optional<Answer> defaultAnswer;
    // Information that needs no answer (an OK button only): a window may show it without
    // holding up the work.
    bool notice = false;
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

struct FileRequest {
    // OpenSeveral: one or more existing files; Folder: an existing folder.
    enum Kind { Open, Save, OpenSeveral, Folder };
    Kind kind = Open;
    QString title;
    QString filter;   // Qt filter string, e.g. "Text files (*.txt);;All files (*)"
    QString folder;   // folder the dialog opens in
    QString fileName; // proposed file name
    bool overwritePrompt = false;
    bool fileMustExist = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message box; returns the button pressed (Ok for a plain message).
    virtual Answer ask(const Message& message) = 0;
    // A text-input dialog; nullopt when cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // A file dialog; nullopt when cancelled.
    virtual std::optional<QString> chooseFile(const FileRequest& request) = 0;
    // A file dialog that may return several files; empty when cancelled. Without a dialog of
    // its own a prompter offers one file.
    virtual QStringList chooseFiles(const FileRequest& request)
    {
        const std::optional<QString> chosen = chooseFile(request);
        return chosen ? QStringList{*chosen} : QStringList();
    }
    // A short note that closes by itself; sizes and position in pixels.
    virtual void popUp(const QString& text, int width, int height, int milliseconds, int top,
                       int left) = 0;

    // Shorthand for a message with an OK button.
    void tell(const QString& prompt, Icon icon, const QString& title)
    {
        ask(Message{prompt, Buttons::Ok, icon, title, std::nullopt});
    }
};
