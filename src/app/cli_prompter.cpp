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

// Printed under -q too: a message with an OK button only that is no note or information, that
// is an error or a refusal. A question is answered here, whatever it asks; what ends the work is
// told after it.
bool shownWhenQuiet(const Message& message)
{
    return message.buttons == Buttons::Ok && !message.notice && !isInformation(message.title);
}

} // namespace

void PrintLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

void ConsolePrompter::show(const QString& title, const QString& prompt, bool whenQuiet)
{
    if (silent)
        return;
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString line = title.isEmpty() ? text : title + QLatin1String(": ") + text;
    if (transcript)
        transcript(title, line, whenQuiet);
    if (!m_quiet || whenQuiet)
        PrintLine(line);
}

Answer ConsolePrompter::ask(const Message& message)
{
    show(message.title, message.prompt, shownWhenQuiet(message));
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
    show(request.title, request.prompt, false);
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
    show(QString(), text, false);
}
