#pragma once

#include <QString>

// The pages of a PDF as text, from the PDF module (libkvtpdf, beside the programs or in the
// library folder of an installed copy). The module links Poppler, which brings Qt Gui and a
// few dozen libraries along: it is loaded the first time a PDF is opened, so that the programs
// start as fast as before and most runs never load it.
class PdfPages {
public:
    virtual ~PdfPages() = default;
    virtual int pageCount() const = 0;
    // The text of a page in reading order, its lines ended by LF.
    virtual QString pageText(int page) const = 0;
};

enum class PdfOpening { Opened, Damaged, Encrypted };

// The module's one entry point: the pages of the PDF at path, or nullptr with the reason.
using OpenPdfFunction = PdfPages* (*)(const QString& path, PdfOpening* opening);
constexpr const char* kOpenPdfName = "kvtOpenPdf";
