/*
 * Each prompt is carried out on the owner's thread through onOwnerThread, which blocks the calling
 * worker until the target prompter has answered. The answer comes back through the lambda's
 * reference capture.
 */
#include "run/thread_prompter.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

template <typename Call> void ThreadPrompter::onOwnerThread(Call&& call)
{
    // A blocking queued call made from the owner's own thread would deadlock, so there the call
    // runs directly.
    if (QThread::currentThread() == m_owner->thread())
        call();
    else
        QMetaObject::invokeMethod(m_owner, std::forward<Call>(call), Qt::BlockingQueuedConnection);
}

Answer ThreadPrompter::ask(const Message& message)
{
    // Ok stands only until the owner's thread writes the target's answer.
    Answer answer = Answer::Ok;
    onOwnerThread([&] { answer = m_target.ask(message); });
    return answer;
}

std::optional<QString> ThreadPrompter::input(const InputRequest& request)
{
    std::optional<QString> answer;
    onOwnerThread([&] { answer = m_target.input(request); });
    return answer;
}

std::optional<QString> ThreadPrompter::chooseFile(const FileRequest& request)
{
    std::optional<QString> answer;
    onOwnerThread([&] { answer = m_target.chooseFile(request); });
    return answer;
}

void ThreadPrompter::popUp(const QString& text, int width, int height, int milliseconds, int top,
                           int left)
{
    onOwnerThread([&] { m_target.popUp(text, width, height, milliseconds, top, left); });
}
