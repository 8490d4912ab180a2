#pragma once

#include <QString>

// What an input file holds, decided by its content first: a renamed document is read as what
// it is; a file named as a document that holds none is Misnamed and refused.
enum class DocumentKind { Text, Docx, Odt, Epub, Pdf, Misnamed };

DocumentKind documentKindOf(const QString& path);

// Why a Misnamed file is refused: "The file … has a 'pdf' extension but does not appear to be
// a PDF file."
QString misnamedDocumentPrompt(const QString& path);

// The extension whose markup rules the scanner applies to the text of a file of this kind:
// a book's chapters are HTML, other documents plain text.
QString scanExtensionOf(DocumentKind kind, const QString& fileExtension);
