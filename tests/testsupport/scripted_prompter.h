#pragma once

#include "support/prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

// A prompter that records every dialog and answers from queues. A message with no queued answer
// gets its default button (Ok for a plain message); an input or file dialog with no queued
// answer is cancelled.
class ScriptedPrompter : public Prompter {
public:
    struct PopUpCall {
        QString text;
        int width, height, milliseconds, top, left;
    };

    Answer ask(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    // From fileLists while it holds answers, else one file as chooseFile answers.
    QStringList chooseFiles(const FileRequest& request) override;
    void popUp(const QString& text, int width, int height, int milliseconds, int top,
               int left) override;

    std::deque<Answer> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<QString>> files;
    std::deque<QStringList> fileLists;

    QList<Message> messages;
    QList<InputRequest> inputRequests;
    QList<FileRequest> fileRequests;
    QList<PopUpCall> popUps;

    // The prompts of all messages so far, in order.
    QStringList prompts() const;
};
