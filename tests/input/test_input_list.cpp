// The inputs of a count: folders walked into the files the program reads, and a stream whose
// head tells its encoding before it is read.

#include "input/input_list.h"
#include "input/stream_head.h"
#include "input/text_file_type.h"

#include "file_helpers.h"
#include "qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InputList, AFolderGivesTheFilesItReadsInNameOrder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const auto make = [&](const char* name, const QByteArray& bytes) {
        const QString p = root + u'/' + QString::fromUtf8(name);
        QDir().mkpath(QFileInfo(p).path());
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    };
    make("b/page.htm", "<p>x</p>\n");
    make("a.txt", "words\n");
    make("c.PHP", "<?php ?>\n");
    make("notes", "plain words without a name\n");
    make("image.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    make(".hidden.txt", "x\n");
    make(".git/HEAD.txt", "x\n");
    make("b/a/deep.xml", "<a>x</a>\n");
    // A document recognised by its content whatever its name.
    ASSERT_TRUE(QFile::copy(DocumentFixturePath("same_text.odt"), root + "/renamed"));
    ASSERT_TRUE(QFile::link(root, root + "/b/up"));
    ASSERT_TRUE(QFile::link(root + "/a.txt", root + "/linked.txt"));
    QDir().mkpath(root + "/empty");

    const QStringList expected = {
        root + "/a.txt",      root + "/b/a/deep.xml", root + "/b/page.htm", root + "/c.PHP",
        root + "/linked.txt", root + "/notes",        root + "/renamed",
    };
    EXPECT_EQ(expandInputs({root}), expected);
    // Files and standard input stay as given, in their order, around a folder.
    EXPECT_EQ(expandInputs({"-", root + "/image.png", root + "/b/a"}),
              (QStringList{"-", root + "/image.png", root + "/b/a/deep.xml"}));
    EXPECT_EQ(expandInputs({root + "/empty"}), QStringList());
}

TEST(InputList, TheHeadOfAStreamTellsWhatAFileWouldTell)
{
    struct Case {
        const char* name;
        QByteArray head;
        int type;
        bool utf8;
    } cases[] = {
        {"plain CR LF", "alpha beta\r\n", WindowsLineEnds, false},
        {"plain LF", "alpha beta\n", UnixLineEnds, false},
        {"plain CR", "alpha beta\r", MacLineEnds, false},
        {"UTF-8 mark", "\xEF\xBB\xBFwords\n", WindowsLineEnds, true},
        {"charset line", "<meta charset=\"UTF-8\">\n", WindowsLineEnds, true},
        {"UTF-8 punctuation", "one \xE2\x80\x94 two\n", WindowsLineEnds, true},
        {"punctuation after ten lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\xE2\x80\x94\n",
         UnixLineEnds, false},
        {"UTF-16 LE mark", QByteArray("\xFF\xFEw\0o\0", 6), UnicodeNotUtf8, false},
        {"UTF-32 BE mark", QByteArray("\0\0\xFE\xFFw", 5), UnicodeNotUtf8, false},
        {"RTF", "{\\rtf1 words}", RtfFile, false},
        {"binary", QByteArray("ab\0\1cd\2efgh", 11), NotText, false},
        {"too short", "abc", OneToFourBytes, false},
        {"empty", "", ZeroLength, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double controlPercent = 0;
        bool utf8 = false;
        EXPECT_EQ(TextTypeOfHead(c.head, 0, controlPercent, utf8), c.type);
        EXPECT_EQ(utf8, c.utf8);
    }
}

// A stream that hands out at most a few bytes a read, as a slow pipe does.
class TricklingStream : public QIODevice {
public:
    explicit TricklingStream(QByteArray data) : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, 7, m_data.size() - m_pos});
        std::memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool atEnd() const override { return m_pos == m_data.size(); }

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
};

TEST(InputList, AStreamIsReadWholeWithItsHeadFirst)
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data += "word " + QByteArray::number(i) + "\n";
    for (const qsizetype headSize : {qsizetype(16384), data.size() * 2}) {
        SCOPED_TRACE(headSize);
        TricklingStream pipe(data);
        StreamWithHead stream(pipe, headSize);
        EXPECT_EQ(stream.head(), data.left(headSize));
        EXPECT_EQ(stream.readAll(), data);
    }
}

} // namespace
