#pragma once

#include "input/line_reader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// The ASCII characters after which a long line may be cut: characters that are never part of a
// word or of a marker, so that the scan sees the same words and regions either side of a cut.
using CutChars = std::array<bool, 128>;

// The lines of a reader, each whole while it is at most limit bytes long; a longer one comes in
// pieces of about limit bytes, so that no more of it is ever held. A piece ends just after a cut
// character and the next one begins with two ASCII letters or digits (no "--", no removed or
// combining character can stand at its start): scanned one after the other, with the line's own
// end after the last, the pieces give what the whole line gives. Where no such cut lies within
// limit bytes the piece runs on to the first one after it, or to the end of the line (a line
// without a cut, one run of letters say, is then held whole).
class LinePieceReader {
public:
    LinePieceReader(LineReader& reader, qsizetype limit, const CutChars& cutChars);

    // The next whole line or piece of one; lineEnds: it is a whole line or the last piece of one.
    // False at the end of the data. piece stays valid until the next call.
    bool next(QByteArrayView& piece, bool& lineEnds)
    {
        // A line within one block, as most are: handed out as it stands.
        if (m_pending.isEmpty() && m_handedOut == 0 && !m_lineRead) {
            if (!m_reader.readLinePart(piece, lineEnds))
                return false;
            if (lineEnds && piece.size() <= m_limit)
                return true;
            m_pending.append(piece);
            m_lineRead = lineEnds;
        }
        return nextPiece(piece, lineEnds);
    }

private:
    bool nextPiece(QByteArrayView& piece, bool& lineEnds);
    // Where pending can be cut (the length of the piece before the cut), or 0.
    qsizetype findCut();
    bool cutAt(qsizetype at) const;

    LineReader& m_reader;
    const qsizetype m_limit;
    const CutChars m_cutChars;
    QByteArray m_pending;       // the part of the current line read and not yet handed out
    qsizetype m_handedOut = 0;  // bytes of m_pending handed out by the last call
    qsizetype m_searchedTo = 0; // cuts before this position of m_pending were looked for
    bool m_lineRead = false;    // m_pending holds the rest of its line
};
