#include "input/pdf_extraction.h"

#include "document_text.h"
#include "file_helpers.h"
#include "input/document_lines.h"
#include "qstring_printer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The PDF module is found beside the program, as the built programs find it.
int argc = 1;
char arg0[] = "test_input_pdf_extraction";
char* argv[] = {arg0, nullptr};
QCoreApplication app(argc, argv);

const QString kCrLf = QStringLiteral("\r\n");

TEST(PdfText, WordsBrokenAtTheEndOfALineAreJoined)
{
    struct Case {
        const char* line;
        const char* next;
        const char* joined; // nullptr: not joined
    };
    const Case cases[] = {
        {"the keeper pre-", "pares it", "the keeper prepares it"},
        {"the keeper pre-  ", "  pares it", "the keeper prepares it"},
        {"soft pre\xC2\xAD", "pares", "soft prepares"},
        {"unicode pre\xE2\x80\x90", "pares", "unicode prepares"},
        {"the well-", "Known word", nullptr},
        {"a dash -", "then more", nullptr},
        {"year 1984-", "five", nullptr},
        {"ends here", "next line", nullptr},
        {"trailing-", "", nullptr},
        {"-", "alone", nullptr},
        {"caf\xC3\xA9-", "\xC3\xA9t\xC3\xA9", "caf\xC3\xA9\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString line = QString::fromUtf8(c.line);
        const bool joined = joinBrokenWord(line, QString::fromUtf8(c.next));
        EXPECT_EQ(joined, c.joined != nullptr);
        EXPECT_EQ(line, c.joined ? QString::fromUtf8(c.joined) : QString::fromUtf8(c.line));
    }
}

TEST(PdfText, PagesInOrderWithBrokenWordsJoinedAcrossLinesAndPages)
{
    OpenedDocument opened = openPdf(DocumentFixturePath("hyphenated.pdf"));
    ASSERT_FALSE(opened.refusal) << opened.refusal->prompt.toStdString();
    EXPECT_EQ(opened.lines->size(), 3);
    const QString text = AllLines(*opened.lines).join(u'\n');
    for (const char* words : {"prepares", "baskets", "cellar", "strawberries", "well-"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    EXPECT_LT(text.indexOf(QStringLiteral("second page")),
              text.indexOf(QStringLiteral("third page")));
    EXPECT_EQ(opened.lines->position(), 3);
}

TEST(PdfText, RefusalsSayWhy)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath(QStringLiteral("truncated.pdf"));
    ASSERT_TRUE(WriteBytes(truncated, ReadBytes(DocumentFixturePath("same_text.pdf")).left(5000)));
    const QString malformed = dir.filePath(QStringLiteral("malformed.pdf"));
    ASSERT_TRUE(WriteBytes(malformed, "%PDF-1.7\nthis is no PDF at all\n"));
    // Garbage behind a PDF header: Poppler looks through all of it for objects and finds none.
    const QString garbage = dir.filePath(QStringLiteral("garbage.pdf"));
    QByteArray noise(32 << 20, '\0');
    quint32 x = 12345;
    for (char& c : noise) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    ASSERT_TRUE(WriteBytes(garbage, "%PDF-1.5\n" + noise));
    noise = QByteArray();

    const auto damaged = [&](const QString& path) {
        return QStringLiteral("Cannot extract the text from the document") + kCrLf + path + kCrLf +
               kCrLf + QStringLiteral("It is damaged or is not a PDF.");
    };
    struct Case {
        const char* name;
        QString path;
        QString prompt;
        QString title;
    };
    const QString encrypted = DocumentFixturePath("encrypted.pdf");
    const QString scanned = DocumentFixturePath("scanned_image.pdf");
    const Case cases[] = {
        {"encrypted", encrypted,
         encrypted + kCrLf +
             QStringLiteral("This PDF is encrypted: it cannot be read without its password."),
         QStringLiteral("Encrypted PDF")},
        {"scanned", scanned,
         scanned + kCrLf +
             QStringLiteral("This PDF holds no text that can be read: it may be scanned images."),
         QStringLiteral("No text")},
        {"truncated", truncated, damaged(truncated), QStringLiteral("Bad file")},
        {"malformed", malformed, damaged(malformed), QStringLiteral("Bad file")},
        {"garbage", garbage, damaged(garbage), QStringLiteral("Bad file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedDocument opened = openPdf(c.path);
        EXPECT_FALSE(opened.lines);
        ASSERT_TRUE(opened.refusal);
        EXPECT_EQ(opened.refusal->prompt, c.prompt);
        EXPECT_EQ(opened.refusal->title, c.title);
    }
}

} // namespace
