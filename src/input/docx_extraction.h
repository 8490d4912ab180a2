#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class Prompter;

// The text of a docx document: its member word/document.xml is inflated into memory once, the
// text runs are pulled out of the XML and joined into the lines the scanner reads, all without
// a file on disk.

// document.xml above this size is not processed; above the smaller one the user is asked.
constexpr qint64 kMaxDocumentXmlSize = 20971520;
constexpr qint64 kBigDocumentXmlSize = 10485760;

// A docx document by its content, whatever its name (see documentKindOf).
bool IsDocxFile(const QString& path);
// -1 missing file, -2 fewer than 16 bytes readable, 1 zip local-header signature, else 0.
int CheckZipSignature(const QString& path);

enum class DocxFailure { None, TooBig, BadMember, Declined };

struct DocxMember {
    QByteArray xml;
    DocxFailure failure = DocxFailure::None;
};

// Inflates the member word/document.xml. The size in the zip directory is checked before
// inflating, and inflating stops at the limit whatever the directory says.
DocxMember InflateDocumentXml(const QString& docxPath, qint64 sizeLimit = kMaxDocumentXmlSize);

// InflateDocumentXml, and for a member above kBigDocumentXmlSize (when askIfBig) the question
// whether to go on; a No is told what else to do and gives DocxFailure::Declined.
DocxMember ReadDocumentXml(Prompter& prompter, const QString& docxPath, bool askIfBig);

// Reads the text runs of a document.xml one after the other, each with its escapes decoded and
// its UTF-8 letters and punctuation repaired; a run followed by a paragraph end, a break, a tab
// or a carriage return before the next run gets one space at its end.
class DocxRunReader {
public:
    explicit DocxRunReader(QByteArrayView xml);
    // The next run into run; false when the document has no more.
    bool next(QString& run);
    // The byte of the XML reached so far.
    qsizetype position() const { return m_pos; }

private:
    class Finder {
    public:
        Finder(QByteArrayView text, const char* pattern) : m_text(text), m_pattern(pattern) {}
        // Positions asked for only ever grow, so a document is searched once per pattern.
        qsizetype find(qsizetype from);

    private:
        QByteArrayView m_text;
        QByteArrayView m_pattern;
        qsizetype m_pos = 0;
        bool m_known = false;
    };
    qsizetype nextOpener(qsizetype from);

    QByteArrayView m_xml;
    Finder m_openers;
    Finder m_closers;
    Finder m_separators[5];
    QString m_raw;
    qsizetype m_pos = 0;
};

// The text of a document as the scanner reads it: the runs joined, a line end after every run
// that ends with "." (trailing spaces aside), and the text split at its line ends (CR, LF, CR LF,
// also those inside a run). Lines may be empty; the last one has no line end.
struct DocxText {
    QStringList lines;
    // After each line: the bytes of the text up to its line end, line end included, as UTF-8
    // with CR LF. The last is the size of the whole text.
    QList<qint64> bytesThrough;

    qint64 size() const { return bytesThrough.isEmpty() ? 0 : bytesThrough.last(); }
};

// Builds a DocxText run by run.
class DocxLineBuilder {
public:
    void add(QStringView run);
    // The text so far, with the line still open; the builder starts afresh.
    DocxText take();

private:
    void appendPiece(QStringView piece);
    void endLine(qint64 lineEndBytes);

    DocxText m_text;
    QString m_line;
    qint64 m_bytes = 0;     // of the text so far, the open line included
    bool m_afterCr = false; // the last character taken was a CR: an LF right after belongs to it
};

// The runs of a document.xml into lines, a run at a time. Stops between two runs when stop is
// set; a later call goes on where it stopped.
class DocxTextExtractor {
public:
    explicit DocxTextExtractor(QByteArrayView xml) : m_reader(xml) {}
    // True when the document is done, false when stop ended the call first. afterRun, when
    // given, is called after each run with the byte of the XML reached.
    bool extract(const std::atomic_bool& stop,
                 const std::function<void(qsizetype position)>& afterRun = {});
    DocxText take() { return m_builder.take(); }

private:
    DocxRunReader m_reader;
    DocxLineBuilder m_builder;
    QString m_run;
};

// The conversions of one text run: every XML escape (named and numeric) in one pass.
QString DecodeXmlEscapes(QStringView s);
