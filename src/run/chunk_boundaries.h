#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>
#include <vector>

// Where a file is cut into chunks that are counted side by side: each chunk starts at a line
// start (after an LF, a CR LF, or a CR that no LF follows), so that every line, and every piece
// of a long line, lies whole in one chunk. The first chunk starts at 0; no other starts before
// notBefore (the line after an HTML head). Chunks are about chunkBytes long, longer where a line
// runs past; a file of one chunk gives {0}. Read errors are thrown.
std::vector<qint64> ChunkStarts(QFile& file, qint64 size, qint64 chunkBytes, qint64 notBefore);

// The bytes start..end of a file, read through a file of its own (so that chunks are read side
// by side), as a device that ends where the chunk ends.
class FileChunkDevice final : public QIODevice {
public:
    FileChunkDevice(const QString& path, qint64 start, qint64 end);
    // Opens the file and goes to the chunk's start; false (errorString says why) when it cannot.
    bool open();
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_end - m_start; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_start;
    qint64 m_end;
    qint64 m_next; // the next byte of the file to read
};
