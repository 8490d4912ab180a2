#pragma once

#include "input/line_pieces.h"
#include "input/zip_archive.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class Prompter;

// The text of a docx document: its member word/document.xml is inflated a block at a time, the
// text runs are pulled out of the XML as it comes and joined into the lines the scanner reads,
// all without a file on disk and without holding the member whole.

// document.xml above this size is not processed; above the smaller one the user is asked.
constexpr qint64 kMaxDocumentXmlSize = 20971520;
constexpr qint64 kBigDocumentXmlSize = 10485760;

// A docx document by its content, whatever its name (see documentKindOf).
bool IsDocxFile(const QString& path);
// -1 missing file, -2 fewer than 16 bytes readable, 1 zip local-header signature, else 0.
int CheckZipSignature(const QString& path);

enum class DocxFailure { None, TooBig, BadMember, Declined };

// Where XML comes from, a block at a time: the bytes put in data (at most size), 0 at the end,
// -1 when no more can be read.
using XmlSource = std::function<qint64(char* data, qint64 size)>;

// The member word/document.xml of a docx, open to be inflated a block at a time. The size in
// the zip directory is checked when it is opened, and inflating stops at the limit whatever the
// directory says: failure() then says TooBig, as it says BadMember for a member found damaged on
// the way or empty at its end.
class DocxDocument {
public:
    explicit DocxDocument(const QString& docxPath, qint64 sizeLimit = kMaxDocumentXmlSize);

    DocxFailure failure() const;
    // The size the directory gives (checked against the limit, but only a hint).
    qint64 declaredSize() const { return m_member.declaredSize(); }
    // The bytes inflated so far.
    qint64 bytesRead() const { return m_member.bytesRead(); }
    // An XmlSource: up to size bytes of the member into data.
    qint64 read(char* data, qint64 size);
    // The rest of the member inflated and dropped, so that every failure is known.
    void readToEnd();
    // The user declined to count the document.
    void decline() { m_declined = true; }

private:
    ZipArchive m_archive;
    ZipArchive::Stream m_member;
    bool m_ended = false;
    bool m_declined = false;
};

// Opens the member word/document.xml, and for one above kBigDocumentXmlSize (when askIfBig)
// asks whether to go on; a No is told what else to do and gives DocxFailure::Declined.
std::unique_ptr<DocxDocument> OpenDocumentXml(Prompter& prompter, const QString& docxPath,
                                              bool askIfBig);

// Reads the text runs of a document.xml one after the other, as the XML comes from its source,
// each with its escapes decoded and its UTF-8 letters and punctuation repaired; a run followed
// by a paragraph end, a break, a tab or a carriage return before the next run gets one space at
// its end. The XML is looked at once, from start to end; what is held of it is the run being
// read and a block.
class DocxRunReader {
public:
    explicit DocxRunReader(XmlSource source);
    // A document.xml held in memory, which must outlive the reader.
    explicit DocxRunReader(QByteArrayView xml);
    // The next run into run; false when the document has no more.
    bool next(QString& run);
    // The bytes of the XML looked at so far; all of them once next() has returned false.
    qint64 position() const { return m_pos; }

private:
    enum class Tag { Other, Opener, Closer, Separator };
    // Makes the bytes before end available; false when the XML ends first.
    bool fill(qint64 end) { return end <= m_end || fillSlowly(end); }
    bool fillSlowly(qint64 end);
    const char* at(qint64 pos) const { return m_buffer.data() + (pos - m_base); }
    qint64 findByte(char c, qint64 from);
    bool matches(qint64 pos, QByteArrayView pattern);
    // The tag at p (a "<"), of which left bytes are held.
    static Tag tagOf(const char* p, qint64 left);
    static constexpr qint64 kLongestTag = 8;
    // The next opener of a text run from from; the separators and closers met before it.
    qint64 findOpener(qint64 from, bool& separatorBefore, bool& closerBefore);
    qint64 findCloser(qint64 from);
    // The end of the document: no more runs.
    bool finish();

    XmlSource m_source;
    std::vector<char> m_buffer;
    qint64 m_base = 0; // the position of m_buffer[0] in the XML
    qint64 m_end = 0;  // the position after the last byte in m_buffer
    qint64 m_keep = 0; // the bytes before this one are no longer needed
    bool m_sourceEnded = false;
    qint64 m_pos = 0;        // where the next run is looked for
    qint64 m_opener = -1;    // the opener of the next run, when already found
    bool m_finished = false; // the last run has been read
    QString m_raw;
};

// Joins the runs of a document into the lines the scanner reads: a line end after every run
// that ends with "." (trailing spaces aside), and the text split at its line ends (CR, LF,
// CR LF, also those inside a run). Lines may be empty; the last one has no line end. A line
// longer than pieceLimit characters is handed out in pieces cut where LinePieceReader cuts a
// line of a file (after a character of cutChars, before two ASCII letters or digits), so that
// no more of it is held; scanned one after the other they give what the whole line gives.
class DocxLineBuilder {
public:
    explicit DocxLineBuilder(qsizetype pieceLimit = std::numeric_limits<qsizetype>::max(),
                             const CutChars& cutChars = {});
    void add(QStringView run);
    // The text ends: its last line, unless it is empty, is ready.
    void finish();
    // The next line or piece ready into line, and whether it is a piece that the line goes on
    // after; false when none is ready.
    bool take(QString& line, bool& goesOn);
    // The bytes of the text so far, as UTF-8 with CR LF after each line but the last.
    qint64 textBytes() const { return m_bytes; }

private:
    void appendPiece(QStringView piece);
    void endLine(qint64 lineEndBytes);
    void cutLongLine();
    bool cutAt(qsizetype at) const;

    struct ReadyLine {
        QString text;
        bool goesOn = false;
    };
    QList<ReadyLine> m_ready;
    qsizetype m_taken = 0; // of m_ready
    QString m_line;
    qsizetype m_cutSearchedTo = 0; // no cut lies in m_line before this, past the limit
    const qsizetype m_pieceLimit;
    const CutChars m_cutChars;
    qint64 m_bytes = 0;     // of the text so far, the open line included
    bool m_afterCr = false; // the last character taken was a CR: an LF right after belongs to it
};

// The text of a document.xml held whole, as its lines (none in pieces) and its size in bytes
// as DocxLineBuilder measures it.
struct DocxText {
    QStringList lines;
    qint64 bytes = 0;
};
DocxText DocxTextOf(QByteArrayView xml);

// The conversions of one text run: every XML escape (named and numeric) in one pass.
QString DecodeXmlEscapes(QStringView s);
