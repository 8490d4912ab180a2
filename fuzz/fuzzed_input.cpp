/*
 * Helpers for the fuzz targets: they turn an input's bytes into text (decoded, drawn from a small
 * alphabet, or built from markup pieces), write bytes to a reused temporary file, and answer the
 * program's questions as Enter would. alphabetText makes one character for each input byte and
 * markupText one piece or letter for each byte, so any byte string gives valid text.
 */
#include "fuzzed_input.h"

#include "support/ansi.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <iterator>

QString textOf(QByteArrayView bytes, bool utf8)
{
    return utf8 ? DecodeUtf8Lenient(bytes) : DecodeAnsi(bytes);
}

QString writeFuzzFile(const QString& name, QByteArrayView bytes)
{
    // Static, so the folder lives for the whole process and is removed at exit; the same name
    // truncates and reuses the same file.
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    // A file that cannot be written aborts, so the target never runs on the bytes of an earlier
    // input.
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
    // std::size counts the terminating zero, which is left out; each byte is taken modulo this
    // size, so every byte value lands on some character.
    constexpr qsizetype kSize = qsizetype(std::size(kAlphabet)) - 1;
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text += QChar(kAlphabet[uint8_t(b) % kSize]);
    return text;
}

QByteArray markupText(QByteArrayView bytes)
{
    static const char* const kPieces[] = {
        "&amp;",     "&AMP;",    "&lt;",      "&gt;",     "&quot;",
        "&nbsp;",    "&#8217;",  "&#8211;",   "&#39;",    "&#x41;",
        "&#65;",     "&eacute;", "&mdash;",   "&middot;", "&apos;",
        "&copy;",    "&amp;lt;", "&unknown;", "&#",       "&",
        "<p>",       "</p>",     "<em>",      "</em>",    "<a href=\"x\">",
        "</a>",      "<!--",     "-->",       "<script>", "</script>",
        "<style>",   "</style>", "<br/>",     "<?php",    "?>",
        "<![CDATA[", "]]>",      "//",        "/*",       "*/",
        "--",        "\t",       "\b"};
    // kPieces has no terminator, so all 43 entries count; kLetters below loses its terminating
    // zero.
    constexpr int kPieceCount = int(std::size(kPieces));
    static const char kLetters[] = "aeiouxyzsnd AEIOU-'\"0129.,;#&<>/!?\n";
    constexpr int kLetterCount = int(std::size(kLetters)) - 1;
    // Short, so that the fuzzer runs many inputs rather than a few long ones.
    constexpr qsizetype kMaxText = 2048;
    QByteArray text;
    text.reserve(kMaxText + 16);
    for (char c : bytes) {
        // The length is checked before each append, so the text can pass kMaxText by one piece at
        // most, which the 16 spare bytes of the reserve hold.
        if (text.size() >= kMaxText)
            break;
        const uint8_t b = uint8_t(c);
        // A byte below 96 picks a whole piece and any other a single letter; 65 gives 65 % 43 =
        // 22, the piece "<em>".
        if (b < 96)
            text += kPieces[b % kPieceCount];
        else
            text += kLetters[b % kLetterCount];
    }
    return text;
}

Answer EnterPrompter::ask(const Message& message)
{
    // Every question counts as a message, whatever its answer.
    ++messages;
    if (message.defaultAnswer)
        return *message.defaultAnswer;
    // With no default, Ok for Ok and OkCancel buttons, Yes for any other buttons.
    switch (message.buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    default:
        return Answer::Yes;
    }
}
