#pragma once

#include <QString>
#include <QStringList>

// The name that stands for standard input among the inputs of a count.
inline QString standardInputName()
{
    return QStringLiteral("-");
}

// Whether the program reads a file of this name or, failing that, of this content: a text,
// a web page (html, htm, xhtml, xml, php), a docx, ODT, EPUB or PDF document.
bool isReadableInput(const QString& path);

// The inputs of a count with every folder replaced by the files in it and in its subfolders
// that the program reads, in name order. Hidden files and folders are left out, and so are
// folders reached through a symbolic link (a link may lead back up and never end). Files and
// "-" stay as given, in their order.
QStringList expandInputs(const QStringList& paths);
