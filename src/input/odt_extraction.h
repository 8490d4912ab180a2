#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

struct OpenedDocument;

// The text of an OpenDocument text (.odt): its member content.xml, inflated into memory within
// the limit of a docx's document.xml, read with QXmlStreamReader.

// The lines of a content.xml: one per paragraph or heading (lists, tables, frames and notes
// hold paragraphs too), each repaired for the scanner. A space stands for text:s, a tab and a
// line break; a note's paragraphs come before the rest of the paragraph that holds it, and its
// citation mark is left out, as are comments, deleted changes and index templates. error says
// why the XML cannot be read; the lines are then empty.
QStringList odtContentLines(const QByteArray& contentXml, QString& error);

OpenedDocument openOdt(const QString& path);
