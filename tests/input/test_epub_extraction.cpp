/*
 * Tests EPUB reading in four layers. epubPackagePath finds the package document in container XML.
 * epubChapters turns a package's manifest and spine into archive paths of chapters, or fills an
 * error. ChapterLines splits a chapter's bytes into lines, whether it is given a whole buffer or a
 * reading callback. openEpub chains these on a file, returning either lines or a refusal with a
 * prompt and title. The file tests build archives in a temporary folder and compare refusal texts
 * exactly.
 */
#include "input/epub_extraction.h"

#include "document_text.h"
#include "file_helpers.h"
#include "input/document_lines.h"
#include "qstring_printer.h"
#include "support/run_error.h"
#include "zip_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Refusal prompts join their parts with CR LF, so the expected strings are built with it.
const QString kCrLf = QStringLiteral("\r\n");

TEST(EpubPackage, TheContainerNamesThePackageDocument)
{
    // The full-path attribute comes back unchanged, as a path from the archive root.
    EXPECT_EQ(epubPackagePath("<container><rootfiles><rootfile full-path=\"a/b.opf\" "
                              "media-type=\"application/oebps-package+xml\"/></rootfiles>"
                              "</container>"),
              QStringLiteral("a/b.opf"));
    // A rendition of another kind is passed over for the package document.
    EXPECT_EQ(epubPackagePath("<container><rootfiles><rootfile full-path=\"x.pdf\" "
                              "media-type=\"application/pdf\"/><rootfile full-path=\"p.opf\"/>"
                              "</rootfiles></container>"),
              QStringLiteral("p.opf"));
    // Both an empty container and text that is not XML give an empty path.
    EXPECT_EQ(epubPackagePath("<container/>"), QString());
    EXPECT_EQ(epubPackagePath("garbage"), QString());
}

TEST(EpubPackage, ChaptersInSpineOrder)
{
    // The manifest mixes CSS, an SVG image, a nav item, a percent-escaped href and an href with a
    // fragment. The spine orders one, pic, then two, with two marked linear="no".
    const QByteArray opf =
        "<package><manifest>"
        "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
        "<item id=\"two\" href=\"text/two%20words.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"one\" href=\"../one.xhtml#start\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" "
        "properties=\"nav\"/>"
        "<item id=\"pic\" href=\"cover.svg\" media-type=\"image/svg+xml\"/>"
        "</manifest><spine><itemref idref=\"one\"/><itemref idref=\"pic\"/>"
        "<itemref idref=\"two\" linear=\"no\"/></spine></package>";
    QString error;
    // Paths resolve against the package's folder "OEBPS/". "../one.xhtml#start" climbs to
    // "one.xhtml" and drops the fragment, and "two%20words" is unescaped. The SVG is left out
    // though the spine lists it, and the nonlinear chapter stays in, in spine order.
    EXPECT_EQ(epubChapters(opf, QStringLiteral("OEBPS/content.opf"), error),
              (QStringList{"one.xhtml", "OEBPS/text/two words.xhtml"}));
    EXPECT_EQ(error, QString());
    // EPUB 2 packages often carry a namespace prefix on every element.
    const QByteArray prefixed =
        "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><opf:manifest>"
        "<opf:item id=\"c\" href=\"ch.html\" media-type=\"application/xhtml+xml\"/>"
        "</opf:manifest><opf:spine toc=\"ncx\"><opf:itemref idref=\"c\"/></opf:spine>"
        "</opf:package>";
    // With the package at the archive root, "ch.html" keeps no folder prefix.
    EXPECT_EQ(epubChapters(prefixed, QStringLiteral("content.opf"), error), QStringList{"ch.html"});
    EXPECT_EQ(error, QString());

    struct Case {
        const char* name;
        QByteArray opf;
        const char* error;
    };
    // Every case must yield no chapters and exactly this error. "../../etc/passwd" from "OEBPS/"
    // climbs above the root. The malformed case carries the XML reader's message and line.
    const Case cases[] = {
        {"unknown id", "<package><manifest/><spine><itemref idref=\"x\"/></spine></package>",
         "Its spine names a chapter that its manifest does not list: x."},
        {"outside the book",
         "<package><manifest><item id=\"a\" href=\"../../etc/passwd\" "
         "media-type=\"application/xhtml+xml\"/></manifest><spine><itemref idref=\"a\"/></spine>"
         "</package>",
         "A chapter lies outside the book: ../../etc/passwd."},
        {"no chapter", "<package><manifest/><spine/></package>", "Its spine lists no chapter."},
        {"malformed", "<package><manifest>",
         "Its package document OEBPS/content.opf cannot be read: Premature end of document. "
         "(line 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so each case checks only what its own call wrote.
        error.clear();
        EXPECT_TRUE(epubChapters(c.opf, QStringLiteral("OEBPS/content.opf"), error).isEmpty());
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

// Reads the chapter once from a whole buffer, then again through a callback in small blocks. It
// expects the same lines both ways and returns them.
QStringList chapterLines(const QByteArray& xhtml)
{
    ChapterLines chapter(xhtml);
    QStringList all;
    QString line;
    while (chapter.next(line))
        all << line;
    // The chapter as it is inflated, in blocks that cut lines, line ends and letters anywhere.
    for (qsizetype blockSize : {1, 2, 7, 4096}) {
        SCOPED_TRACE(blockSize);
        qsizetype from = 0;
        // Each call copies at most blockSize, the offered room or the bytes left. It returns 0
        // once all bytes are given, e.g. 10 bytes at block size 7 give 7, 3, then 0.
        ChapterLines inBlocks([&](char* into, qint64 room) {
            // std::min over an initializer list needs one type, hence the casts.
            const qsizetype n = std::min({blockSize, qsizetype(room), xhtml.size() - from});
            std::memcpy(into, xhtml.constData() + from, size_t(n));
            from += n;
            return qint64(n);
        });
        QStringList lines;
        while (inBlocks.next(line))
            lines << line;
        EXPECT_EQ(lines, all);
    }
    return all;
}

TEST(EpubPackage, ChapterLinesBeginAfterTheHead)
{
    // Text before the body yields one empty line. "é" survives and the em dash becomes "  --  ".
    // CR LF ends a line, and the final line end leaves a trailing empty line.
    EXPECT_EQ(chapterLines(Chapter("<p>caf\xC3\xA9 \xE2\x80\x94 one</p>\r\n<p>two</p>")),
              (QStringList{"", "<body><p>café  --  one</p>", "<p>two</p></body></html>", ""}));
    // Without a head the whole chapter is text.
    EXPECT_EQ(chapterLines("<p>a</p>\r<p>b</p>"), (QStringList{"<p>a</p>", "<p>b</p>"}));
    // CR LF, a lone LF and a lone CR each end one line, so "\n\r" ends two. The last CR leaves a
    // final empty line, and empty input gives no line at all.
    EXPECT_EQ(chapterLines("a\r\n\r\nb\n\rc\r"), (QStringList{"a", "", "b", "", "c", ""}));
    EXPECT_EQ(chapterLines(""), QStringList());
    // A long line ends after a tag once it is long enough, never inside a word.
    const QByteArray words = QByteArray("word ").repeated(20000);
    const QStringList parts = chapterLines("<p>" + words + "end</p><p>" + words + "</p>");
    EXPECT_EQ(parts, (QStringList{QString::fromLatin1("<p>" + words + "end</p>"),
                                  QString::fromLatin1("<p>" + words + "</p>"), QString()}));
}

// Each test gets a fresh temporary folder, and path() names a file inside it.
class EpubFileTest : public ::testing::Test {
protected:
    QString path(const char* name) { return dir.path() + u'/' + QString::fromUtf8(name); }
    QTemporaryDir dir;
};

TEST_F(EpubFileTest, BooksAreReadChapterByChapter)
{
    // b.xhtml is listed before a.xhtml, and the text keeps that order rather than the names'
    // order.
    ASSERT_TRUE(WriteEpub(path("book.epub"), {{"OEBPS/b.xhtml", Chapter("<p>second</p>")},
                                              {"OEBPS/a.xhtml", Chapter("<p>first</p>")}}));
    OpenedDocument opened = openEpub(path("book.epub"));
    // The prompt is printed only when the assertion fails, that is, only when a refusal exists.
    ASSERT_FALSE(opened.refusal) << opened.refusal->prompt.toStdString();
    const QString text = AllLines(*opened.lines).join(u'\n');
    EXPECT_LT(text.indexOf(QStringLiteral("second")), text.indexOf(QStringLiteral("first")));
    EXPECT_FALSE(text.contains(QStringLiteral("Head words")));
    // Reading to the end leaves the position at the size.
    EXPECT_EQ(opened.lines->position(), opened.lines->size());

    opened = openEpub(DocumentFixturePath("features.epub"));
    ASSERT_FALSE(opened.refusal) << opened.refusal->prompt.toStdString();
    const QString features = AllLines(*opened.lines).join(u'\n');
    EXPECT_TRUE(features.contains(QStringLiteral("Footnote about quinces.")));
    EXPECT_TRUE(features.contains(QStringLiteral("The cellar keeps apples until March.")));
}

TEST_F(EpubFileTest, RefusalsSayWhy)
{
    const QByteArray small = Chapter("<p>words</p>");
    ASSERT_TRUE(WriteEpub(path("missing.epub"), {{"OEBPS/a.xhtml", small}}));
    {
        // The spine names a chapter that the archive does not hold.
        ASSERT_TRUE(WriteZip(
            path("missing.epub"),
            {{"mimetype", "application/epub+zip"},
             {"META-INF/container.xml",
              "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/>"
              "</rootfiles></container>"},
             {"OEBPS/content.opf", "<package><manifest><item id=\"a\" href=\"gone.xhtml\" "
                                   "media-type=\"application/xhtml+xml\"/></manifest><spine>"
                                   "<itemref idref=\"a\"/></spine></package>"}}));
    }
    // The oversized chapter is one byte past kMaxChapterSize but made of spaces. The next
    // assertion shows it compresses below 100000 bytes, so the refusal comes from its inflated
    // size.
    ASSERT_TRUE(
        WriteEpub(path("huge.epub"), {{"OEBPS/a.xhtml", small},
                                      {"OEBPS/b.xhtml", QByteArray(kMaxChapterSize + 1, ' ')}}));
    ASSERT_LT(QFileInfo(path("huge.epub")).size(), 100000);
    // nocontainer lacks META-INF/container.xml, noroot's container names no rootfile, and
    // nopackage names x.opf, which the archive lacks.
    ASSERT_TRUE(WriteZip(path("nocontainer.epub"), {{"mimetype", "application/epub+zip"}}));
    ASSERT_TRUE(WriteZip(path("noroot.epub"), {{"mimetype", "application/epub+zip"},
                                               {"META-INF/container.xml", "<container/>"}}));
    ASSERT_TRUE(WriteZip(path("nopackage.epub"),
                         {{"mimetype", "application/epub+zip"},
                          {"META-INF/container.xml",
                           "<container><rootfiles><rootfile full-path=\"x.opf\"/></rootfiles>"
                           "</container>"}}));

    // A "Bad file" prompt is this heading, the path, a blank line, then the reason, joined by CR
    // LF.
    const QString cannot = QStringLiteral("Cannot extract the text from the document") + kCrLf;
    const auto bad = [&](const char* name, const char* reason) {
        return cannot + path(name) + kCrLf + kCrLf + QString::fromUtf8(reason);
    };
    struct Case {
        const char* name;
        QString prompt;
        QString title;
    };
    // Only the oversized book gets a different layout and the "File too big" title.
    const Case cases[] = {
        {"missing.epub",
         bad("missing.epub", "A chapter that its spine names is missing: "
                             "OEBPS/gone.xhtml."),
         QStringLiteral("Bad file")},
        {"huge.epub",
         path("huge.epub") + kCrLf + QStringLiteral("is too large to be scanned directly.") +
             kCrLf + kCrLf + QStringLiteral("Recommend saving it as a text file and") + kCrLf +
             QStringLiteral("applying this program to that file."),
         QStringLiteral("File too big")},
        {"nocontainer.epub",
         bad("nocontainer.epub", "Its META-INF/container.xml is missing or damaged."),
         QStringLiteral("Bad file")},
        {"noroot.epub", bad("noroot.epub", "Its META-INF/container.xml names no package document."),
         QStringLiteral("Bad file")},
        {"nopackage.epub",
         bad("nopackage.epub", "Its package document x.opf is missing or damaged."),
         QStringLiteral("Bad file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedDocument opened = openEpub(path(c.name));
        // A refused book yields no lines.
        EXPECT_FALSE(opened.lines);
        ASSERT_TRUE(opened.refusal);
        EXPECT_EQ(opened.refusal->prompt, c.prompt);
        EXPECT_EQ(opened.refusal->title, c.title);
    }
}

TEST_F(EpubFileTest, AChapterThatInflatesBeyondItsDirectorySizeIsAnError)
{
    ASSERT_TRUE(
        WriteEpub(path("liar.epub"), {{"OEBPS/a.xhtml", Chapter("<p>first</p>")},
                                      {"OEBPS/b.xhtml", QByteArray(kMaxChapterSize + 1, ' ')}}));
    QByteArray zip = ReadBytes(path("liar.epub"));
    // The recorded size for b.xhtml is cut to 1000, so opening passes and the excess only shows
    // while inflating.
    ASSERT_TRUE(SetInflatedSizeInDirectory(zip, "OEBPS/b.xhtml", 1000));
    ASSERT_TRUE(WriteBytes(path("liar.epub"), zip));
    OpenedDocument opened = openEpub(path("liar.epub"));
    ASSERT_FALSE(opened.refusal);
    QString line;
    // Reading must throw RunError before the chapter ends. Finishing the loop is a failure.
    try {
        while (opened.lines->next(line)) {
        }
        ADD_FAILURE() << "the chapter was read whole";
    } catch (const RunError& e) {
        EXPECT_EQ(e.description, QStringLiteral("The chapter OEBPS/b.xhtml is too large"));
    }
}

} // namespace
