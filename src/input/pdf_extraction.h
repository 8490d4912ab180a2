#pragma once

#include <QString>
#include <QStringView>

struct OpenedDocument;

// The text of a PDF, page by page through the PDF module (input/pdf_pages.h): each page's
// lines in reading order, a word broken by a hyphen at the end of a line joined again. A PDF
// that cannot be opened, is locked by a password or holds no text on any page is refused
// before anything is counted.

// When line ends with a word broken by a hyphen (a letter, then "-", a soft hyphen or U+2010)
// and next goes on with a lower-case letter, joins the two halves into line and returns true.
bool joinBrokenWord(QString& line, QStringView next);

OpenedDocument openPdf(const QString& path);
