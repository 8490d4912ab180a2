#pragma once

#include "support/prompter.h"

class QObject;

// A prompter for a worker thread: every question is handed to the prompter of the thread that
// owns `owner` (the window's), and the worker waits for the answer there.
class ThreadPrompter : public Prompter {
public:
    ThreadPrompter(Prompter& target, QObject* owner) : m_target(target), m_owner(owner) {}

    Answer ask(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    void popUp(const QString& text, int width, int height, int milliseconds, int top,
               int left) override;

private:
    // Runs call on the owner's thread and waits for it (at once when already there).
    template <typename Call> void onOwnerThread(Call&& call);

    Prompter& m_target;
    QObject* m_owner;
};
