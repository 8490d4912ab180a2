#include "engine/word_acceptance.h"

#include "engine/word_rules.h"
#include "engine/word_table.h"
#include "support/word_normalization.h"

#include <QHash>
#include <algorithm>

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
    return has(
        std::u16string_view(reinterpret_cast<const char16_t*>(lw.utf16()), size_t(lw.size())));
}

namespace {
size_t hashOf(std::u16string_view word)
{
    return size_t(qHash(QStringView(word.data(), qsizetype(word.size()))));
}
} // namespace

bool WordsToIgnoreLookup::has(std::u16string_view word) const
{
    if (m_slots.empty() || word.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(word) >> m_shift;; i = (i + 1) & mask) {
        if (m_slots[i].empty())
            return false;
        if (m_slots[i] == word)
            return true;
    }
}

void WordsToIgnoreLookup::rebuild(const QString& wordsToIgnore)
{
    m_source = wordsToIgnore;
    m_built = true;
    m_slots.clear();
    // A word without spaces is contained between two spaces exactly when it is one of the
    // runs that have a space on both sides.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(m_source.utf16()),
                                   size_t(m_source.size()));
    struct Word {
        size_t hash;
        size_t start;
        size_t length;
    };
    std::vector<Word> words;
    size_t space = text.find(u' ');
    while (space != std::u16string_view::npos) {
        const size_t next = text.find(u' ', space + 1);
        if (next == std::u16string_view::npos)
            break;
        if (next > space + 1)
            words.push_back(Word{hashOf(text.substr(space + 1, next - space - 1)), space + 1,
                                 next - space - 1});
        space = next;
    }
    if (words.empty())
        return;
    int bits = 4;
    while ((size_t(1) << bits) < 2 * words.size())
        ++bits;
    m_shift = 64 - bits;
    m_slots.assign(size_t(1) << bits, std::u16string_view());
    // A word's home is the top bits of its hash. The words go in grouped by the top bits of
    // their homes (a counting sort), so that a long list fills the table a stretch at a time
    // instead of writing all over a table larger than the caches.
    const int groupBits = std::min(bits, 12);
    std::vector<size_t> groupStart((size_t(1) << groupBits) + 1, 0);
    for (const Word& w : words)
        ++groupStart[(w.hash >> (64 - groupBits)) + 1];
    for (size_t g = 1; g < groupStart.size(); ++g)
        groupStart[g] += groupStart[g - 1];
    std::vector<Word> grouped(words.size());
    for (const Word& w : words)
        grouped[groupStart[w.hash >> (64 - groupBits)]++] = w;
    words = std::vector<Word>();
    const size_t mask = m_slots.size() - 1;
    for (const Word& w : grouped) {
        const std::u16string_view word = text.substr(w.start, w.length);
        size_t i = w.hash >> m_shift;
        while (!m_slots[i].empty() && m_slots[i] != word)
            i = (i + 1) & mask;
        m_slots[i] = word;
    }
}
