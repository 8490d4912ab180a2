/*
 * Reads a PDF's text through the kvtpdf module, which is loaded at run time, and gives it as
 * lines, one per '\n' of each page's text, pages in order. openPdf looks for the first page
 * holding non-blank text and passes that text with its page to PdfLines, so the page is not
 * fetched twice. Later pages are fetched only as their lines are needed. PdfLines::next holds one
 * line back so that a word hyphenated at a line end can be joined with the following line through
 * joinBrokenWord before the line is repaired.
 */
#include "input/pdf_extraction.h"

#include "input/document_lines.h"
#include "input/pdf_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

OpenPdfFunction loadPdfModule()
{
    // The static runs once, and its result, even null, is kept for every later call. The static
    // QLibrary keeps the module loaded while the resolved pointer is used. Folders are tried in
    // order and the first that loads wins. If resolve then fails, null is returned without trying
    // the other folders. Without a QCoreApplication, only the install folder is tried.
    static const OpenPdfFunction open = [] {
        // The module built beside the programs, else the one installed with them.
        QStringList folders;
        if (QCoreApplication::instance()) {
            const QString exeDir = QCoreApplication::applicationDirPath();
            folders << exeDir << QDir::cleanPath(exeDir + QStringLiteral("/" KVT_LIB_DIR_FROM_BIN));
        }
        folders << QStringLiteral(KVT_INSTALL_LIB_DIR);
        static QLibrary library;
        for (const QString& folder : folders) {
            library.setFileName(QDir(folder).filePath(QStringLiteral("kvtpdf")));
            if (library.load())
                return reinterpret_cast<OpenPdfFunction>(library.resolve(kOpenPdfName));
        }
        return OpenPdfFunction(nullptr);
    }();
    return open;
}

bool isHyphen(QChar c)
{
    // Hyphen-minus, soft hyphen (U+00AD) and hyphen (U+2010).
    return c == u'-' || c == QChar(0x00AD) || c == QChar(0x2010);
}

class PdfLines : public DocumentLines {
public:
    // m_page starts one past firstPage, because that page's text is given already.
    PdfLines(std::unique_ptr<PdfPages> pages, int firstPage, const QString& firstText)
        : m_pages(std::move(pages)), m_page(firstPage + 1), m_count(m_pages->pageCount()),
          m_lines(firstText.split(u'\n'))
    {
    }
    bool next(QString& line) override
    {
        if (!m_holding) {
            if (!take(m_held))
                return false;
            m_holding = true;
        }
        QString upcoming;
        bool more = take(upcoming);
        // The joins repeat while the joined line again ends in a hyphenated word. For example,
        // held "inter-" and "national trade" give "international trade". A joined line is never
        // emitted on its own.
        while (more && joinBrokenWord(m_held, upcoming))
            more = take(upcoming);
        line = std::move(m_held);
        repairDocumentLine(line);
        // When no line follows, nothing is held, so the next call returns false.
        m_holding = more;
        if (more)
            m_held = std::move(upcoming);
        return true;
    }
    // Progress is counted in pages: the index of the next page to fetch against the page count.
    qint64 position() const override { return m_page; }
    qint64 size() const override { return m_count; }

private:
    // The next line as the page gives it, pages one after the other.
    bool take(QString& line)
    {
        // A page is fetched only when the lines before it are used up. A page whose text is empty
        // still gives one empty line.
        while (m_line >= m_lines.size()) {
            if (m_page >= m_count)
                return false;
            m_lines = m_pages->pageText(m_page++).split(u'\n');
            m_line = 0;
        }
        line = std::move(m_lines[m_line++]);
        return true;
    }

    std::unique_ptr<PdfPages> m_pages;
    int m_page;
    int m_count;
    QStringList m_lines;
    qsizetype m_line = 0;
    QString m_held;
    bool m_holding = false;
};

} // namespace

bool joinBrokenWord(QString& line, QStringView next)
{
    // Trailing white space is ignored, and truncate drops it together with the hyphen.
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace())
        --end;
    // A letter must come before the hyphen, so "-" alone or "9-" stays as it is.
    if (end < 2 || !isHyphen(line[end - 1]) || !line[end - 2].isLetter())
        return false;
    const QStringView rest = next.trimmed();
    // The next line must begin with a lower-case letter once trimmed. So "well-" with "Known" is
    // not joined, while "co-" with "  operate" gives "cooperate".
    if (rest.isEmpty() || !rest.front().isLower())
        return false;
    line.truncate(end - 1);
    line += rest;
    return true;
}

OpenedDocument openPdf(const QString& path)
{
    const OpenPdfFunction open = loadPdfModule();
    if (!open)
        return {nullptr, documentUnreadable(path, QStringLiteral("The PDF reader of this program "
                                                                 "(kvtpdf) cannot be loaded."))};
    PdfOpening opening = PdfOpening::Damaged;
    std::unique_ptr<PdfPages> pages(open(path, &opening));
    // Encryption is checked before a null result, so it gets its own message rather than the
    // damaged one.
    if (opening == PdfOpening::Encrypted)
        return {nullptr, Message{path + kCrLf +
                                     QStringLiteral("This PDF is encrypted: it cannot be read "
                                                    "without its password."),
                                 Buttons::Ok, Icon::Exclamation, QStringLiteral("Encrypted PDF"),
                                 std::nullopt}};
    if (!pages)
        return {nullptr,
                documentUnreadable(path, QStringLiteral("It is damaged or is not a PDF."))};
    // The text begins on the first page that has any; a PDF without any is no success.
    for (int page = 0; page < pages->pageCount(); ++page) {
        const QString text = pages->pageText(page);
        if (!text.trimmed().isEmpty())
            return {std::make_unique<PdfLines>(std::move(pages), page, text), std::nullopt};
    }
    return {nullptr,
            Message{path + kCrLf +
                        QStringLiteral("This PDF holds no text that can be read: it "
                                       "may be scanned images."),
                    Buttons::Ok, Icon::Exclamation, QStringLiteral("No text"), std::nullopt}};
}
