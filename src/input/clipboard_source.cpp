/*
 * Sizes, limits and checks clipboard text before it is counted. FormatCharacterCount and
 * ClipboardSizeCaption turn a character count into locale-grouped text. AcceptClipboardText tells
 * the user through the prompter why empty or oversized text is refused. HasOnlyTextCharacters
 * scans for control characters.
 */
#include "input/clipboard_source.h"

#include "support/prompter.h"

#include <QLocale>
#include <cmath>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Digit groups follow the system locale, so 12345 becomes "12,345" under an English locale.
QString grouped(qint64 n)
{
    return QLocale::system().toString(n);
}
} // namespace

QString FormatCharacterCount(double count, bool capitalise)
{
    if (count < 0)
        return QString();
    const QString unit = capitalise ? QStringLiteral("Bytes") : QStringLiteral("bytes");
    if (count == 0)
        return QStringLiteral("0 ") + unit;
    // The count is rounded to the nearest whole number with halves away from zero, so 2.5 gives "3
    // bytes".
    return grouped(std::llround(count)) + QLatin1Char(' ') + unit;
}

QString ClipboardSizeCaption(qsizetype characters)
{
    return FormatCharacterCount(double(characters), false) + QStringLiteral(" on the clipboard.");
}

bool AcceptClipboardText(Prompter& prompter, const QString& text, qint32 maxLength)
{
    if (text.isEmpty()) {
        prompter.tell(QStringLiteral("Clipboard is empty."), Icon::None,
                      QStringLiteral("Clipboard empty"));
        return false;
    }
    const qsizetype n = text.size();
    // QString::size counts UTF-16 code units, so a character outside the Basic Multilingual Plane
    // counts twice against maxLength.
    if (n > maxLength) {
        prompter.tell(QStringLiteral("There are ") + grouped(n) +
                          QStringLiteral(" characters in the text on the clipboard.") + kCrLf +
                          QStringLiteral("The maximum permitted is ") + grouped(maxLength) +
                          QStringLiteral(".  If possible,") + kCrLf +
                          QStringLiteral("count word frequencies for this text using an "
                                         "input file."),
                      Icon::None, QStringLiteral("Too much clipboard text"));
        return false;
    }
    return true;
}

bool HasOnlyTextCharacters(QStringView s, qint32 n, bool lineBreaksAllowed)
{
    if (s.isEmpty())
        return true;
    qsizetype m = s.size();
    // An n below 1 checks the whole string; otherwise only the first n characters are checked, so
    // n = 5 on a ten-character string stops after five.
    if (n >= 1 && m > n)
        m = n;
    for (qsizetype i = 0; i < m; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 32)
            continue;
        if (!lineBreaksAllowed)
            return false;
        // Below 32 only TAB (9), LF (10), FF (12) and CR (13) pass, and only with
        // lineBreaksAllowed; any other control character, NUL included, fails.
        if (c != 9 && c != 10 && c != 12 && c != 13)
            return false;
    }
    return true;
}
