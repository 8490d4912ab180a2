/*
 * Takes the head of a one-pass stream up front, then serves it again before passing later reads on
 * to the stream. The constructor keeps reading until it has headSize bytes, the stream ends, or a
 * read fails. readData then drains m_head from m_headPos before it turns to the stream itself.
 */
#include "input/stream_head.h"

#include <algorithm>
#include <cstring>

StreamWithHead::StreamWithHead(QIODevice& stream, qsizetype headSize) : m_stream(stream)
{
    m_head.resize(headSize);
    qsizetype filled = 0;
    while (filled < headSize) {
        const qint64 n = m_stream.read(m_head.data() + filled, headSize - filled);
        if (n < 0) {
            m_failed = true;
            setErrorString(m_stream.errorString());
            break;
        }
        // A pipe gives 0 only at its end; a stream that is not at its end may still be waiting.
        if (n == 0 && (m_stream.atEnd() || !m_stream.waitForReadyRead(-1)))
            break;
        filled += n;
    }
    // The head shrinks to what actually arrived, so a short stream gives a head shorter than
    // headSize.
    m_head.resize(filled);
    open(QIODevice::ReadOnly);
}

qint64 StreamWithHead::readData(char* data, qint64 maxSize)
{
    if (m_headPos < m_head.size()) {
        const qint64 n = std::min<qint64>(maxSize, m_head.size() - m_headPos);
        std::memcpy(data, m_head.constData() + m_headPos, size_t(n));
        m_headPos += n;
        return n;
    }
    const qint64 n = m_stream.read(data, maxSize);
    if (n < 0)
        setErrorString(m_stream.errorString());
    return n;
}
