#include "engine/word_acceptance.h"

#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "support/word_normalization.h"

bool IsAll7bitAscii(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c.unicode() >= 128)
            return false;
    return true;
}

namespace {
template <typename Word>
bool passesWordLists(const WordRules& rules, WordsToIgnoreLookup& lookup, const Word& word)
{
    if (rules.only7bitAscii && !IsAll7bitAscii(word))
        return false;
    // Without lists to look in (the usual case) the word goes straight on.
    if (rules.wordsToIgnore.isEmpty() && !rules.ignoreCommonWords)
        return !word.isEmpty();
    const QString lw = LowerCaseExt(word);
    if (lookup.contains(rules.wordsToIgnore, lw))
        return false;
    if (rules.ignoreCommonWords) {
        qint32 pos = 0;
        if (BinarySearch(lw, rules.commonWords, qint32(rules.commonWords.size()), pos, 1))
            return false;
    }
    return !word.isEmpty();
}
} // namespace

bool PassesWordLists(const WordRules& rules, WordsToIgnoreLookup& lookup, QStringView word)
{
    return passesWordLists(rules, lookup, word);
}

bool PassesWordLists(const WordRules& rules, WordsToIgnoreLookup& lookup, const QString& word)
{
    return passesWordLists(rules, lookup, word);
}

bool WordsToIgnoreLookup::contains(const QString& wordsToIgnore, QStringView lw)
{
    // A word with a space, or none at all, is matched against the text itself.
    if (lw.isEmpty() || lw.contains(u' ')) {
        QString needle(1, QLatin1Char(' '));
        needle.append(lw).append(QLatin1Char(' '));
        return wordsToIgnore.contains(needle);
    }
    if (!m_built || wordsToIgnore.constData() != m_source.constData() ||
        wordsToIgnore.size() != m_source.size())
        rebuild(wordsToIgnore);
    return m_words.count(std::u16string_view(reinterpret_cast<const char16_t*>(lw.utf16()),
                                             size_t(lw.size()))) != 0;
}

void WordsToIgnoreLookup::rebuild(const QString& wordsToIgnore)
{
    m_words.clear();
    m_source = wordsToIgnore;
    m_built = true;
    // A word without spaces is contained between two spaces exactly when it is one of the
    // runs that have a space on both sides.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(m_source.utf16()),
                                   size_t(m_source.size()));
    size_t space = text.find(u' ');
    while (space != std::u16string_view::npos) {
        const size_t next = text.find(u' ', space + 1);
        if (next == std::u16string_view::npos)
            break;
        if (next > space + 1)
            m_words.insert(text.substr(space + 1, next - space - 1));
        space = next;
    }
}
