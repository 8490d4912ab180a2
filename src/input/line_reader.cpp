#include "input/line_reader.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

LineReader::LineReader(QIODevice& device, qsizetype blockSize)
    : m_device(device), m_blockSize(blockSize > 0 ? blockSize : 1)
{
}

// Refills the block when it is used up; false when nothing more can be read.
bool LineReader::fill()
{
    if (m_pos < m_end)
        return true;
    if (m_eof)
        return false;
    if (m_block.size() != m_blockSize)
        m_block.resize(m_blockSize);
    const qint64 got = m_device.read(m_block.data(), m_blockSize);
    m_pos = 0;
    m_end = 0;
    if (got < 0) {
        m_error = true;
        m_errorString = m_device.errorString();
        m_eof = true;
        return false;
    }
    if (got == 0) {
        // A sequential device may have nothing yet without being finished.
        if (m_device.isSequential() && !m_device.atEnd() && m_device.waitForReadyRead(-1))
            return fill();
        m_eof = true;
        return false;
    }
    m_end = got;
    return true;
}

bool LineReader::atEnd()
{
    if (!fill())
        return true;
    if (m_skipLf && m_block[m_pos] == '\n') {
        ++m_pos;
        ++m_bytesRead;
        m_skipLf = false;
        return atEnd();
    }
    return false;
}

bool LineReader::readLine(QByteArrayView& line)
{
    if (atEnd()) {
        line = QByteArrayView();
        return false;
    }
    const char* start = m_block.constData() + m_pos;
    const char* stop = m_block.constData() + m_end;
    const char* p = lineEnd(start, stop);
    if (p == stop) {
        // The line goes on in the next block, or is the last one: copied as ever.
        const bool got = readLine(m_carry);
        line = m_carry;
        return got;
    }
    m_skipLf = false;
    const qsizetype n = p - start;
    m_pos += n;
    m_bytesRead += n;
    passLineEnd(*p);
    line = QByteArrayView(start, n);
    return true;
}

bool LineReader::readLine(QByteArray& line, qsizetype maxBytes)
{
    line.resize(0);
    QByteArrayView part;
    bool lineEnds = true;
    if (!readLinePart(part, lineEnds))
        return false;
    for (;;) {
        line.append(part.first(std::min(part.size(), maxBytes + 1 - line.size())));
        if (lineEnds || line.size() > maxBytes)
            return true;
        readLinePart(part, lineEnds);
    }
}

bool LineReader::readLinePartAcrossBlocks(QByteArrayView& part, bool& lineEnds)
{
    part = QByteArrayView();
    lineEnds = true;
    if (m_inLine) {
        if (!fill()) {
            // The last line, without a line end.
            m_inLine = false;
            return true;
        }
    } else {
        if (atEnd())
            return false;
        m_skipLf = false;
    }
    const char* start = m_block.constData() + m_pos;
    const char* stop = m_block.constData() + m_end;
    const char* p = lineEnd(start, stop);
    const qsizetype n = p - start;
    m_pos += n;
    m_bytesRead += n;
    part = QByteArrayView(start, n);
    m_inLine = p == stop;
    lineEnds = !m_inLine;
    if (lineEnds)
        passLineEnd(*p);
    return true;
}

bool LineReader::readLine(QByteArray& line)
{
    // Keep the storage for the next line, unless an unusually long line left it large.
    if (line.capacity() > (qsizetype(1) << 22))
        line.clear();
    else
        line.resize(0);
    if (atEnd())
        return false;
    m_skipLf = false;
    for (;;) {
        const char* start = m_block.constData() + m_pos;
        const char* stop = m_block.constData() + m_end;
        const char* p = lineEnd(start, stop);
        const qsizetype n = p - start;
        line.append(start, n);
        m_pos += n;
        m_bytesRead += n;
        if (p < stop) {
            passLineEnd(*p);
            return true;
        }
        if (!fill())
            return true; // last line without a line end
    }
}

const char* LineReader::lineEnd(const char* start, const char* stop)
{
    // The nearer of the next LF and the next CR before it (memchr scans fast).
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(stop - start)));
    const char* limit = lf ? lf : stop;
    const char* cr = static_cast<const char*>(std::memchr(start, '\r', size_t(limit - start)));
    return cr ? cr : limit;
}

void LineReader::passLineEnd(char end)
{
    ++m_pos;
    ++m_bytesRead;
    if (end == '\r') {
        // The LF of a CR LF may be in the next block: take it on the next look.
        m_skipLf = true;
        if (m_pos < m_end && m_block[m_pos] == '\n') {
            ++m_pos;
            ++m_bytesRead;
            m_skipLf = false;
        }
    }
}
