#include "cli_prompter.h"

#include <cstdio>

void ConsolePrompter::print(const QString& title, const QString& prompt)
{
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray line = (title.isEmpty() ? text : title + QLatin1String(": ") + text).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

Answer ConsolePrompter::ask(const Message& message)
{
    print(message.title, message.prompt);
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    if (message.buttons == Buttons::OkCancel)
        return Answer::Ok;

    // The encoding question: Yes reads the file as UTF-8, No as ANSI.
    if (message.title == QLatin1String("UTF-8 or ANSI file?")) {
        const bool seemsUtf8 =
            message.prompt.startsWith(QLatin1String("This file seems to be UTF-8"));
        switch (m_encoding) {
        case CliOptions::Encoding::Auto:
            return seemsUtf8 ? Answer::Yes : Answer::No;
        case CliOptions::Encoding::Ansi:
            return Answer::No;
        case CliOptions::Encoding::Utf8:
            return Answer::Yes;
        }
    }
    // "Do you wish to specify an output file?": no, go on listing to standard output.
    if (message.title == QLatin1String("Large input file"))
        return Answer::No;
    return Answer::Yes;
}

std::optional<QString> ConsolePrompter::input(const InputRequest& request)
{
    // The overwrite question offers the path; keeping it overwrites the file.
    print(request.title, request.prompt);
    return request.defaultText;
}

std::optional<QString> ConsolePrompter::chooseFile(const FileRequest& request)
{
    (void)request;
    return std::nullopt;
}

void ConsolePrompter::popUp(const QString& text, int, int, int, int, int)
{
    print(QString(), text);
}
