#pragma once

#include "support/prompter.h"

#include <QString>
#include <cstdio>

// Answers for a benchmark, which nobody watches: a message is noted on standard error and
// confirmed, every question gets the same given answer, and dialogs are cancelled.
class BenchPrompter : public Prompter {
public:
    explicit BenchPrompter(Answer toQuestions = Answer::Yes) : m_toQuestions(toQuestions) {}

    Answer ask(const Message& m) override
    {
        std::fprintf(stderr, "message: %s | %s\n", qPrintable(m.title), qPrintable(m.prompt));
        return m.buttons == Buttons::Ok || m.buttons == Buttons::OkCancel ? Answer::Ok
                                                                          : m_toQuestions;
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const FileRequest&) override { return std::nullopt; }
    void popUp(const QString&, int, int, int, int, int) override {}

private:
    Answer m_toQuestions;
};
