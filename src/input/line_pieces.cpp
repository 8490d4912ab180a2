/*
 * Cuts long lines into pieces at cut points. next hands out a line that fits the limit straight
 * from the LineReader. Otherwise the line's parts gather in m_pending, and nextPiece hands out a
 * prefix ending at a cut: the last one within the limit, else the first beyond it, else the whole
 * line. Its bytes are removed on the following call.
 */
#include "input/line_pieces.h"

#include "input/line_reader.h"

namespace {
bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

LinePieceReader::LinePieceReader(LineReader& reader, qsizetype limit, const CutChars& cutChars)
    : m_reader(reader), m_limit(limit > 0 ? limit : 1), m_cutChars(cutChars)
{
}

bool LinePieceReader::cutAt(qsizetype at) const
{
    // For example, with ',' a cut character and pending "ab,cd", cutAt(3) holds: ',' comes before
    // and "cd" after, giving the piece "ab,". Callers keep at between 1 and size - 2.
    const unsigned char before = static_cast<unsigned char>(m_pending[at - 1]);
    return before < 128 && m_cutChars[before] && isAsciiAlnum(m_pending[at]) &&
           isAsciiAlnum(m_pending[at + 1]);
}

qsizetype LinePieceReader::findCut()
{
    // A cut at k needs the two bytes after it.
    const qsizetype last = m_pending.size() - 2;
    if (m_searchedTo == 0) {
        // The last cut within the limit, looking back from it.
        for (qsizetype k = std::min(m_limit, last); k >= 1; --k)
            if (cutAt(k))
                return k;
        // m_searchedTo records where the forward search goes on, so each new part of a growing
        // line is searched only from there.
        m_searchedTo = std::min(m_limit, last) + 1;
        if (m_searchedTo < 1)
            m_searchedTo = 1;
    }
    // None within it: the first one after it.
    for (; m_searchedTo <= last; ++m_searchedTo)
        if (cutAt(m_searchedTo))
            return m_searchedTo;
    return 0;
}

bool LinePieceReader::nextPiece(QByteArrayView& piece, bool& lineEnds)
{
    if (m_handedOut > 0) {
        m_pending.remove(0, m_handedOut);
        m_handedOut = 0;
        m_searchedTo = 0;
        // A line that had to be held whole leaves no large storage behind.
        if (m_pending.isEmpty() && m_pending.capacity() > 4 * m_limit)
            m_pending = QByteArray();
    }
    for (;;) {
        if (m_pending.size() > m_limit) {
            if (const qsizetype cut = findCut(); cut > 0) {
                piece = QByteArrayView(m_pending).first(cut);
                lineEnds = false;
                m_handedOut = cut;
                return true;
            }
        }
        if (m_lineRead) {
            piece = m_pending;
            lineEnds = true;
            m_handedOut = m_pending.size();
            m_lineRead = false;
            return true;
        }
        QByteArrayView part;
        bool partEndsLine = true;
        if (!m_reader.readLinePart(part, partEndsLine))
            return false;
        // A whole short line with nothing pending is handed out as a view of the reader's block,
        // not copied.
        if (m_pending.isEmpty() && partEndsLine && part.size() <= m_limit) {
            piece = part;
            lineEnds = true;
            return true;
        }
        m_pending.append(part);
        m_lineRead = partEndsLine;
    }
}
