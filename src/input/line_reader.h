#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Reads an input file line by line as raw bytes. A line ends at CR, CR LF or LF; the line end
// is not part of the line. Reads in blocks, so only the current line is ever held in memory,
// whatever the size of the file. The last line of a file needs no line end; a file that ends
// with a line end has no empty line after it.
class LineReader {
public:
    // The device must be open for reading; the reader does not own it.
    explicit LineReader(QIODevice& device, qsizetype blockSize = 1 << 16);

    // ReadNextLine: puts the next line into line and returns true, or returns false at the end of
    // the data (line is then empty). A read error also ends the data; see hasError().
    bool readLine(QByteArray& line);
    // The same, without a copy where it can: line views the reader's block (or its own copy of
    // a line that runs across blocks) and stays valid until the next call on the reader.
    bool readLine(QByteArrayView& line);
    // The same for a line of at most maxBytes: of a longer line only the first maxBytes + 1
    // bytes are read (line then holds them), and the reader is not to be used any more.
    bool readLine(QByteArray& line, qsizetype maxBytes);
    // The next bytes of the current line, as far as the block holds them: a whole line, or a
    // part of one that runs on (lineEnds false; the next call goes on with it). False at the end
    // of the data. part views the reader's block and stays valid until the next call. A long
    // line is so taken in parts of at most the block's size, never held whole.
    bool readLinePart(QByteArrayView& part, bool& lineEnds)
    {
        // Mostly a whole line lies in the block: taken here, in the caller's loop.
        if (!m_inLine && !m_skipLf && m_pos < m_end) {
            const char* start = m_block.constData() + m_pos;
            const char* p = lineEnd(start, m_block.constData() + m_end);
            if (p < m_block.constData() + m_end) {
                const qsizetype n = p - start;
                m_pos += n;
                m_bytesRead += n;
                part = QByteArrayView(start, n);
                lineEnds = true;
                passLineEnd(*p);
                return true;
            }
        }
        return readLinePartAcrossBlocks(part, lineEnds);
    }
    // No line is left.
    bool atEnd();

    // Bytes taken from the device so far, line ends included.
    qint64 bytesRead() const { return m_bytesRead; }
    bool hasError() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    // Where the line starting at start ends: its CR or LF, or stop when the block has none.
    static const char* lineEnd(const char* start, const char* stop);
    // Steps over the line end at m_pos (a CR, an LF, or a CR LF).
    void passLineEnd(char end);
    bool fill();
    bool readLinePartAcrossBlocks(QByteArrayView& part, bool& lineEnds);

    QIODevice& m_device;
    QByteArray m_block;
    QByteArray m_carry; // a line that runs across blocks, for readLine(QByteArrayView&)
    qsizetype m_blockSize;
    qsizetype m_pos = 0;   // next unread byte of m_block
    qsizetype m_end = 0;   // bytes held in m_block
    bool m_skipLf = false; // the last line ended with CR: an LF right after it belongs to it
    bool m_inLine = false; // readLinePart stopped within a line
    bool m_eof = false;
    bool m_error = false;
    QString m_errorString;
    qint64 m_bytesRead = 0;
};
