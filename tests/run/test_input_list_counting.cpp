// Several inputs counted into one table: each with its own markup rules and encoding, the
// files that hold each word, and inputs that cannot be read skipped.

#include "run/file_counting_loop.h"

#include "file_helpers.h"
#include "qstring_printer.h"
#include "test_run.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Counted {
    qint32 frequency = 0;
    qint32 files = 0;
    bool operator==(const Counted&) const = default;
};

class InputListTest : public ::testing::Test {
protected:
    QString file(const char* name, const QByteArray& bytes)
    {
        const QString p = dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(WriteBytes(p, bytes));
        return p;
    }
    QMap<QString, Counted> words() const
    {
        QMap<QString, Counted> m;
        const WordTable& table = t.run.count.table;
        for (qint32 i = 1; i <= table.wordCount(); ++i)
            m.insert(table.word(i).toString(), {table.frequency(i), table.files(i)});
        return m;
    }

    QTemporaryDir dir;
    TestRun t;
};

TEST_F(InputListTest, EachInputKeepsItsMarkupAndEveryWordItsFiles)
{
    t.run.inputs = {
        file("a.txt", "alpha beta beta /* a comment left open\r\nstill comment\r\n"),
        file("b.html", "<p>beta <b>gamma</b> <!-- hidden --></p>\n"),
        file("c.txt", "alpha\n"),
    };
    ASSERT_TRUE(countInputs(t.run));
    EXPECT_EQ(t.run.inputsCounted, 3);
    EXPECT_EQ(t.run.inputsSkipped, 0);
    // The comment open at the end of a.txt ends with it; the page's tags are no words.
    const QMap<QString, Counted> expected = {
        {QStringLiteral("alpha"), {2, 2}},
        {QStringLiteral("beta"), {3, 2}},
        {QStringLiteral("gamma"), {1, 1}},
    };
    EXPECT_EQ(words(), expected);
    EXPECT_EQ(t.run.count.totalOccurrences, 6);
    EXPECT_EQ(t.run.count.inputCount, 3);

    // One file alone: every word is in one file.
    TestRun single;
    single.settings.InputFile = file("d.txt", "alpha beta beta\n");
    ASSERT_TRUE(countFile(single.run));
    EXPECT_EQ(single.run.count.inputCount, 1);
    for (qint32 i = 1; i <= single.run.count.table.wordCount(); ++i)
        EXPECT_EQ(single.run.count.table.files(i), 1);
}

TEST_F(InputListTest, EachInputSettlesItsOwnEncoding)
{
    t.settings.UTF8 = 0;
    t.run.inputs = {
        file("u.txt", "caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D\r\n"),
        file("a.txt", "caf\xE9 na\xEFve\r\n"),
    };
    t.prompter.answers = {Answer::Yes};
    ASSERT_TRUE(countInputs(t.run));
    // The UTF-8 file was asked about; the ANSI file, read from the box as it was, was not.
    EXPECT_EQ(t.prompter.messages.size(), 1);
    const QMap<QString, Counted> expected = {
        {QStringLiteral("café"), {2, 2}},
        {QStringLiteral("naïve"), {2, 2}},
    };
    EXPECT_EQ(words(), expected);
}

TEST_F(InputListTest, AnInputThatCannotBeReadIsSkippedAndSaysWhy)
{
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString broken = file("broken.docx", "not a zip at all\n");
    t.run.inputs = {file("a.txt", "alpha\n"), missing, broken, file("empty.txt", "")};
    ASSERT_TRUE(countInputs(t.run));
    EXPECT_EQ(t.run.inputsCounted, 1);
    EXPECT_EQ(t.run.inputsSkipped, 3);
    const QString prompts = t.prompter.prompts().join(u'|');
    EXPECT_TRUE(prompts.contains(QStringLiteral("Input file does not exist.")))
        << prompts.toStdString();
    EXPECT_TRUE(prompts.contains(broken)) << prompts.toStdString();
    EXPECT_TRUE(prompts.contains(QStringLiteral("Input file is zero-length.")))
        << prompts.toStdString();
    EXPECT_EQ(words().value(QStringLiteral("alpha")), (Counted{1, 1}));

    // Nothing readable: nothing to list.
    TestRun none;
    none.run.inputs = {missing, broken};
    EXPECT_FALSE(countInputs(none.run));
    EXPECT_EQ(none.run.inputsSkipped, 2);
}

} // namespace
