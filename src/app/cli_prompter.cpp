#include "cli_prompter.h"

#include <QStringList>

#include <cstdio>

namespace {

// Messages with an OK button only after which the work goes on: information, not a refusal.
bool isInformation(const QString& title)
{
    static const QStringList titles{
        QStringLiteral("Common words loaded"), QStringLiteral("This is a Mac-style text file"),
        QStringLiteral("This is a Unix-style file"), QStringLiteral("Output file extension")};
    return titles.contains(title);
}

} // namespace

bool ConsolePrompter::printed(const Message& message) const
{
    if (silent)
        return false;
    if (!m_quiet)
        return true;
    // A question is answered here, whatever it asks; what ends the work is told after it.
    return message.buttons == Buttons::Ok && !message.notice && !isInformation(message.title);
}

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
    if (printed(message))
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
    if (!m_quiet && !silent)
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
    // A note that closes by itself never reports a refusal.
    if (!m_quiet && !silent)
        print(QString(), text);
}
