#pragma once

#include "input/document_lines.h"

#include <QStringList>

// Every line the text of a document hands out, in order.
inline QStringList AllLines(DocumentLines& lines)
{
    QStringList all;
    QString line;
    while (lines.next(line))
        all << line;
    return all;
}
