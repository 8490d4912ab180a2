#include "fuzzed_input.h"

#include "support/ansi.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

QString textOf(QByteArrayView bytes, bool utf8)
{
    return utf8 ? DecodeUtf8Lenient(bytes) : DecodeAnsi(bytes);
}

QString writeFuzzFile(const QString& name, QByteArrayView bytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes.data(), bytes.size());
    return path;
}

QString alphabetText(QByteArrayView bytes)
{
    static const char16_t kAlphabet[] = u"aeiouxyzsnd AEIOU-'\"\u2018/*<>&#;!?.,\n\t\r0129"
                                        u"\u00E9\u00C9\u00DF\u0160\u03BC\u00A0\u2014"
                                        u"xivlcdmXIVLCDM\u00FF";
    constexpr qsizetype kSize = qsizetype(std::size(kAlphabet)) - 1;
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text += QChar(kAlphabet[uint8_t(b) % kSize]);
    return text;
}

Answer EnterPrompter::ask(const Message& message)
{
    ++messages;
    if (message.defaultAnswer)
        return *message.defaultAnswer;
    switch (message.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    default:
        return Answer::Yes;
    }
}
