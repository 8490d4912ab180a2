#include "input/line_reader.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QList>

namespace {

// Line: QByteArray (copies) or QByteArrayView (views into the reader's block).
template <typename Line = QByteArray>
QList<QByteArray> readAll(const QByteArray& data, qsizetype blockSize, qint64* bytes = nullptr)
{
    QBuffer device;
    device.setData(data);
    EXPECT_TRUE(device.open(QIODevice::ReadOnly));
    LineReader reader(device, blockSize);
    QList<QByteArray> lines;
    Line line;
    while (reader.readLine(line))
        lines << QByteArray(line.data(), line.size());
    EXPECT_TRUE(line.isEmpty());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_FALSE(reader.hasError());
    if (bytes)
        *bytes = reader.bytesRead();
    return lines;
}

TEST(LineReader, LineEnds)
{
    struct Case {
        const char* name;
        QByteArray data;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"no line end", "abc", {"abc"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty lines CR LF", "a\r\n\r\nb", {"a", "", "b"}},
        {"empty lines LF", "\n\na\n\n", {"", "", "a", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"NUL and controls stay in the line",
         QByteArray("a\0b\x01\x1b\nc", 7),
         {QByteArray("a\0b\x01\x1b", 5), "c"}},
        {"bytes above 127 stay", "caf\xE9\r\n\xC3\xA9t\xC3\xA9", {"caf\xE9", "\xC3\xA9t\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        // Small blocks split CR LF pairs and lines across reads.
        for (qsizetype block : {1, 2, 3, 65536}) {
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
            qint64 bytes = -1;
            EXPECT_EQ(readAll(c.data, block, &bytes), c.lines);
            EXPECT_EQ(bytes, c.data.size());
            bytes = -1;
            EXPECT_EQ(readAll<QByteArrayView>(c.data, block, &bytes), c.lines);
            EXPECT_EQ(bytes, c.data.size());
        }
    }
}

TEST(LineReader, FiftyMegabyteLineWithoutLineEnd)
{
    const qsizetype size = 50 * 1024 * 1024;
    QByteArray data(size, 'x');
    data[size / 2] = ' ';
    data += "\r\nshort";
    const QList<QByteArray> lines = readAll(data, 65536);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), size);
    EXPECT_EQ(lines[0][size / 2], ' ');
    EXPECT_EQ(lines[1], "short");
}

TEST(LineReader, SharesNothingBetweenLines)
{
    QBuffer device;
    device.setData("first\nsecond\n");
    device.open(QIODevice::ReadOnly);
    LineReader reader(device);
    QByteArray line;
    ASSERT_TRUE(reader.readLine(line));
    const QByteArray kept = line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(kept, "first");
    EXPECT_EQ(line, "second");
}

// A device that delivers some bytes and then fails.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray data) : m_data(std::move(data)) {}

protected:
    qint64 readData(char* out, qint64 max) override
    {
        if (m_pos >= m_data.size()) {
            setErrorString("device failed");
            return -1;
        }
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

TEST(LineReader, ReadErrorEndsTheData)
{
    FailingDevice device("one\ntwo");
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    LineReader reader(device, 4);
    QByteArray line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "one");
    // The partial last line is handed out; then the data ends with the error noted.
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_TRUE(reader.hasError());
    EXPECT_EQ(reader.errorString(), "device failed");
}

} // namespace

TEST(LineReader, ALineOverTheLimitIsReadNoFurther)
{
    const QByteArray data = "abc\r\n" + QByteArray(100, 'x') + "\r\nlast";
    for (qsizetype block : {1, 7, 65536}) {
        SCOPED_TRACE(block);
        QBuffer device;
        device.setData(data);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        LineReader reader(device, block);
        QByteArray line;
        ASSERT_TRUE(reader.readLine(line, 10));
        EXPECT_EQ(line, "abc");
        ASSERT_TRUE(reader.readLine(line, 10));
        EXPECT_EQ(line, QByteArray(11, 'x'));
        // No more than a block past the limit was taken from the device.
        EXPECT_LE(reader.bytesRead(), 5 + 11 + block);
    }
    // A line of exactly the limit, the last one without a line end.
    QBuffer device;
    device.setData("0123456789");
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    LineReader reader(device);
    QByteArray line;
    ASSERT_TRUE(reader.readLine(line, 10));
    EXPECT_EQ(line, "0123456789");
    EXPECT_FALSE(reader.readLine(line, 10));
}
