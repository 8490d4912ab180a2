#include "input/markup.h"

#include "input/line_reader.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string_view>

namespace {

struct MarkerPair {
    const char16_t* start;
    const char16_t* end;
};

constexpr MarkerPair kXmlPairs[] = {
    {u"<?xml", u"?>"},
    {u"<!--", u"-->"},
    {u"<", u">"},
};
constexpr MarkerPair kHtmlPairs[] = {
    {u"&", u";"},
    {u"<script", u"/script>"},
    {u"<style", u"/style>"},
    {u"<noscript", u"/noscript>"},
    {u"<!--", u"-->"},
    {u"<", u">"},
};
// "<?php" holds its own end marker "php": the region is just the opening tag, and the PHP code
// after it is read as text with its comments skipped.
constexpr MarkerPair kPhpPairs[] = {
    {u"&", u";"},
    {u"<script", u"/script>"},
    {u"<style", u"/style>"},
    {u"<noscript", u"/noscript>"},
    {u"<!--", u"-->"},
    {u"<?php", u"php"},
    {u"<", u">"},
    {u"/*", u"*/"},
    {u"//", u""},
};

template <size_t N> CommentMarkers markersOf(const MarkerPair (&pairs)[N])
{
    CommentMarkers markers;
    for (size_t i = 0; i < N; ++i) {
        markers.start[i] = QString::fromUtf16(pairs[i].start);
        markers.end[i] = QString::fromUtf16(pairs[i].end);
    }
    markers.count = int(N);
    return markers;
}

// A letter as words know it: the Latin-1 letters, and any letter beyond.
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 256)
        return c.isLetter();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= 0xC0 && u != 0xD7 && u != 0xF7);
}

struct Entity {
    std::u16string_view name; // its length known at compile time
    char16_t replacement;
};

// Sorted by name (character codes) for the binary search.
constexpr Entity kEntities[] = {
    {u"&#160;", u' '},   {u"&#8211;", u'-'},  {u"&#8212;", 0x2014}, {u"&#8220;", u'\''},
    {u"&#8221;", u'\''}, {u"&AElig;", 0xC6},  {u"&Aacute;", 0xC1},  {u"&Acirc;", 0xC2},
    {u"&Agrave;", 0xC0}, {u"&Aring;", 0xC5},  {u"&Atilde;", 0xC3},  {u"&Auml;", 0xC4},
    {u"&Ccedil;", 0xC7}, {u"&ETH;", 0xD0},    {u"&Eacute;", 0xC9},  {u"&Ecirc;", 0xCA},
    {u"&Egrave;", 0xC8}, {u"&Euml;", 0xCB},   {u"&Iacute;", 0xCD},  {u"&Icirc;", 0xCE},
    {u"&Igrave;", 0xCC}, {u"&Iuml;", 0xCF},   {u"&Ntilde;", 0xD1},  {u"&Oacute;", 0xD3},
    {u"&Ocirc;", 0xD4},  {u"&Ograve;", 0xD2}, {u"&Oslash;", 0xD8},  {u"&Otilde;", 0xD5},
    {u"&Ouml;", 0xD6},   {u"&THORN;", 0xDE},  {u"&Uacute;", 0xDA},  {u"&Ucirc;", 0xDB},
    {u"&Ugrave;", 0xD9}, {u"&Uuml;", 0xDC},   {u"&Yacute;", 0xDD},  {u"&aacute;", 0xE1},
    {u"&acirc;", 0xE2},  {u"&aelig;", 0xE6},  {u"&agrave;", 0xE0},  {u"&amp;", u'&'},
    {u"&aring;", 0xE5},  {u"&atilde;", 0xE3}, {u"&auml;", 0xE4},    {u"&ccedil;", 0xE7},
    {u"&copy;", 0xA9},   {u"&eacute;", 0xE9}, {u"&ecirc;", 0xEA},   {u"&egrave;", 0xE8},
    {u"&eth;", 0xF0},    {u"&euml;", 0xEB},   {u"&iacute;", 0xED},  {u"&icirc;", 0xEE},
    {u"&igrave;", 0xEC}, {u"&iuml;", 0xEF},   {u"&ldquo;", u'\''},  {u"&lsquo;", u'\''},
    {u"&nbsp;", u' '},   {u"&ntilde;", 0xF1}, {u"&oacute;", 0xF3},  {u"&ocirc;", 0xF4},
    {u"&ograve;", 0xF2}, {u"&oslash;", 0xF8}, {u"&otilde;", 0xF5},  {u"&ouml;", 0xF6},
    {u"&quot;", u'"'},   {u"&rdquo;", u'\''}, {u"&rsquo;", u'\''},  {u"&szlig;", 0xDF},
    {u"&thorn;", 0xFE},  {u"&uacute;", 0xFA}, {u"&ucirc;", 0xFB},   {u"&ugrave;", 0xF9},
    {u"&uuml;", 0xFC},   {u"&yacute;", 0xFD}, {u"&yuml;", 0xFF},
};
constexpr qsizetype kLongestEntity = 8; // "&Ccedil;"

// The replacement of an entity, or 0 when it is not in the table.
char16_t lookUpEntity(QStringView entity)
{
    if (entity.size() > kLongestEntity)
        return 0;
    const std::u16string_view key(reinterpret_cast<const char16_t*>(entity.utf16()),
                                  size_t(entity.size()));
    const auto less = [](const Entity& e, std::u16string_view k) { return e.name < k; };
    const auto* it = std::lower_bound(std::begin(kEntities), std::end(kEntities), key, less);
    if (it != std::end(kEntities) && it->name == key)
        return it->replacement;
    return 0;
}

// An entity's name as a number, one byte a character ("&" first, so no two names meet).
template <typename Chars> quint64 packEntity(const Chars& name)
{
    quint64 key = 0;
    for (const auto c : name)
        key = (key << 8) | quint8(c);
    return key;
}

// The table by those numbers, for a search without strings.
struct PackedEntities {
    std::array<std::pair<quint64, char16_t>, std::size(kEntities)> items{};
    PackedEntities()
    {
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = {packEntity(kEntities[i].name), kEntities[i].replacement};
        std::sort(items.begin(), items.end());
    }
};

constexpr char16_t kNumericReferenceChars[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ\u0160\u0152\u0178"
    u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD"
    u"\u00CE\u00CF\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC"
    u"\u00DD\u00DE"
    u"abcdefghijklmnopqrstuvwxyz\u0161\u0153\u00FF"
    u"\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED"
    u"\u00EE\u00EF\u00F0\u00F1\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC"
    u"\u00FD\u00FE\u00DF"
    u"0123456789;";

// NumericReferenceChars() as a table: those below U+0100, and the few above.
struct NumericReferenceTable {
    std::array<bool, 256> low{};
    QString high;
    NumericReferenceTable()
    {
        for (const char16_t c : std::u16string_view(kNumericReferenceChars)) {
            if (c < 256)
                low[c] = true;
            else
                high.append(QChar(c));
        }
    }
};

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Position of needle (given in capitals) in hay, ASCII letter case ignored; -1 when absent.
qsizetype indexOfCaseless(QByteArrayView hay, QByteArrayView needle, qsizetype from = 0)
{
    const qsizetype m = needle.size();
    for (qsizetype i = from; i + m <= hay.size(); ++i) {
        if (asciiUpper(hay[i]) != needle[0])
            continue;
        qsizetype k = 1;
        while (k < m && asciiUpper(hay[i + k]) == needle[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

bool declaresUtf8(QByteArrayView line)
{
    if (indexOfCaseless(line, "CHARSET=UTF-8") >= 0)
        return true;
    return indexOfCaseless(line, "CHARSET=\"UTF-8\"") >= 0;
}

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The elements a head may hold, and of them those whose content is text up to their end tag.
bool mayBeInHead(QByteArrayView name)
{
    for (const char* allowed : {"html", "head", "base", "basefont", "bgsound", "link", "meta",
                                "title", "noscript", "noframes", "style", "script", "template"})
        if (name == allowed)
            return true;
    return false;
}
bool holdsRawText(QByteArrayView name)
{
    for (const char* raw : {"title", "noscript", "noframes", "style", "script", "template"})
        if (name == raw)
            return true;
    return false;
}

} // namespace

// Where an HTML5 parser ends a head that has no end tag: at an element that cannot be in a
// head (<body> among them), at </body>, </html> or </br>, or at text other than white space.
// Comments, the document type, the head's own elements and the text of its title, scripts and
// styles are passed over; the state carries over from line to line.
class HtmlHeadEnd {
public:
    // Where the body begins in line, read from from on; -1 when the head goes on.
    qsizetype find(QByteArrayView line, qsizetype from)
    {
        qsizetype i = from;
        const qsizetype n = line.size();
        while (i < n) {
            switch (m_state) {
            case State::Text: {
                const char c = line[i];
                if (isHtmlSpace(c)) {
                    ++i;
                    break;
                }
                if (c != '<')
                    return i;
                const char next = i + 1 < n ? line[i + 1] : ' ';
                if (next == '!') {
                    const bool comment = QByteArrayView(line).sliced(i).startsWith("<!--");
                    m_state = comment ? State::Comment : State::Bogus;
                    i += comment ? 4 : 2;
                } else if (next == '?') {
                    m_state = State::Bogus;
                    i += 2;
                } else if (next == '/') {
                    if (i + 2 < n && isAsciiLetter(line[i + 2])) {
                        const qsizetype nameEnd = tagNameEnd(line, i + 2);
                        const QByteArray name =
                            line.sliced(i + 2, nameEnd - i - 2).toByteArray().toLower();
                        if (name == "body" || name == "html" || name == "br")
                            return i;
                        // Other end tags are ignored, </head> with attributes ends the head.
                        m_endsHead = name == "head";
                        startTag({});
                        i = nameEnd;
                    } else {
                        m_state = State::Bogus;
                        i += 2;
                    }
                } else if (isAsciiLetter(next)) {
                    const qsizetype nameEnd = tagNameEnd(line, i + 1);
                    const QByteArray name =
                        line.sliced(i + 1, nameEnd - i - 1).toByteArray().toLower();
                    if (!mayBeInHead(name))
                        return i;
                    m_endsHead = false;
                    startTag(holdsRawText(name) ? "</" + name.toUpper() : QByteArray());
                    i = nameEnd;
                } else {
                    return i; // a "<" of the text
                }
                break;
            }
            case State::Tag:
                i = passTag(line, i);
                if (m_state == State::Text && m_endsHead)
                    return i;
                break;
            case State::Comment: {
                const qsizetype end = line.indexOf("-->", i);
                if (end < 0)
                    return -1;
                i = end + 3;
                m_state = State::Text;
                break;
            }
            case State::Bogus: {
                const qsizetype end = line.indexOf('>', i);
                if (end < 0)
                    return -1;
                i = end + 1;
                m_state = State::Text;
                break;
            }
            case State::RawText: {
                const qsizetype end = rawTextEnd(line, i);
                if (end < 0)
                    return -1;
                m_endsHead = false;
                i = end + m_rawEnd.size();
                startTag({});
                break;
            }
            }
        }
        return -1;
    }

private:
    enum class State { Text, Tag, Comment, Bogus, RawText };

    static qsizetype tagNameEnd(QByteArrayView line, qsizetype i)
    {
        while (i < line.size() && !isHtmlSpace(line[i]) && line[i] != '/' && line[i] != '>')
            ++i;
        return i;
    }

    void startTag(QByteArray rawEnd)
    {
        m_state = State::Tag;
        m_quote = 0;
        m_afterEquals = false;
        m_rawEnd = std::move(rawEnd);
    }

    // Through the attributes to the ">" that ends the tag (quoted values may hold one).
    qsizetype passTag(QByteArrayView line, qsizetype i)
    {
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (m_quote) {
                if (c == m_quote)
                    m_quote = 0;
            } else if (c == '>') {
                m_state = m_rawEnd.isEmpty() ? State::Text : State::RawText;
                return i + 1;
            } else if (c == '=') {
                m_afterEquals = true;
            } else if (m_afterEquals && (c == '"' || c == '\'')) {
                m_quote = c;
                m_afterEquals = false;
            } else if (!isHtmlSpace(c)) {
                m_afterEquals = false;
            }
        }
        return i;
    }

    // The "</name" that ends the raw text, followed by white space, "/", ">" or the line end.
    qsizetype rawTextEnd(QByteArrayView line, qsizetype from) const
    {
        for (qsizetype at = line.indexOf("</", from); at >= 0; at = line.indexOf("</", at + 2)) {
            const qsizetype after = at + m_rawEnd.size();
            if (after > line.size())
                return -1;
            if (indexOfCaseless(line.sliced(at, m_rawEnd.size()), m_rawEnd) != 0)
                continue;
            if (after == line.size() || isHtmlSpace(line[after]) || line[after] == '/' ||
                line[after] == '>')
                return at;
        }
        return -1;
    }

    State m_state = State::Text;
    QByteArray m_rawEnd; // "</TITLE" and the like while the text of such an element is read
    char m_quote = 0;
    bool m_afterEquals = false;
    bool m_endsHead = false; // the tag being read is </head>
};

std::optional<CommentMarkers> MarkupCommentMarkers(QStringView kind)
{
    if (kind == u"XML")
        return markersOf(kXmlPairs);
    if (kind == u"HTML")
        return markersOf(kHtmlPairs);
    if (kind == u"PHP")
        return markersOf(kPhpPairs);
    return std::nullopt;
}

bool IsXmlMarkerSet(QStringView firstStartMarker)
{
    return firstStartMarker == u"<?xml";
}

MarkupOfFile MarkupForExtension(const Settings& settings, const QString& extension)
{
    MarkupOfFile markup;
    markup.characterEntities = true;
    if (extension == u"php") {
        markup.markers = *MarkupCommentMarkers(u"PHP");
    } else if (extension == u"xml") {
        markup.markers = *MarkupCommentMarkers(u"XML");
    } else if (extension.contains(u"htm")) {
        markup.markers = *MarkupCommentMarkers(u"HTML");
    } else {
        markup.characterEntities = false;
        if (settings.AllowCommentMarkers) {
            for (int i = 0; i < 2; ++i) {
                markup.markers.start[i] = settings.StartComment[i];
                markup.markers.end[i] = settings.EndComment[i];
            }
            markup.markers.count = 2;
        }
    }
    return markup;
}

QString ReplaceCharacterEntities(const QString& s)
{
    qsizetype amp = s.indexOf(u'&');
    if (amp < 0)
        return s;
    const QStringView in(s);
    QString out;
    qsizetype copied = 0; // in[0, copied) is already in out
    qsizetype semi = -1;
    while (amp >= 0) {
        if (semi < amp) {
            semi = in.indexOf(u';', amp);
            if (semi < 0)
                break;
        }
        const char16_t r = lookUpEntity(in.sliced(amp, semi - amp + 1));
        if (r != 0) {
            if (out.isNull())
                out.reserve(s.size());
            out.append(in.sliced(copied, amp - copied));
            out.append(QChar(r));
            copied = semi + 1;
            amp = in.indexOf(u'&', copied);
        } else {
            // Not an entity: the next one may begin before this ";".
            amp = in.indexOf(u'&', amp + 1);
        }
    }
    if (out.isNull())
        return s;
    out.append(in.sliced(copied));
    return out;
}

char16_t CharacterEntityReplacement(QByteArrayView entity)
{
    static const PackedEntities table;
    if (entity.size() > kLongestEntity)
        return 0;
    const quint64 key = packEntity(entity);
    const auto it = std::lower_bound(table.items.begin(), table.items.end(),
                                     std::pair<quint64, char16_t>(key, 0));
    return it != table.items.end() && it->first == key ? it->second : 0;
}

int EntityLength(QStringView s)
{
    if (s.size() < 4)
        return 0;
    if (s.startsWith(u"&#"))
        return 1;
    if (s[0] != u'&')
        return 0;
    // The ";" must come before position 21 and before any space.
    const qsizetype limit = std::min<qsizetype>(s.size(), 20);
    qsizetype p = -1;
    for (qsizetype i = 1; i < limit; ++i) {
        if (s[i] == u';') {
            p = i;
            break;
        }
        if (s[i] == u' ')
            return 0;
    }
    if (p < 0)
        return 0;
    if (!isLetter(s[1]))
        return 0;
    return int(p + 1);
}

qint32 SkipWhileIn(QStringView s, qint32 start, QStringView set)
{
    if (s.isEmpty())
        return 0;
    if (set.isEmpty())
        return 1;
    std::array<bool, 256> low{};
    QString high;
    for (QChar c : set) {
        if (c.unicode() < 256)
            low[c.unicode()] = true;
        else
            high.append(c);
    }
    qsizetype i = std::max<qint32>(start, 1) - 1;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 256 ? !low[c] : !high.contains(QChar(c)))
            break;
    }
    return qint32(i + 1);
}

QStringView NumericReferenceChars()
{
    return QStringView(kNumericReferenceChars);
}

qsizetype SkipNumericReferenceChars(QStringView s, qsizetype from)
{
    static const NumericReferenceTable table;
    qsizetype i = std::max<qsizetype>(from, 0);
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 256 ? !table.low[c] : !table.high.contains(QChar(c)))
            break;
    }
    return i;
}

bool IsHtmlDoctypeLine(QByteArrayView line)
{
    return indexOfCaseless(line, "<!DOCTYPE") >= 0 && indexOfCaseless(line, "HTML") >= 0;
}

HtmlHeadSkip::HtmlHeadSkip() : m_end(std::make_unique<HtmlHeadEnd>()) {}

HtmlHeadSkip::~HtmlHeadSkip() = default;

qsizetype HtmlHeadSkip::feed(QByteArrayView piece, bool lineEnds)
{
    if (declaresUtf8(piece))
        m_utf8 = true;
    const bool lineStarts = m_lineStarts;
    m_lineStarts = lineEnds;
    if (m_passed)
        return -1;
    // An end tag written as such ends the head wherever it stands in the line; before it, the
    // head ends where an HTML5 parser would end it.
    const qsizetype endTag = indexOfCaseless(piece, "</HEAD>");
    qsizetype from = 0;
    if (m_seekingDoctype) {
        // What comes before the document type on its line is passed over, as it always was.
        if (lineStarts && !m_firstLineSeen) {
            m_firstLineSeen = true;
        } else if (lineStarts) {
            m_seekingDoctype = false; // the document type's line ended without it
        }
        if (m_seekingDoctype) {
            from = indexOfCaseless(piece, "<!DOCTYPE");
            if (from < 0) {
                if (endTag < 0)
                    return -1;
                from = piece.size();
            } else {
                m_seekingDoctype = false;
            }
        }
    }
    const qsizetype bodyStart = m_end->find(piece.first(endTag >= 0 ? endTag : piece.size()), from);
    if (bodyStart >= 0) {
        m_passed = true;
        return bodyStart;
    }
    if (endTag >= 0) {
        m_passed = true;
        return endTag + 7;
    }
    return -1;
}

QByteArray SkipHtmlHead(const QByteArray& line, LineReader& reader, bool& utf8)
{
    HtmlHeadSkip head;
    QByteArray current = line;
    for (;;) {
        const qsizetype bodyStart = head.feed(current, true);
        if (head.utf8())
            utf8 = true;
        if (bodyStart >= 0)
            return current.mid(bodyStart);
        if (!reader.readLine(current))
            return {};
    }
}
