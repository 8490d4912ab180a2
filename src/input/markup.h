#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

struct Settings;
class LineReader;

// Markup files (HTML, XML, PHP) are counted without their markup: the extractor's marker table
// gets the regions to skip (tags, comments, scripts, style sheets, entities), and character
// entities are replaced before a line is scanned.

// A table of regions to skip: pair i runs from start[i] to end[i] (an empty end: to the end of
// the line). Pairs from count on are not in use.
struct CommentMarkers {
    QString start[10];
    QString end[10];
    int count = 0;
};

// The code of the open region that stands for a "<![CDATA[" opener while the "XML" set is in
// force.
constexpr int kCdataCode = 3;

// The marker table of "XML", "HTML" or "PHP"; none for any other kind.
std::optional<CommentMarkers> MarkupCommentMarkers(QStringView kind);
// Whether a table whose first start marker is this is the "XML" set (it is "<?xml").
bool IsXmlMarkerSet(QStringView firstStartMarker);

// How an input file is read, from its lower-case extension: "php", "xml", anything containing
// "htm", and plain text (the comment pairs of the settings, or none when comment markers are
// not allowed).
struct MarkupOfFile {
    CommentMarkers markers;
    bool characterEntities = false; // entities are replaced and skipped
};
MarkupOfFile MarkupForExtension(const Settings& settings, const QString& extension);

// Replaces the character entities of the table and "&quot;". A replacement is never looked at
// again; an "&" that does not begin an entity is passed over on its own.
QString ReplaceCharacterEntities(const QString& s);
// The character that replaces entity (from "&" to ";", in ASCII as written), or 0 when the
// table has none.
char16_t CharacterEntityReplacement(QByteArrayView entity);
// How many characters of an entity-like "&name;" s begins with (up to 20), 1 when s begins with
// "&#", else 0.
int EntityLength(QStringView s);
// The first 1-based position at or after start whose character is not in set; size + 1 when
// there is none; 0 for an empty s; 1 for an empty set.
qint32 SkipWhileIn(QStringView s, qint32 start, QStringView set);
// The characters a numeric character reference ("&#8217;") is taken to run over: the letters of
// the list, the digits and ";".
QStringView NumericReferenceChars();
// The 0-based position of the first character at or after from that is not one of
// NumericReferenceChars(); s.size() when there is none. A table looked up once per character.
qsizetype SkipNumericReferenceChars(QStringView s, qsizetype from);

class HtmlHeadEnd;

// Passes over an HTML head fed piece by piece: from the line that holds the document type (its
// first "<!DOCTYPE" on), whole lines or pieces of them that end after a space and before two
// letters or digits (as LinePieceReader cuts them), so that no piece divides a tag name or
// marker. The head ends after "</HEAD>" or, where the end tag is left out (HTML5 allows it), at
// the element or text that an HTML5 parser would put in the body (<body>, an element a head
// cannot hold, text other than white space).
class HtmlHeadSkip {
public:
    HtmlHeadSkip();
    ~HtmlHeadSkip();
    HtmlHeadSkip(const HtmlHeadSkip&) = delete;
    HtmlHeadSkip& operator=(const HtmlHeadSkip&) = delete;

    // The next piece (lineEnds: the last of its line). Returns where in it the body begins, or
    // -1 while the head goes on (and once the body has begun).
    qsizetype feed(QByteArrayView piece, bool lineEnds);
    // A "charset=utf-8" (or charset="utf-8") was in a piece fed so far, the head's or not.
    bool utf8() const { return m_utf8; }

private:
    std::unique_ptr<HtmlHeadEnd> m_end;
    bool m_utf8 = false;
    bool m_passed = false;
    bool m_seekingDoctype = true; // in the first line, before its "<!DOCTYPE"
    bool m_firstLineSeen = false;
    bool m_lineStarts = true; // the next piece begins a line
};

// A line (as read, before decoding) that holds both "<!DOCTYPE" and "HTML", in any letter case.
bool IsHtmlDoctypeLine(QByteArrayView line);
// Passes over an HTML head: from the document type in the given line on, reads lines until
// the head ends and returns the rest of that line: what follows "</HEAD>", or, where the end
// tag is left out (HTML5 allows it), the element or text that an HTML5 parser would put in the
// body (<body>, an element a head cannot hold, text other than white space). Returns an empty
// text when the data ends first. A "charset=utf-8" (or charset="utf-8") met on the way sets
// utf8. Lines are raw bytes as read.
QByteArray SkipHtmlHead(const QByteArray& line, LineReader& reader, bool& utf8);
