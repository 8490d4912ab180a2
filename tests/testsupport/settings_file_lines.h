#pragma once

#include <QByteArray>
#include <QList>

// Settings files as lines of bytes, for tests that write a file with one line changed.

// The file the program writes for the input file /texts/a.txt, no output file, the words to
// ignore "and the" and the defaults otherwise.
inline QByteArray defaultFile()
{
    return QByteArrayLiteral("\"/texts/a.txt\"\r\n\"\"\r\n\"and the\"\r\n\"/*\"\r\n\"*/\"\r\n"
                             "\"//\"\r\n\"\"\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                             "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                             "0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n\"/data/cwds_en.txt\"\r\n"
                             "0\r\n1\r\n0\r\n");
}

inline QList<QByteArray> linesOf(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

inline QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}
