#include "support/strings.h"

#include "support/word_normalization.h"

#include <QLocale>
#include <array>

namespace {

constexpr std::array<const char*, 21> kUnits = {
    "No",       "One",     "Two",     "Three",     "Four",     "Five",     "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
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
        return tens + QLatin1Char(' ') + QString::fromLatin1(kUnits[size_t(n % 10)]).toLower();
    }
    return QLocale::system().toString(n);
}

qint32 CountOccurrences(const QString& text, const QString& piece, bool caseSensitive)
{
    if (text.isEmpty() || piece.isEmpty())
        return 0;
    const QString t = caseSensitive ? text : LowerCaseExt(text);
    const QString p = caseSensitive ? piece : LowerCaseExt(piece);
    qint32 count = 0;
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
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    return s.sliced(from, to - from);
}
