/*
 * Answers dialogs from the fronts of queues, recording each request first. When its queue is
 * empty, a message falls back to its default answer or to its button set, and an input or file
 * dialog gets nullopt.
 */
#include "scripted_prompter.h"

#include <QStringList>

Answer ScriptedPrompter::ask(const Message& message)
{
    messages.append(message);
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    if (message.defaultAnswer)
        return *message.defaultAnswer;
    // With no queued answer and no default, Ok and OkCancel give Ok, and YesNo and YesNoCancel
    // give Yes.
    switch (message.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    }
    // Reached only for a button value the switch does not list.
    return Answer::Ok;
}

std::optional<QString> ScriptedPrompter::input(const InputRequest& request)
{
    inputRequests.append(request);
    if (inputs.empty())
        return std::nullopt;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

std::optional<QString> ScriptedPrompter::chooseFile(const FileRequest& request)
{
    fileRequests.append(request);
    if (files.empty())
        return std::nullopt;
    auto v = files.front();
    files.pop_front();
    return v;
}

QStringList ScriptedPrompter::chooseFiles(const FileRequest& request)
{
    // With fileLists empty, the request is left to Prompter::chooseFiles and is not recorded here.
    if (fileLists.empty())
        return Prompter::chooseFiles(request);
    fileRequests.append(request);
    QStringList v = fileLists.front();
    fileLists.pop_front();
    return v;
}

void ScriptedPrompter::popUp(const QString& text, int width, int height, int milliseconds, int top,
                             int left)
{
    popUps.append({text, width, height, milliseconds, top, left});
}

QStringList ScriptedPrompter::prompts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.prompt;
    return out;
}
