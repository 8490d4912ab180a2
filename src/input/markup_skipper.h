#pragma once

#include "input/markup.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// The visible text of a line of a markup file (HTML, XML, PHP), found in its bytes before they
// are decoded. Each region the scan would skip (a tag, comment, script, style sheet, entity,
// numeric reference) becomes one space and each character entity its character, so that the scan
// of what is left meets no marker, takes its fast path and finds the words that the scan of the
// whole line with the file's regions finds. Where a line holds something that only that scan can
// settle (a character that decoding turns into a marker, a backspace, a hyphen that an entity
// puts beside another), the skip declines it, and the line is scanned whole.
class MarkupSkipper {
public:
    // Whether markup is the marker table of an HTML, XML or PHP file, the tables the skip knows.
    static bool handles(const MarkupOfFile& markup);
    MarkupSkipper(const MarkupOfFile& markup, bool caseSignificant);

    // raw: a line as read, or a piece of one (lineEnds false: it ends with the space it was cut
    // after); utf8: it is decoded as UTF-8. openRegion: the region the scan has open before it
    // (a marker index, the CDATA code, or -1), and on return the one open after it. out: the
    // visible bytes, to be decoded as raw would be and scanned as a whole line with no region
    // open (empty when they are spaces alone). False (openRegion unchanged) when the line is to
    // be scanned whole.
    bool visibleText(QByteArrayView raw, bool utf8, bool lineEnds, int& openRegion,
                     QByteArray& out) const;
    // The same for a whole line of ASCII bytes whose visible text is ASCII as well: it is then
    // the same whatever the file's encoding. The text is written in buffer (which only grows)
    // and is text, empty when it holds spaces alone. False (openRegion unchanged) also when the
    // line is not ASCII or an entity stands for a character above U+007F.
    bool visibleAsciiText(QByteArrayView raw, int& openRegion, QByteArray& buffer,
                          QByteArrayView& text) const;

private:
    class Line;
    // The length of the visible text written at out (room for raw.size() + 1 bytes), or -1.
    qsizetype visible(QByteArrayView raw, bool utf8, bool lineEnds, bool asciiOnly, int& openRegion,
                      char* out) const;

    struct Marker {
        QByteArray start; // in lower case
        QByteArray end;
        bool comment = false; // ends with "-->", which hyphen pairs bear on
    };
    Marker m_markers[10];
    int m_count = 0;
    int m_entityRegion = -1; // the "&" ... ";" pair
    bool m_xml = false;      // CDATA sections are read as text
    bool m_slash = false;    // "/*" and "//" begin regions
    // The markers that begin with "<", and with "/" (bit i: marker i).
    quint16 m_angleMarkers = 0;
    quint16 m_slashMarkers = 0;
    // The markers whose second character the byte after the first may be.
    std::array<quint16, 256> m_secondByteMarkers{};
    bool m_caseSignificant = false;
    // The character the scan reads for each byte from 0x80 on in a Windows-1252 line.
    std::array<char16_t, 128> m_ansiHigh{};
};
