#include "settings/words_to_ignore.h"

#include "support/strings.h"

#include "engine/context.h"
#include "engine/word_extraction.h"
#include "engine/word_normalization.h"

#include <QSet>
#include <QStringView>
#include <utility>

namespace {

// The letters that may always stand in a word to ignore, as far as Latin-1 and Windows-1252 go.
const QString kLetters = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\u0160\u0152\u0178\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"
    "\u00C7\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5"
    "\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC\u00DD\u00DE"
    "abcdefghijklmnopqrstuvwxyz\u0161\u0153\u00FF\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"
    "\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF\u00F0\u00F1\u00F2\u00F3\u00F4\u00F5"
    "\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC\u00FD\u00FE\u00DF");

const QString kTitle = QStringLiteral("Character not allowed");

// Sorts a[lo..hi] in descending order of the parts from position p (0-based offset).
void sortDescending(QStringList& a, qint32 lo, qint32 hi, qsizetype p)
{
    const auto part = [&](qint32 i) { return QStringView(a[i]).mid(p); };
    // The smaller side is sorted by recursion and the larger one by the loop, so the depth
    // stays logarithmic whatever the input.
    while (lo < hi) {
        const QString pivot = part(lo + (hi - lo) / 2).toString();
        qint32 i = lo;
        qint32 j = hi;
        while (i <= j) {
            while (i < hi && part(i).compare(pivot) > 0)
                ++i;
            while (j > lo && QStringView(pivot).compare(part(j)) > 0)
                --j;
            if (i <= j) {
                a.swapItemsAt(i, j);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            if (lo < j)
                sortDescending(a, lo, j, p);
            lo = i;
        } else {
            if (i < hi)
                sortDescending(a, i, hi, p);
            hi = j;
        }
    }
}

// Whether c (the code point at s[at], which may be a surrogate pair) may occur in a word to
// ignore. Letters beyond Latin-1 count as letters, as they do in words.
bool isAcceptable(char32_t c, QStringView extraChars)
{
    if (c == U' ')
        return true;
    if (c <= 0xFFFF) {
        const QChar ch{char16_t(c)};
        if (kLetters.contains(ch) || extraChars.contains(ch))
            return true;
        return c > 0xFF && ch.isLetter();
    }
    return QChar::isLetter(c);
}

} // namespace

void QuickSort(QStringList& a, qint32 lo, qint32 hi, qint32 p)
{
    if (lo >= hi)
        return;
    sortDescending(a, lo, hi, qMax<qsizetype>(0, qsizetype(p) - 1));
    for (qint32 i = lo, j = hi; i < j; ++i, --j)
        a.swapItemsAt(i, j);
}

QString NormalizeWordsToIgnore(const QString& text)
{
    QString s = TrimSpaces(text).toString();
    if (s.isEmpty())
        return s;
    LowerCaseExtInPlace(s);
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    QStringList words;
    QSet<QString> seen;
    for (QStringView word : QStringView(s).split(u' ', Qt::SkipEmptyParts)) {
        QString w = word.toString();
        if (!seen.contains(w)) {
            seen.insert(w);
            words.append(std::move(w));
        }
    }
    if (words.size() > 1)
        QuickSort(words, 0, qint32(words.size()) - 1, 1);
    return words.join(QLatin1Char(' '));
}

void txbWordsToIgnore_LostFocus(const Context& ctx)
{
    Settings& settings = ctx.settings;
    if (TrimSpaces(settings.WordsToIgnore).isEmpty()) {
        ctx.state.strWordsToIgnore.clear();
        return;
    }
    const QString s = NormalizeWordsToIgnore(settings.WordsToIgnore);
    settings.WordsToIgnore = s;
    ctx.host.settingChanged("WordsToIgnore");
    // A box of commas only holds no word: the list is empty rather than one empty word.
    ctx.state.strWordsToIgnore = s.isEmpty() ? QString() : QLatin1Char(' ') + s + QLatin1Char(' ');
    CheckAllowedExtraChars(ctx);
}

bool CheckAllowedExtraChars(const Context& ctx)
{
    CountingState& state = ctx.state;
    const QString& text = ctx.settings.WordsToIgnore;
    if (!state.blnStartUpCompleted || state.blnSettingByCode || state.blnClearingCheckboxes ||
        text.isEmpty())
        return true;

    // The extra characters of the current rules; the run's own set is left as it was, since
    // this may run while a common-words file is being read.
    const QString runExtraChars = state.strAllowedExtraChars;
    BuildAllowedExtraChars(ctx.settings, state);
    const QString extraChars = std::exchange(state.strAllowedExtraChars, runExtraChars);

    for (qsizetype at = 0; at < text.size();) {
        char32_t c = text[at].unicode();
        qsizetype width = 1;
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            width = 2;
        }
        if (isAcceptable(c, extraChars)) {
            at += width;
            continue;
        }
        const QString character = text.mid(at, width);
        QString prompt = QStringLiteral("The character ") + character +
                         QStringLiteral(" occurs in some word to ignore\r\nbut is not ");
        if (!state.strNeverAllowedChars.contains(character))
            prompt += QStringLiteral("currently set as ");
        prompt += QStringLiteral("a character allowed in a word.");
        if (character == QLatin1String(","))
            prompt += QStringLiteral(
                "\r\n\r\nWords-to-ignore must be separated by a space, not by a comma.");
        ctx.prompter.tell(prompt, Icon::Exclamation, kTitle);
        return false;
    }
    return true;
}

void cmdClearWordsToIgnore_Click(const Context& ctx)
{
    ctx.settings.WordsToIgnore.clear();
    ctx.host.settingChanged("WordsToIgnore");
    ctx.state.strWordsToIgnore.clear();
    ctx.host.setFocusTo(QStringLiteral("cmdClose"));
}
