#pragma once

#include "input/document_kind.h"
#include "input/docx_extraction.h"
#include "support/prompter.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The text of a document (OpenDocument text, EPUB book, PDF) as the lines the scanner reads,
// handed over one at a time, each decoded and its UTF-8 letters and punctuation repaired as
// the lines of a UTF-8 file are. Nothing is written to disk.
class DocumentLines {
public:
    virtual ~DocumentLines() = default;
    // The next line into line; false when the text is done. A document found damaged on the
    // way throws a RunError.
    virtual bool next(QString& line) = 0;
    // How far the reading has come, and where it ends, in the document's own measure (bytes of
    // its text, pages): the progress bar's.
    virtual qint64 position() const = 0;
    virtual qint64 size() const = 0;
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

// The text of a docx document, measured in the bytes of its text as UTF-8.
class DocxTextLines : public DocumentLines {
public:
    explicit DocxTextLines(DocxText text) : m_text(std::move(text)) {}
    bool next(QString& line) override;
    qint64 position() const override { return m_position; }
    qint64 size() const override { return m_text.size(); }

private:
    DocxText m_text;
    qsizetype m_next = 0;
    qint64 m_position = 0;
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
