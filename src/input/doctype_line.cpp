#include "input/doctype_line.h"

#include "input/line_reader.h"

#include <QByteArray>

namespace {

// Whether hay holds needle (given in capitals), ASCII letter case ignored.
bool containsCaseless(QByteArrayView hay, QByteArrayView needle)
{
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    for (qsizetype i = 0; i + needle.size() <= hay.size(); ++i) {
        qsizetype k = 0;
        while (k < needle.size() && upper(hay[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

} // namespace

std::optional<qint64> FindHtmlDoctypeLine(LineReader& reader)
{
    static constexpr QByteArrayView kDoctype = "<!DOCTYPE";
    static constexpr QByteArrayView kHtml = "HTML";
    qint64 line = 0;
    bool doctype = false;
    bool html = false;
    // The last bytes of the parts before, so that a word across two parts is found.
    QByteArray window;
    QByteArrayView part;
    bool lineEnds = true;
    while (reader.readLinePart(part, lineEnds)) {
        window.append(part);
        doctype = doctype || containsCaseless(window, kDoctype);
        html = html || containsCaseless(window, kHtml);
        if (doctype && html)
            return line;
        if (lineEnds) {
            ++line;
            doctype = html = false;
            window.clear();
        } else {
            window = window.right(kDoctype.size() - 1);
        }
    }
    return std::nullopt;
}
