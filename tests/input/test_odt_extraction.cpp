#include "input/odt_extraction.h"

#include "document_text.h"
#include "file_helpers.h"
#include "input/document_lines.h"
#include "input/docx_extraction.h"
#include "qstring_printer.h"
#include "zip_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QStringList linesOf(const QByteArray& body)
{
    QString error;
    const QByteArray xml = OdtContent(body);
    const QStringList lines = odtContentLines(xml, error);
    EXPECT_EQ(error, QString());
    // The XML as it is inflated, in blocks that cut tags and letters anywhere.
    for (qsizetype blockSize : {1, 3, 7, 100}) {
        SCOPED_TRACE(blockSize);
        OdtParagraphReader reader;
        QStringList inBlocks;
        QString line;
        for (qsizetype from = 0; from < xml.size(); from += blockSize) {
            reader.addData(xml.mid(from, blockSize));
            while (reader.next(line))
                inBlocks << line;
            EXPECT_EQ(reader.error(), QString());
        }
        reader.finish();
        while (reader.next(line))
            inBlocks << line;
        EXPECT_EQ(reader.error(), QString());
        EXPECT_EQ(inBlocks, lines);
    }
    return lines;
}

TEST(OdtContent, ParagraphsAndWhatTheyHold)
{
    struct Case {
        const char* name;
        QByteArray body;
        QStringList lines;
    };
    const Case cases[] = {
        {"paragraphs and headings",
         "<text:h text:outline-level=\"1\">Title</text:h><text:p>One</text:p><text:p/>",
         {"Title", "One", ""}},
        {"spaces, tabs and line breaks separate words",
         "<text:p>wide<text:s text:c=\"3\"/>gap Captain<text:tab/>Morgan "
         "North<text:line-break/>South</text:p>",
         {"wide gap Captain Morgan North South"}},
        {"spans do not",
         "<text:p>half<text:span>way</text:span>mark <text:a>link</text:a>ed</text:p>",
         {"halfwaymark linked"}},
        {"line ends and tabs in the XML are white space",
         "<text:p>one\ntwo\tthree</text:p>",
         {"one two three"}},
        {"a note comes before the rest of its paragraph, without its citation",
         "<text:p>The pears<text:note><text:note-citation>1</text:note-citation>"
         "<text:note-body><text:p>About quinces.</text:p></text:note-body></text:note> ripen."
         "</text:p>",
         {"About quinces.", "The pears ripen."}},
        {"lists and tables",
         "<text:list><text:list-item><text:number>1.</text:number><text:p>Bramley</text:p>"
         "</text:list-item></text:list><table:table><table:table-row><table:table-cell>"
         "<text:p>Cox</text:p></table:table-cell></table:table-row></table:table>",
         {"Bramley", "Cox"}},
        {"comments, deleted changes, index templates and picture titles are left out",
         "<text:tracked-changes><text:changed-region><text:deletion><text:p>gone</text:p>"
         "</text:deletion></text:changed-region></text:tracked-changes>"
         "<text:p>kept<office:annotation><dc:creator>Ann</dc:creator><text:p>remark</text:p>"
         "</office:annotation> text<draw:frame><svg:title>picture</svg:title><draw:text-box>"
         "<text:p>boxed</text:p></draw:text-box></draw:frame></text:p>"
         "<text:table-of-content><text:table-of-content-source><text:index-title-template>"
         "Template</text:index-title-template></text:table-of-content-source><text:index-body>"
         "<text:p>Entry</text:p></text:index-body></text:table-of-content>",
         {"boxed", "kept text", "Entry"}},
        {"escapes and UTF-8 punctuation as in a UTF-8 file",
         "<text:p>R&amp;D &#233;t&#xE9; caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D</text:p>",
         {"R&D été café \"quoted\""}},
        {"text outside paragraphs is not the document's",
         "<text:sequence-decls>loose</text:sequence-decls><text:p>in</text:p>",
         {"in"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.body), c.lines);
    }
}

TEST(OdtContent, MalformedXmlIsAnErrorNotAnEmptyText)
{
    QString error;
    EXPECT_TRUE(odtContentLines(OdtContent("<text:p>open"), error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_TRUE(odtContentLines("not xml at all", error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

class OdtFileTest : public ::testing::Test {
protected:
    QString path(const char* name) { return dir.path() + u'/' + QString::fromUtf8(name); }
    QTemporaryDir dir;
};

TEST_F(OdtFileTest, LibreOfficeDocumentsAreRead)
{
    OpenedDocument opened = openOdt(DocumentFixturePath("features.odt"));
    ASSERT_FALSE(opened.refusal) << opened.refusal->prompt.toStdString();
    const QString text = AllLines(*opened.lines).join(u'\n');
    for (const char* words : {"Harvest Notes", "Captain Morgan", "North South", "gap between",
                              "halfwaymark", "Footnote about quinces.", "The pears ripen late",
                              "Bramley", "Variety", "340", "Crème brûlée", "Second Chapter"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    EXPECT_FALSE(text.contains(QStringLiteral("widegap")));
    EXPECT_FALSE(text.contains(QStringLiteral("Reviewer")));
    EXPECT_FALSE(text.contains(QStringLiteral("pears1")));
}

TEST_F(OdtFileTest, RefusalsSayWhy)
{
    ASSERT_TRUE(
        WriteZip(path("nocontent.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text"}}));
    ASSERT_TRUE(WriteOdt(path("malformed.odt"), "<office:document-content>"));
    // Compresses to a few kilobytes; refused from the directory before it is inflated.
    ASSERT_TRUE(WriteOdt(path("huge.odt"), QByteArray(kMaxDocumentXmlSize + 1, ' ')));
    ASSERT_LT(QFileInfo(path("huge.odt")).size(), 100000);
    // A directory that understates the size: inflating stops at the limit.
    ASSERT_TRUE(WriteOdt(path("liar.odt"), QByteArray(kMaxDocumentXmlSize + 1, ' ')));
    QByteArray zip = ReadBytes(path("liar.odt"));
    ASSERT_TRUE(SetInflatedSizeInDirectory(zip, "content.xml", 1000));
    ASSERT_TRUE(WriteBytes(path("liar.odt"), zip));
    ASSERT_TRUE(WriteBytes(path("notzip.odt"), "PK\x03\x04 and then nothing of a zip"));

    const QString cannot = QStringLiteral("Cannot extract the text from the document") + kCrLf;
    const QString tooLarge = kCrLf + QStringLiteral("is too large to be scanned directly.") +
                             kCrLf + kCrLf +
                             QStringLiteral("Recommend saving it as a text file "
                                            "and") +
                             kCrLf + QStringLiteral("applying this program to that file.");
    struct Case {
        const char* name;
        QString prompt;
        QString title;
        // Found as content.xml is read, the lines it gave so far ended by the refusal.
        bool onTheWay = false;
    };
    const Case cases[] = {
        {"nocontent.odt",
         cannot + path("nocontent.odt") + kCrLf + kCrLf +
             QStringLiteral("It holds no content.xml."),
         QStringLiteral("Bad file")},
        {"malformed.odt",
         cannot + path("malformed.odt") + kCrLf + kCrLf +
             QStringLiteral("Its content.xml cannot be read: Namespace prefix 'office' not "
                            "declared (line 1)."),
         QStringLiteral("Bad file"), true},
        {"huge.odt", path("huge.odt") + tooLarge, QStringLiteral("File too big")},
        {"liar.odt", path("liar.odt") + tooLarge, QStringLiteral("File too big"), true},
        {"notzip.odt",
         cannot + path("notzip.odt") + kCrLf + kCrLf +
             QStringLiteral("It is not a zip archive that can be read."),
         QStringLiteral("Bad file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedDocument opened = openOdt(path(c.name));
        std::optional<Message> refusal = opened.refusal;
        EXPECT_EQ(bool(opened.lines), c.onTheWay);
        if (opened.lines) {
            EXPECT_FALSE(opened.lines->refusal());
            AllLines(*opened.lines);
            refusal = opened.lines->refusal();
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->prompt, c.prompt);
        EXPECT_EQ(refusal->title, c.title);
    }
}

} // namespace
