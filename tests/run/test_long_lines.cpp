// A line longer than the run's limit is counted in pieces: every count must be what the whole
// line gives, whatever the markup, the comment markers, the encoding and the word rules.
#include "file_helpers.h"
#include "input/docx_extraction.h"
#include "input/line_pieces.h"
#include "input/line_reader.h"
#include "random_text.h"
#include "run/file_counting_loop.h"
#include "test_run.h"
#include "zip_builder.h"

#include <QBuffer>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace random_text;

class LongLines : public ::testing::Test {
protected:
    // The words and the occurrences met of a run on path, with lines cut beyond limit bytes.
    QMap<QString, qint32> count(const QString& path, void (*apply)(Settings&), qsizetype limit,
                                qint32& occurrences, CutChars& cuts)
    {
        TestRun t;
        apply(t.settings);
        t.settings.InputFile = path;
        t.run.longLineBytes = limit;
        EXPECT_TRUE(countFile(t.run));
        QMap<QString, qint32> words;
        for (qint32 i = 1; i <= t.run.count.table.wordCount(); ++i)
            words.insert(t.run.count.table.word(i).toString(), t.run.count.table.frequency(i));
        occurrences = t.run.count.totalOccurrences;
        cuts = t.run.scanner().cutChars();
        return words;
    }

    QTemporaryDir dir;
};

// How many pieces the lines of text come in that are not the last of their line.
int cutsIn(const QByteArray& text, qsizetype limit, const CutChars& cuts)
{
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    LineReader reader(device);
    LinePieceReader pieces(reader, limit, cuts);
    QByteArrayView piece;
    bool lineEnds = true;
    int n = 0;
    while (pieces.next(piece, lineEnds))
        n += lineEnds ? 0 : 1;
    return n;
}

TEST_F(LongLines, PiecesCountAsTheWholeLine)
{
    struct Kind {
        const char* extension;
        QByteArray head;
        bool linesBeforeHead = false;
    };
    const QByteArray farHtml =
        "<!DOCTYPE x" + QByteArray(3000, ' ') + "html><head><title>hidden</title></head>a b\n";
    const Kind kinds[] = {
        {"txt", ""},
        {"txt", "\xEF\xBB\xBF"},
        // An HTML head comes in pieces too, and so does the rest of the line where it ends.
        {"htm", "<!DOCTYPE html><html><head><title>hidden</title></head>\r\n"},
        // A page on one line; the charset is declared after the head, on the head's line.
        {"html", "<!DOCTYPE html><html><head><title>hidden</title><style>p { x: y }</style>"
                 "</head><body><p>caf\xC3\xA9 charset=utf-8</p> "},
        {"html", "<!DOCTYPE html><head><meta charset=\"utf-8\"><script>var hidden;</script> "
                 "<title>hidden</title> <p>body starts without an end tag</p> "},
        {"html", "<!DOCTYPE html><head><meta charset=utf-8><title>hidden</title></head>\n"},
        {"htm", "<!DOCTYPE html><head>\r\n<title>hidden</title>\r\n</head>\r\n", true},
        {"htm", farHtml, true},
        {"htm", ""},
        {"xml", "<?xml version=\"1.0\"?>\n"},
        {"php", ""},
    };
    std::mt19937 random(13);
    int cutLines = 0;
    for (const Kind& kind : kinds) {
        for (const Rules& rules : kRules) {
            SCOPED_TRACE(std::string(kind.extension) + ", " + rules.name);
            QByteArray text = kind.head + randomText(random, 12, 300);
            if (kind.linesBeforeHead)
                text.prepend(randomText(random, 2, 300).replace("OCTYPE", "octype"));
            const QString path = dir.filePath(QStringLiteral("t.") + kind.extension);
            ASSERT_TRUE(WriteBytes(path, text));
            qint32 wholeOccurrences = 0;
            CutChars cuts{};
            const QMap<QString, qint32> whole =
                count(path, rules.apply, qsizetype(1) << 30, wholeOccurrences, cuts);
            EXPECT_FALSE(whole.isEmpty());
            // An HTML head is passed over, wherever its line is.
            EXPECT_FALSE(whole.contains(QStringLiteral("hidden")));
            for (qsizetype limit : {2, 17, 64, 400}) {
                SCOPED_TRACE(limit);
                qint32 occurrences = 0;
                EXPECT_EQ(count(path, rules.apply, limit, occurrences, cuts), whole);
                EXPECT_EQ(occurrences, wholeOccurrences);
                cutLines += cutsIn(text, limit, cuts);
            }
        }
    }
    // The texts were cut indeed, many times.
    EXPECT_GT(cutLines, 10000);
}

TEST_F(LongLines, DocxLinesInPiecesCountAsTheWholeLine)
{
    // The runs of a document join into long lines where none ends with a period.
    std::mt19937 random(29);
    QByteArray body;
    QStringList runs;
    for (const QByteArray& line : randomText(random, 30, 300).split('\n')) {
        QByteArray escaped = line;
        escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + escaped + "</w:t></w:r></w:p>";
    }
    const QString path = dir.filePath(QStringLiteral("t.docx"));
    int cutLines = 0;
    ASSERT_TRUE(WriteDocx(path, body));
    const QByteArray xml = DocumentXml(body);
    DocxRunReader reader(xml);
    for (QString run; reader.next(run);)
        runs.append(run);
    for (const Rules& rules : kRules) {
        SCOPED_TRACE(rules.name);
        qint32 wholeOccurrences = 0;
        CutChars cuts{};
        const QMap<QString, qint32> whole =
            count(path, rules.apply, qsizetype(1) << 30, wholeOccurrences, cuts);
        EXPECT_FALSE(whole.isEmpty());
        for (qsizetype limit : {2, 17, 64, 400}) {
            SCOPED_TRACE(limit);
            qint32 occurrences = 0;
            EXPECT_EQ(count(path, rules.apply, limit, occurrences, cuts), whole);
            EXPECT_EQ(occurrences, wholeOccurrences);
            DocxLineBuilder builder(limit, cuts);
            for (const QString& run : runs)
                builder.add(run);
            builder.finish();
            int pieces = 0;
            QString piece;
            for (bool goesOn = false; builder.take(piece, goesOn);)
                pieces += goesOn ? 1 : 0;
            cutLines += pieces;
        }
    }
    // The lines were cut indeed, many times.
    EXPECT_GT(cutLines, 1000);
}

} // namespace
