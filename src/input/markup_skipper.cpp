#include "input/markup_skipper.h"

#include "support/ansi.h"
#include "support/word_normalization.h"

#include <QChar>
#include <QString>
#include <QtAlgorithms>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The scan reads a line as decoded, cleaned (tabs and no-break spaces become spaces), with two
// hyphens in a row made spaces (except around "<!--" and "-->") and character entities replaced,
// and only then looks for regions. The skip reads the bytes as they stand and so takes each
// character for what that text holds there; where it cannot be sure, it declines the line.

namespace {

constexpr int kCdataCode = 3; // the scanner's code of a CDATA opener in the XML set
constexpr QByteArrayView kCdataOpener = "<![CDATA[";

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool isAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character that decoding, the UTF-8 repair and lower-casing leave one character outside
// ASCII, no space: no marker can match it and it takes its own place.
bool isOpaque(char32_t cp)
{
    if (cp < 0xA1 || cp == 0x10D || (cp >= 0x2000 && cp <= 0x203F))
        return false;
    return cp > 0xFFFF || QChar::toLower(cp) >= 0x80;
}

char16_t lowerChar(char16_t c)
{
    QString s(QChar{c});
    LowerCaseExtInPlace(s);
    return s.at(0).unicode();
}

bool isNumericReferenceChar(char16_t c)
{
    return SkipNumericReferenceChars(QStringView(&c, 1), 0) == 1;
}

} // namespace

// One line's skip: the bytes read, the visible text written.
class MarkupSkipper::Line {
public:
    Line(const MarkupSkipper& skipper, QByteArrayView raw, bool utf8, bool lineEnds, bool asciiOnly,
         char* out)
        : m_skipper(skipper), m_p(reinterpret_cast<const unsigned char*>(raw.data())),
          m_n(raw.size()), m_utf8(utf8), m_lineEnds(lineEnds), m_asciiOnly(asciiOnly), m_begin(out),
          m_w(m_begin)
    {
    }

    qsizetype written() const { return m_w - m_begin; }
    // Something other than spaces went out: there may be words.
    bool holdsText() const { return m_text; }

    bool run(int& openRegion)
    {
        // A backspace is taken out before the scan: its neighbours meet.
        if (!m_asciiOnly && std::memchr(m_p, '\b', size_t(m_n)))
            return false;
        qsizetype pos = 0;
        int open = openRegion;
        if (open >= 0) {
            if (open >= m_skipper.m_count || open == m_skipper.m_entityRegion)
                return false;
            pos = regionEnd(open, 0, open);
            if (m_failed)
                return false;
            if (open >= 0) {
                openRegion = open;
                return true;
            }
            emitSpace();
        }
        const bool slash = m_skipper.m_slash;
        while (pos < m_n && open < 0) {
            const qsizetype special = copyVisibleText(pos, slash);
            if (m_failed)
                return false;
            pos = special;
            if (pos >= m_n)
                break;
            pos = m_p[pos] == '&' ? ampersand(pos) : regionAt(pos, open);
            if (m_failed)
                return false;
        }
        openRegion = open;
        return true;
    }

private:
    // One character of the scanned text: its units (none past the end) and the byte after it.
    struct Unit {
        char16_t c[2] = {0, 0};
        int size = 1;
        qsizetype next = 0;
    };

    void emitSpace()
    {
        *m_w++ = ' ';
        m_replaced = true;
        ++m_unitsOut;
    }

    // The bytes from pos to the next '<', '&' (or '/') go out as they are; returns where that
    // one stands (m_n when none).
    qsizetype copyVisibleText(qsizetype pos, bool slash)
    {
        bool high = false;
        const qsizetype end = nextSpecial(pos, slash, high);
        if (end == pos)
            return end;
        // Two hyphens at the start of a line stay: a region or entity before them must not move
        // them there. Past two characters that are surely there, none can be.
        for (qsizetype i = pos; i < end && m_unitsOut < 2; ++i) {
            const unsigned char b = m_p[i];
            // Decoded, a character from 0x80 on may be a hyphen, or nothing.
            const bool maybeHyphen = b == '-' || (b >= 0x80 && m_utf8);
            if (maybeHyphen && m_replaced) {
                m_failed = true;
                return end;
            }
            if (b < 0x80 || !m_utf8)
                ++m_unitsOut;
        }
        // Decoded, U+2039 (or a lone byte 0x8B) becomes a "<" that begins a region.
        if (high && m_utf8 && mayHoldAngleQuote(pos, end)) {
            for (qsizetype i = pos; i < end; ++i) {
                if (m_p[i] < 0x80)
                    continue;
                char32_t cp = 0;
                const int len = Utf8SequenceAt(m_p, i, m_n, cp);
                if (len == 0 ? m_p[i] == 0x8B : cp == 0x2039) {
                    m_failed = true;
                    return end;
                }
                if (len > 0)
                    i += len - 1;
            }
        }
        std::memcpy(m_w, m_p + pos, size_t(end - pos));
        m_w += end - pos;
        for (qsizetype i = pos; i < end && !m_text; ++i)
            m_text = m_p[i] != ' ' && m_p[i] != '\t';
        return end;
    }

    // Whether [from, to) holds a byte 0x8B or 0xB9 (the last byte of U+2039 in UTF-8).
    bool mayHoldAngleQuote(qsizetype from, qsizetype to) const
    {
        qsizetype i = from;
#ifdef __SSE2__
        const __m128i lone = _mm_set1_epi8(char(0x8B));
        const __m128i last = _mm_set1_epi8(char(0xB9));
        for (; i + 16 <= to; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p + i));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lone), _mm_cmpeq_epi8(v, last))))
                return true;
        }
#endif
        for (; i < to; ++i)
            if (m_p[i] == 0x8B || m_p[i] == 0xB9)
                return true;
        return false;
    }

    qsizetype nextSpecial(qsizetype from, bool slash, bool& high) const
    {
        qsizetype i = from;
#ifdef __SSE2__
        const __m128i lt = _mm_set1_epi8('<');
        const __m128i amp = _mm_set1_epi8('&');
        const __m128i third = _mm_set1_epi8(slash ? '/' : '<');
        for (; i + 16 <= m_n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                             _mm_cmpeq_epi8(v, third));
            const unsigned stops = unsigned(_mm_movemask_epi8(hit));
            const unsigned highs = unsigned(_mm_movemask_epi8(v));
            if (stops != 0) {
                const unsigned k = unsigned(qCountTrailingZeroBits(stops));
                if (highs & ((1u << k) - 1))
                    high = true;
                return i + k;
            }
            if (highs != 0)
                high = true;
        }
#endif
        for (; i < m_n; ++i) {
            const unsigned char c = m_p[i];
            if (c == '<' || c == '&' || (slash && c == '/'))
                return i;
            if (c >= 0x80)
                high = true;
        }
        return m_n;
    }

    // The character the scan reads at byte j, before it looks for regions.
    bool unitAt(qsizetype j, Unit& u)
    {
        u = Unit{};
        u.next = j + 1;
        if (j >= m_n) {
            if (j == m_n && m_lineEnds) {
                u.c[0] = u' ';
                return true;
            }
            u.size = 0;
            u.next = j;
            return true;
        }
        const unsigned char b = m_p[j];
        if (b >= 0x80) {
            if (!m_utf8) {
                u.c[0] = m_skipper.m_ansiHigh[b - 0x80];
                return true;
            }
            char32_t cp = 0;
            const int len = Utf8SequenceAt(m_p, j, m_n, cp);
            if (len == 0 || !isOpaque(cp))
                return false;
            u.next = j + len;
            if (cp > 0xFFFF) {
                u.c[0] = QChar::highSurrogate(cp);
                u.c[1] = QChar::lowSurrogate(cp);
                u.size = 2;
            } else {
                u.c[0] = m_skipper.m_caseSignificant ? char16_t(cp) : lowerChar(char16_t(cp));
            }
            return true;
        }
        switch (b) {
        case '\t':
        case '\f':
            u.c[0] = u' ';
            return true;
        case '-':
            // Two hyphens in a row may become spaces.
            if ((j > 0 && m_p[j - 1] == '-') || (j + 1 < m_n && m_p[j + 1] == '-'))
                return false;
            break;
        case '&': {
            qsizetype semi = 0;
            const int r = entityAt(j, semi);
            if (r < 0)
                return false;
            if (r > 0) {
                u.c[0] = char16_t(r);
                u.next = semi + 1;
                return true;
            }
            break;
        }
        default:
            break;
        }
        u.c[0] = char16_t(m_skipper.m_caseSignificant ? b : lowerAscii(char(b)));
        return true;
    }

    // The character of the entity at byte j (an "&") and its ";" in semi; 0 when there is none,
    // -1 when it cannot be told.
    int entityAt(qsizetype j, qsizetype& semi) const
    {
        // An entity of the table is at most eight characters long, all ASCII.
        char name[8];
        name[0] = '&';
        qsizetype k = j + 1;
        for (; k < m_n && k - j < 8; ++k) {
            const unsigned char b = m_p[k];
            if (b >= 0x80)
                return m_utf8 ? -1 : 0; // decoding may drop a character
            name[k - j] = m_skipper.m_caseSignificant ? char(b) : lowerAscii(char(b));
            if (b == ';')
                break;
            if (!isAsciiAlnum(b) && b != '#')
                return 0;
        }
        if (k >= m_n || k - j >= 8 || m_p[k] != ';')
            return 0;
        semi = k;
        return CharacterEntityReplacement(QByteArrayView(name, k - j + 1));
    }

    // A character an entity became goes out in the line's encoding.
    void emitEntity(char16_t r, qsizetype semi)
    {
        m_replaced = true;
        if (r == u'-') {
            // Beside another hyphen it would make a pair that the scan's text does not hold.
            const unsigned char before = m_w == m_begin ? ' ' : uchar(m_w[-1]);
            const unsigned char after = semi + 1 < m_n ? m_p[semi + 1] : ' ';
            if (before == '-' || before >= 0x80 || after == '-' || after == '&' || after >= 0x80) {
                m_failed = true;
                return;
            }
        }
        if (r >= 0x80 && m_asciiOnly) {
            m_failed = true;
            return;
        }
        ++m_unitsOut;
        m_text = m_text || r != u' ';
        if (r < 0x80) {
            *m_w++ = char(r);
        } else if (!m_utf8) {
            *m_w++ = r == 0x2014 ? char(0x97) : char(r);
        } else if (r == 0x2014) {
            // Decoded from UTF-8 it would be repaired into hyphens: a space parts words as well.
            *m_w++ = ' ';
        } else {
            *m_w++ = char(0xC0 | (r >> 6));
            *m_w++ = char(0x80 | (r & 0x3F));
        }
    }

    // At an "&": an entity, a region, or a character of the text. Returns the byte after it.
    qsizetype ampersand(qsizetype pos)
    {
        qsizetype semi = 0;
        const int r = entityAt(pos, semi);
        if (r < 0) {
            m_failed = true;
            return pos;
        }
        if (r > 0 && r != '&') {
            emitEntity(char16_t(r), semi);
            return semi + 1;
        }
        // An "&" of the text (or one that "&amp;" became): perhaps a region.
        const qsizetype after = r > 0 ? semi + 1 : pos + 1;
        emitSpace();
        if (m_skipper.m_entityRegion < 0)
            return after;
        // The first characters after it, as EntityLength reads them.
        char16_t window[21];
        qsizetype next[21];
        window[0] = u'&';
        next[0] = after;
        int size = 1;
        qsizetype j = after;
        while (size < 20) {
            Unit u;
            if (!unitAt(j, u)) {
                m_failed = true;
                return pos;
            }
            if (u.size == 0)
                break;
            for (int k = 0; k < u.size && size < 20; ++k) {
                window[size] = u.c[k];
                next[size] = u.next;
                ++size;
            }
            j = u.next;
            if (size >= 4 && (window[size - 1] == u';' || window[size - 1] == u' '))
                break;
        }
        const int length = EntityLength(QStringView(window, size));
        if (length == 0)
            return after;
        if (length > 1)
            return next[length - 1]; // the region ends with its ";"
        // A numeric reference, with the letters, digits and ";" after it.
        j = next[1];
        for (;;) {
            if (j < m_n && m_p[j] == '-')
                return j;
            Unit u;
            if (!unitAt(j, u)) {
                m_failed = true;
                return pos;
            }
            if (u.size == 0 || !isNumericReferenceChar(u.c[0]))
                return j;
            j = u.next;
        }
    }

    // Whether the marker (from its second character) matches at pos; -1 when it cannot be told.
    int matchesAt(qsizetype pos, QByteArrayView marker) const
    {
        for (qsizetype k = 1; k < marker.size(); ++k) {
            const qsizetype j = pos + k;
            if (j >= m_n)
                return 0; // a space, or nothing
            const unsigned char b = m_p[j];
            if (b >= 0x80)
                return m_utf8 ? -1 : 0;
            if (b == '&')
                return marker[k] == '-' ? -1 : 0; // "&#8211;" is a hyphen
            if (lowerAscii(char(b)) != marker[k])
                return 0;
        }
        return 1;
    }

    int cdataAt(qsizetype pos) const
    {
        if (pos + kCdataOpener.size() > m_n)
            return 0;
        for (qsizetype k = 0; k < kCdataOpener.size(); ++k) {
            const unsigned char b = m_p[pos + k];
            if (b >= 0x80)
                return m_utf8 ? -1 : 0;
            const char upper = (b >= 'a' && b <= 'z') ? char(b - 32) : char(b);
            if (upper != kCdataOpener[k])
                return 0;
        }
        return 1;
    }

    // At a '<' or '/': the region it begins, skipped. Returns the byte after it; open is the
    // region when it runs past the line.
    qsizetype regionAt(qsizetype pos, int& open)
    {
        int region = -1;
        // The markers the first two bytes leave, in their order.
        const quint16 candidates =
            (m_p[pos] == '<' ? m_skipper.m_angleMarkers : m_skipper.m_slashMarkers) &
            m_skipper.m_secondByteMarkers[pos + 1 < m_n ? m_p[pos + 1] : ' '];
        for (unsigned left = candidates; left != 0 && region < 0; left &= left - 1) {
            const int i = qCountTrailingZeroBits(left);
            const QByteArray& start = m_skipper.m_markers[i].start;
            const int match = matchesAt(pos, start);
            if (match < 0) {
                m_failed = true;
                return pos;
            }
            if (match > 0)
                region = i;
        }
        emitSpace();
        if (region < 0)
            return pos + 1; // a "/" of the text
        if (m_skipper.m_xml) {
            const int cdata = cdataAt(pos);
            if (cdata < 0) {
                m_failed = true;
                return pos;
            }
            if (cdata > 0)
                return pos + kCdataOpener.size(); // its content is text
        }
        open = region;
        return regionEnd(region, pos, open);
    }

    // The byte after the end of region, looked for from from; open becomes -1 when it ends on
    // this line.
    qsizetype regionEnd(int region, qsizetype from, int& open)
    {
        const QByteArray& end = m_skipper.m_markers[region].end;
        if (end.isEmpty()) {
            // To the end of the line, and on in the next piece.
            open = m_lineEnds ? -1 : region;
            return m_n;
        }
        const qsizetype found =
            m_skipper.m_markers[region].comment ? commentEnd(from) : find(end, from);
        if (m_failed)
            return from;
        const qsizetype stop = found < 0 ? m_n : found;
        // Decoded, another character could become part of the marker.
        if (m_utf8 && !m_asciiOnly && !opaqueRange(from, stop)) {
            m_failed = true;
            return from;
        }
        if (found < 0)
            return m_n;
        open = -1;
        return found;
    }

    // The position of the first byte c from from, or m_n. Most tags end a few bytes on: a
    // call to memchr would cost more than the look.
    qsizetype nextByte(qsizetype from, unsigned char c) const
    {
        qsizetype i = from;
#ifdef __SSE2__
        const __m128i wanted = _mm_set1_epi8(char(c));
        for (; i + 16 <= m_n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_p + i));
            const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
            if (hits != 0)
                return i + qCountTrailingZeroBits(hits);
        }
#endif
        while (i < m_n && m_p[i] != c)
            ++i;
        return i;
    }

    // The byte after the first match of marker (lower case) from from, or -1.
    qsizetype find(QByteArrayView marker, qsizetype from) const
    {
        const char first = marker[0];
        const bool letter = first >= 'a' && first <= 'z';
        for (qsizetype i = from; i + marker.size() <= m_n; ++i) {
            if (letter) {
                if (lowerAscii(char(m_p[i])) != first)
                    continue;
            } else {
                i = nextByte(i, uchar(first));
                if (i + marker.size() > m_n)
                    return -1;
            }
            qsizetype k = 1;
            while (k < marker.size() && lowerAscii(char(m_p[i + k])) == marker[k])
                ++k;
            if (k == marker.size())
                return i + k;
        }
        return -1;
    }

    // The byte after the first "-->" from from, as the scan's text holds it: of a run of
    // hyphens before a ">", pairs from its start became spaces unless they stood at the start of
    // the line, after "<!" or right before the ">"; or -1.
    qsizetype commentEnd(qsizetype from)
    {
        qsizetype found = -1;
        for (qsizetype g = from; g < m_n; ++g) {
            const void* hit = std::memchr(m_p + g, '>', size_t(m_n - g));
            if (!hit)
                break;
            g = static_cast<const unsigned char*>(hit) - m_p;
            qsizetype s = g;
            while (s > 0 && m_p[s - 1] == '-')
                --s;
            const qsizetype run = g - s;
            if (run < 2 || g - 2 < from)
                continue;
            if (run % 2 == 0) {
                found = g + 1;
                break;
            }
            if (run == 3) {
                const int kept = firstPairKept(s);
                if (kept < 0) {
                    m_failed = true;
                    return -1;
                }
                if (kept > 0) {
                    found = g + 1;
                    break;
                }
            }
        }
        // An entity that became a hyphen could have made one before.
        const qsizetype stop = found < 0 ? m_n : found;
        if (std::memchr(m_p + from, '&', size_t(stop - from)) &&
            QByteArrayView(m_p + from, stop - from).indexOf("&#8211;") >= 0) {
            m_failed = true;
            return -1;
        }
        return found;
    }

    // Whether the pair of hyphens at s (the start of a run) stays: at the line's first two
    // characters or right after "<!"; -1 when it cannot be told.
    int firstPairKept(qsizetype s) const
    {
        if (s < 2)
            return 1;
        if (m_p[s - 2] == '<' && m_p[s - 1] == '!')
            return 1;
        if (!m_utf8)
            return 0;
        // Decoded, the bytes before might be fewer than two characters, or "<!".
        return IsAsciiLine(QByteArrayView(m_p, s)) ? 0 : -1;
    }

    // Every character from a byte 0x80 on in [from, to) keeps its own place when decoded.
    bool opaqueRange(qsizetype from, qsizetype to) const
    {
        if (IsAsciiLine(QByteArrayView(m_p + from, to - from)))
            return true;
        for (qsizetype i = from; i < to; ++i) {
            if (m_p[i] < 0x80)
                continue;
            char32_t cp = 0;
            const int len = Utf8SequenceAt(m_p, i, m_n, cp);
            if (len == 0 || !isOpaque(cp))
                return false;
            i += len - 1;
        }
        return true;
    }

    const MarkupSkipper& m_skipper;
    const unsigned char* m_p;
    qsizetype m_n;
    bool m_utf8;
    bool m_lineEnds;
    bool m_asciiOnly;    // a character above U+007F fails the line
    char* const m_begin; // the visible text, written at m_w
    char* m_w;
    bool m_failed = false;
    bool m_replaced = false; // some text before the current byte went out changed
    bool m_text = false;
    // Characters the visible text surely holds so far (counted up to two).
    qsizetype m_unitsOut = 0;
};

bool MarkupSkipper::handles(const MarkupOfFile& markup)
{
    if (!markup.characterEntities)
        return false;
    for (const char16_t* kind : {u"HTML", u"XML", u"PHP"}) {
        const std::optional<CommentMarkers> known = MarkupCommentMarkers(kind);
        bool same = known->count == markup.markers.count;
        for (int i = 0; same && i < known->count; ++i)
            same = known->start[i] == markup.markers.start[i] &&
                   known->end[i] == markup.markers.end[i];
        if (same)
            return true;
    }
    return false;
}

MarkupSkipper::MarkupSkipper(const MarkupOfFile& markup, bool caseSignificant)
    : m_caseSignificant(caseSignificant)
{
    m_count = qBound(0, markup.markers.count, 10);
    for (int i = 0; i < m_count; ++i) {
        m_markers[i].start = markup.markers.start[i].toLatin1().toLower();
        m_markers[i].end = markup.markers.end[i].toLatin1().toLower();
        m_markers[i].comment = m_markers[i].end == "-->";
        if (markup.markers.start[i] == u"&")
            m_entityRegion = i;
        if (markup.markers.start[i].startsWith(u'/'))
            m_slash = true;
        if (m_markers[i].start.startsWith('<'))
            m_angleMarkers |= quint16(1u << i);
        if (m_markers[i].start.startsWith('/'))
            m_slashMarkers |= quint16(1u << i);
        // A byte from 0x80 on or an "&" may stand for a marker's character once decoded.
        for (int b = 0; b < 256; ++b) {
            const QByteArray& start = m_markers[i].start;
            if (start.size() < 2 || b >= 0x80 || b == '&' || lowerAscii(char(b)) == start[1])
                m_secondByteMarkers[size_t(b)] |= quint16(1u << i);
        }
    }
    m_xml = IsXmlMarkerSet(markup.markers.start[0]);
    for (int b = 0x80; b < 0x100; ++b) {
        QString s(AnsiChar(static_cast<unsigned char>(b)));
        if (!caseSignificant)
            LowerCaseExtInPlace(s);
        const char16_t c = s.at(0).unicode();
        m_ansiHigh[size_t(b - 0x80)] = c == 0xA0 ? u' ' : c;
    }
}

bool MarkupSkipper::visibleText(QByteArrayView raw, bool utf8, bool lineEnds, int& openRegion,
                                QByteArray& out) const
{
    // No region or entity takes fewer bytes than what it leaves.
    out.resize(raw.size() + 1);
    const qsizetype length = visible(raw, utf8, lineEnds, false, openRegion, out.data());
    if (length < 0)
        return false;
    out.truncate(length);
    return true;
}

// Whether bytes are ASCII and hold no backspace (which the scan takes out before anything).
static bool isAsciiWithoutBackspace(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i backspace = _mm_set1_epi8('\b');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, backspace))))
            return false;
    }
#endif
    for (; i < n; ++i)
        if (p[i] >= 0x80 || p[i] == '\b')
            return false;
    return true;
}

bool MarkupSkipper::visibleAsciiText(QByteArrayView raw, int& openRegion, QByteArray& buffer,
                                     QByteArrayView& text) const
{
    // Of ASCII bytes and ASCII entities the text is the same decoded either way.
    if (!isAsciiWithoutBackspace(raw))
        return false;
    // The buffer only grows: most lines are shorter than one before.
    if (buffer.size() <= raw.size())
        buffer.resize(raw.size() + 1);
    const qsizetype length = visible(raw, true, true, true, openRegion, buffer.data());
    if (length < 0)
        return false;
    text = QByteArrayView(buffer.constData(), length);
    return true;
}

qsizetype MarkupSkipper::visible(QByteArrayView raw, bool utf8, bool lineEnds, bool asciiOnly,
                                 int& openRegion, char* out) const
{
    int open = openRegion;
    Line line(*this, raw, utf8, lineEnds, asciiOnly, out);
    if (!line.run(open))
        return -1;
    openRegion = open;
    return line.holdsText() ? line.written() : 0;
}
