#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

struct OpenedDocument;

// The text of an OpenDocument text (.odt): its member content.xml, inflated a block at a time
// within the limit of a docx's document.xml and read as it comes with QXmlStreamReader.

// The lines of a content.xml, one per paragraph or heading (lists, tables, frames and notes hold
// paragraphs too), each repaired for the scanner, as the XML comes a block at a time. A space
// stands for text:s, a tab and a line break; a note's paragraphs come before the rest of the
// paragraph that holds it, and its citation mark is left out, as are comments, deleted changes
// and index templates.
class OdtParagraphReader {
public:
    // The next block of the XML.
    void addData(const QByteArray& block);
    // The next line of the XML given so far into line; false when that XML holds no more.
    bool next(QString& line);
    // Why the XML cannot be read ("" while it can), once the whole of it was given (finish())
    // and read.
    QString error() const;
    // No more XML comes.
    void finish() { m_finished = true; }

private:
    void readToken();

    QXmlStreamReader m_xml;
    QStringList m_open; // the paragraphs open, innermost last
    int m_leftOutDepth = 0;
    QStringList m_ready;
    qsizetype m_taken = 0;
    bool m_dataAdded = false; // since the reader last asked for more
    bool m_finished = false;
};

// The lines of a whole content.xml; error says why the XML cannot be read, and the lines are
// then empty.
QStringList odtContentLines(const QByteArray& contentXml, QString& error);

// Opens an OpenDocument text: refused at once when it has no content.xml or the directory gives
// one above the limit; a content.xml that proves too big, damaged or unreadable XML as it is
// read ends the lines with a refusal.
OpenedDocument openOdt(const QString& path);
