#pragma once

#include "input/document_kind.h"
#include "input/docx_extraction.h"
#include "support/prompter.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

// The text of a document (docx, OpenDocument text, EPUB book, PDF) as the lines the scanner reads,
// handed over one at a time, each decoded and its UTF-8 letters and punctuation repaired as
// the lines of a UTF-8 file are. Nothing is written to disk.
class DocumentLines {
public:
    virtual ~DocumentLines() = default;
    // The next line into line; false when the text is done. A document found damaged on the
    // way throws a RunError.
    virtual bool next(QString& line) = 0;
    // The line last handed over is a piece of a longer one, which goes on in the next.
    virtual bool lineGoesOn() const { return false; }
    // How far the reading has come, and where it ends, in the document's own measure (bytes of
    // its text, pages): the progress bar's.
    virtual qint64 position() const = 0;
    virtual qint64 size() const = 0;
    // Why the document, found unreadable on the way, is refused after all; asked once the
    // lines have ended.
    virtual std::optional<Message> refusal() const { return std::nullopt; }
};

// Lines known in advance.
class ListedLines : public DocumentLines {
public:
    explicit ListedLines(QStringList lines);
    bool next(QString& line) override;
    qint64 position() const override { return m_next; }
    qint64 size() const override { return m_lines.size(); }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// The text of a docx document, its lines made as its XML is inflated, measured in the bytes of
// its document.xml. A line longer than pieceLimit characters comes in pieces (see
// DocxLineBuilder). A member found too big or damaged on the way ends the lines; failure() then
// says why.
class DocxLines : public DocumentLines {
public:
    DocxLines(std::unique_ptr<DocxDocument> document, qsizetype pieceLimit,
              const CutChars& cutChars);
    bool next(QString& line) override;
    bool lineGoesOn() const override { return m_goesOn; }
    qint64 position() const override;
    qint64 size() const override { return std::max<qint64>(m_document->declaredSize(), 0); }
    DocxFailure failure() const { return m_document->failure(); }
    // The bytes of the text read so far, as UTF-8 with CR LF after each line but the last.
    qint64 textBytes() const { return m_builder.textBytes(); }

private:
    std::unique_ptr<DocxDocument> m_document;
    DocxRunReader m_reader;
    DocxLineBuilder m_builder;
    QString m_run;
    bool m_goesOn = false;
    bool m_runsEnded = false;
};

// A document opened for counting, or the message that says why it cannot be.
struct OpenedDocument {
    std::unique_ptr<DocumentLines> lines;
    std::optional<Message> refusal;
};

// Opens an OpenDocument text, an EPUB book or a PDF (not a docx, which has its own path); a
// Misnamed file gets its refusal.
OpenedDocument openDocument(DocumentKind kind, const QString& path);

// Messages of documents that cannot be counted.
Message documentTooLarge(const QString& path);
Message documentUnreadable(const QString& path, const QString& reason);

// Repairs a decoded line of a document as the lines of a UTF-8 file are repaired.
void repairDocumentLine(QString& line);
