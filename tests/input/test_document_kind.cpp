/*
 * Checks three things: how documentKindOf picks a kind from a file's contents before its
 * extension, the message for a file whose extension names a kind its contents are not, and which
 * extension each kind is scanned under. A fixture gives each test a temporary directory, into
 * which fixtures are copied under other names or bytes are written, so that name and content
 * disagree.
 */
#include "input/document_kind.h"

#include "file_helpers.h"
#include "zip_builder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh QTemporaryDir, removed with the fixture. copy and write return the new
// file's path and record a non-fatal failure if the file cannot be made.
class DocumentKindTest : public ::testing::Test {
protected:
    QString copy(const char* fixture, const char* name)
    {
        const QString to = dir.path() + u'/' + QString::fromUtf8(name);
        EXPECT_TRUE(QFile::copy(DocumentFixturePath(fixture), to));
        return to;
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString to = dir.path() + u'/' + QString::fromUtf8(name);
        EXPECT_TRUE(WriteBytes(to, bytes));
        return to;
    }
    QTemporaryDir dir;
};

// Contents decide: a docx, odt, epub or pdf is recognised whatever its name, and a PDF header is
// still found after four bytes of line ends. A zip named .docx with only a word/ member is still
// Docx. Any other zip, a web page and a missing file are Text, even a missing one named .pdf. When
// an existing file's name claims a document kind its contents are not, the result is Misnamed;
// this holds for an empty .pdf and for an upper-case extension too.
TEST_F(DocumentKindTest, ContentDecidesBeforeTheName)
{
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/other.zip"), {{"readme.txt", "hello"}}));
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/nodoc.docx"), {{"word/x.xml", "<x/>"}}));
    ASSERT_TRUE(WriteZip(dir.path() + QStringLiteral("/zip.pdf"), {{"readme.txt", "hello"}}));
    struct Case {
        const char* name;
        QString path;
        DocumentKind kind;
    };
    const Case cases[] = {
        {"text", DocumentFixturePath("same_text.txt"), DocumentKind::Text},
        {"web page", FixturePath("id_pr01.html"), DocumentKind::Text},
        {"docx", DocumentFixturePath("same_text.docx"), DocumentKind::Docx},
        {"odt", DocumentFixturePath("same_text.odt"), DocumentKind::Odt},
        {"epub", DocumentFixturePath("same_text.epub"), DocumentKind::Epub},
        {"pdf", DocumentFixturePath("same_text.pdf"), DocumentKind::Pdf},
        {"odt named txt", copy("same_text.odt", "notes.txt"), DocumentKind::Odt},
        {"epub named zip", copy("same_text.epub", "book.zip"), DocumentKind::Epub},
        {"pdf named docx", copy("same_text.pdf", "paper.docx"), DocumentKind::Pdf},
        {"docx named odt", copy("same_text.docx", "letter.odt"), DocumentKind::Docx},
        {"pdf header after a few bytes", write("late.bin", "\r\n\r\n%PDF-1.4\n"),
         DocumentKind::Pdf},
        {"docx without its document", dir.path() + QStringLiteral("/nodoc.docx"),
         DocumentKind::Docx},
        {"some other zip", dir.path() + QStringLiteral("/other.zip"), DocumentKind::Text},
        {"some other zip named pdf", dir.path() + QStringLiteral("/zip.pdf"),
         DocumentKind::Misnamed},
        {"text named pdf", write("fake.PDF", "just words"), DocumentKind::Misnamed},
        {"text named odt", write("fake.odt", "just words"), DocumentKind::Misnamed},
        {"text named epub", write("fake.epub", "just words"), DocumentKind::Misnamed},
        {"text named docx", write("fake.docx", "just words"), DocumentKind::Misnamed},
        {"empty pdf", write("empty.pdf", ""), DocumentKind::Misnamed},
        {"missing file", dir.path() + QStringLiteral("/missing.pdf"), DocumentKind::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(documentKindOf(c.path), c.kind);
    }
}

// Each prompt is "The file", the path, CR LF, then a sentence for the kind the extension names,
// with "a" or "an" to suit it.
TEST_F(DocumentKindTest, MisnamedFilesAreToldWhatTheyAreNot)
{
    const QString crLf = QStringLiteral("\r\n");
    struct Case {
        const char* name;
        const char* says;
    };
    const Case cases[] = {
        {"a.docx", "has a 'docx' extension but does not appear to be an MS Word 'docx' file."},
        {"a.odt", "has an 'odt' extension but does not appear to be an OpenDocument text."},
        {"a.epub", "has an 'epub' extension but does not appear to be an EPUB book."},
        {"a.pdf", "has a 'pdf' extension but does not appear to be a PDF file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/d/") + QString::fromUtf8(c.name);
        EXPECT_EQ(misnamedDocumentPrompt(path),
                  QStringLiteral("The file ") + path + crLf + QString::fromUtf8(c.says));
    }
}

// An epub is scanned as html, and a pdf, odt or docx under its own kind's extension, whatever
// extension is passed. For Text the given extension is kept.
TEST_F(DocumentKindTest, BooksAreScannedAsWebPagesOtherDocumentsAsPlainText)
{
    EXPECT_EQ(scanExtensionOf(DocumentKind::Epub, QStringLiteral("zip")), QStringLiteral("html"));
    EXPECT_EQ(scanExtensionOf(DocumentKind::Pdf, QStringLiteral("htm")), QStringLiteral("pdf"));
    EXPECT_EQ(scanExtensionOf(DocumentKind::Odt, QStringLiteral("xml")), QStringLiteral("odt"));
    EXPECT_EQ(scanExtensionOf(DocumentKind::Docx, QStringLiteral("html")), QStringLiteral("docx"));
    EXPECT_EQ(scanExtensionOf(DocumentKind::Text, QStringLiteral("php")), QStringLiteral("php"));
}

} // namespace
