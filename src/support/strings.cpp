/*
 * Plain string helpers: counts in English words for the start of a sentence, occurrence and
 * character counts, trimming of the space character, and an escape that keeps a text on one line
 * of a file and its inverse. Case-insensitive counting lowers both texts with LowerCaseExt from
 * the word-normalization code.
 */
#include "support/strings.h"

#include "support/word_normalization.h"

#include <QLocale>
#include <array>

namespace {

// Indexed by n from 0 to 20; zero reads "No", as at the start of "No words".
constexpr std::array<const char*, 21> kUnits = {
    "No",       "One",     "Two",     "Three",     "Four",     "Five",     "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
// Indexed by n / 10; entries 0 and 1 stay empty because kUnits covers 0 to 20.
constexpr std::array<const char*, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

} // namespace

QString NumberToWords(qint32 n)
{
    if (n >= 0 && n <= 20)
        return QString::fromLatin1(kUnits[size_t(n)]);
    if (n > 20 && n <= 99) {
        const QString tens = QString::fromLatin1(kTens[size_t(n / 10)]);
        if (n % 10 == 0)
            return tens;
        // For 42: kTens[4] "Forty", a space and kUnits[2] lowered, giving "Forty two"; 40 stops at
        // "Forty".
        return tens + QLatin1Char(' ') + QString::fromLatin1(kUnits[size_t(n % 10)]).toLower();
    }
    // 100 and above and every negative number come back as digits with the system locale's
    // grouping, such as "1,234".
    return QLocale::system().toString(n);
}

qint32 CountOccurrences(const QString& text, const QString& piece, bool caseSensitive)
{
    if (text.isEmpty() || piece.isEmpty())
        return 0;
    const QString t = caseSensitive ? text : LowerCaseExt(text);
    const QString p = caseSensitive ? piece : LowerCaseExt(piece);
    qint32 count = 0;
    // Each search resumes after the whole match, so "aa" counts 2 times in "aaaa", not 3.
    for (qsizetype at = t.indexOf(p); at >= 0; at = t.indexOf(p, at + p.size()))
        ++count;
    return count;
}

qint32 CountCharsInSet(QStringView text, QStringView set)
{
    qint32 count = 0;
    for (QChar c : text)
        if (set.contains(c))
            ++count;
    return count;
}

QStringView TrimSpaces(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    // Only U+0020 is skipped; a tab at either end stays.
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    // A text of spaces only gives an empty view.
    return s.sliced(from, to - from);
}

QString EscapedOneLine(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool UnescapeOneLine(QStringView text, QString& out)
{
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and fails.
        if (++i == text.size())
            return false;
        switch (text[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            // On failure out keeps what was unescaped so far.
            return false;
        }
    }
    return true;
}
