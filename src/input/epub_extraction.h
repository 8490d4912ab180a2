#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

struct OpenedDocument;

// The text of an EPUB book (2 and 3): META-INF/container.xml names the package document, whose
// spine lists the chapters in reading order; each chapter is an XHTML member whose lines are
// counted as those of an HTML file. Every chapter is checked in the zip directory before
// anything is counted, and inflated a block at a time when its turn comes, within limits.

// A chapter above this size is not read; nor is a book whose chapters add up to more.
constexpr qint64 kMaxChapterSize = 20971520;
constexpr qint64 kMaxBookSize = 268435456;

// The package document's member name from container.xml; empty when it names none.
QString epubPackagePath(const QByteArray& containerXml);

// The spine of a package document: the member names of its XHTML chapters in reading order,
// resolved against the package document's folder. error says why the spine cannot be read.
QStringList epubChapters(const QByteArray& packageXml, const QString& packagePath, QString& error);

// The lines of an XHTML chapter as an HTML file gives them to the scanner, from the end of its
// head on, each decoded as UTF-8 and repaired when it is taken. The chapter comes from its source
// a block at a time; what is held of it is the line being read and a block.
class ChapterLines {
public:
    // Up to size bytes of the chapter into data: the count, 0 at its end, -1 when no more can be
    // read.
    using Source = std::function<qint64(char* data, qint64 size)>;
    explicit ChapterLines(Source source);
    // A chapter held whole.
    explicit ChapterLines(QByteArray xhtml);
    // The next line into line; false when the chapter is done.
    bool next(QString& line);

private:
    // Makes the bytes before end available; false when the chapter ends first.
    bool fill(qsizetype end);
    void skipHead();

    Source m_source;
    QByteArray m_buffer; // the chapter from m_base on
    qint64 m_base = 0;
    qint64 m_next = 0; // where the next line begins
    bool m_sourceEnded = false;
    bool m_headSkipped = false;
};

OpenedDocument openEpub(const QString& path);
