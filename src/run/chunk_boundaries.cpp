/*
 * Splits a file into byte ranges that each begin at a line start, roughly chunkBytes apart, so the
 * ranges can be read separately. FileChunkDevice then reads one such range [start, end) as a
 * read-only device. Line ends may be LF, CR LF or a lone CR.
 */
#include "run/chunk_boundaries.h"

#include "support/run_error.h"

namespace {

[[noreturn]] void raiseReadError(const QFile& file)
{
    throw RunError{ErrorNumber::PathFileAccessError, file.errorString()};
}

// The first line start at or after at (size when the file has none).
qint64 lineStartFrom(QFile& file, qint64 at, qint64 size)
{
    // An offset at or before 0 is a line start; at or past size there is none.
    if (at <= 0)
        return 0;
    if (at >= size)
        return size;
    // The byte before at decides whether at itself starts a line.
    qint64 pos = at - 1;
    if (!file.seek(pos))
        raiseReadError(file);
    QByteArray block(1 << 16, Qt::Uninitialized);
    bool afterCr = false;
    while (pos < size) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            raiseReadError(file);
        if (got == 0)
            return size;
        for (qint64 i = 0; i < got; ++i, ++pos) {
            const char c = block[i];
            // A CR ends its line unless an LF follows, which belongs to it.
            if (afterCr)
                return c == '\n' ? pos + 1 : pos;
            if (c == '\n')
                return pos + 1;
            afterCr = c == '\r';
        }
    }
    return size;
}

} // namespace

std::vector<qint64> ChunkStarts(QFile& file, qint64 size, qint64 chunkBytes, qint64 notBefore)
{
    // The first chunk always starts at 0.
    std::vector<qint64> starts{0};
    chunkBytes = qMax<qint64>(chunkBytes, 1);
    // notBefore pushes the first split forward: chunkBytes 100 with notBefore 250 gives a first
    // candidate at 250.
    qint64 at = qMax(chunkBytes, notBefore);
    while (at < size) {
        const qint64 start = lineStartFrom(file, at, size);
        if (start >= size)
            break;
        // Only starts beyond the last one are kept, so the starts stay strictly increasing.
        if (start > starts.back())
            starts.push_back(start);
        at = start + chunkBytes;
    }
    // Leaves the file at offset 0 for its caller.
    if (!file.seek(0))
        raiseReadError(file);
    return starts;
}

FileChunkDevice::FileChunkDevice(const QString& path, qint64 start, qint64 end)
    : m_file(path), m_start(start), m_end(end), m_next(start)
{
}

bool FileChunkDevice::open()
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !m_file.seek(m_start)) {
        setErrorString(m_file.errorString());
        return false;
    }
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 FileChunkDevice::readData(char* data, qint64 maxSize)
{
    // Reads stop at m_end; once it is reached, readData returns 0 to mark the end of the range.
    const qint64 wanted = qMin(maxSize, m_end - m_next);
    if (wanted <= 0)
        return 0;
    const qint64 got = m_file.read(data, wanted);
    if (got < 0) {
        setErrorString(m_file.errorString());
        return -1;
    }
    m_next += got;
    return got;
}
