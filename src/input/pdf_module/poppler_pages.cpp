// The PDF module: Poppler's Qt binding behind the PdfPages interface.
#include "input/pdf_pages.h"

#include <poppler-qt6.h>

#include <QRectF>

#include <memory>

namespace {

// The Poppler document lives exactly as long as this object, which holds it through m_document.
class PopplerPages : public PdfPages {
public:
    explicit PopplerPages(std::unique_ptr<Poppler::Document> document)
        : m_document(std::move(document))
    {
    }
    int pageCount() const override { return m_document->numPages(); }
    QString pageText(int page) const override
    {
        const std::unique_ptr<Poppler::Page> p = m_document->page(page);
        // A page Poppler cannot give yields an empty string rather than a failure; a null QRectF
        // asks Poppler for the text of the whole page.
        return p ? p->text(QRectF()) : QString();
    }

private:
    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace

extern "C" Q_DECL_EXPORT PdfPages* kvtOpenPdf(const QString& path, PdfOpening* opening)
{
    // Poppler's complaints about a damaged file would reach standard error.
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        *opening = PdfOpening::Damaged;
        return nullptr;
    }
    // A password-protected document still loads, so it can only be told apart here, after loading
    // succeeds.
    if (document->isLocked()) {
        *opening = PdfOpening::Encrypted;
        return nullptr;
    }
    *opening = PdfOpening::Opened;
    return new PopplerPages(std::move(document));
}
