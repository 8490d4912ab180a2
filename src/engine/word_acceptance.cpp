#include "engine/word_acceptance.h"

#include "engine/context.h"
#include "engine/word_normalization.h"
#include "engine/word_table.h"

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

bool noWordLists(const Settings& settings, const CountingState& state)
{
    return state.strWordsToIgnore.isEmpty() && settings.IgnoreCommonWords == 0;
}

} // namespace

bool PassesEveryWord(const Settings& settings, const CountingState& state)
{
    return settings.Only7bitASCII == 0 && noWordLists(settings, state);
}

namespace {

template <typename Word> void getWords2(const Context& ctx, const Word& strWord)
{
    if (ctx.settings.Only7bitASCII != 0 && !IsAll7bitAscii(strWord))
        return;
    CountingState& state = ctx.state;
    // Without lists to look in (the usual case) the word goes straight on.
    if (noWordLists(ctx.settings, state)) {
        if (!strWord.isEmpty())
            AddWordToList(ctx, strWord);
        return;
    }
    const QString lw = LowerCaseExt(strWord);
    if (state.wordsToIgnoreLookup.contains(state.strWordsToIgnore, lw))
        return;
    if (ctx.settings.IgnoreCommonWords != 0) {
        qint32 pos = 0;
        if (BinarySearch(lw, state.strCommonWords, qint32(state.strCommonWords.size()), pos, 1))
            return;
    }
    if (!strWord.isEmpty())
        AddWordToList(ctx, strWord);
}

} // namespace

void GetWords2(const Context& ctx, const QString& strWord)
{
    getWords2(ctx, strWord);
}

void GetWords2(const Context& ctx, QStringView strWord)
{
    getWords2(ctx, strWord);
}

bool WordsToIgnoreLookup::contains(const QString& strWordsToIgnore, QStringView lw)
{
    // A word with a space, or none at all, is matched against the text itself.
    if (lw.isEmpty() || lw.contains(u' ')) {
        QString needle(1, QLatin1Char(' '));
        needle.append(lw).append(QLatin1Char(' '));
        return strWordsToIgnore.contains(needle);
    }
    if (!m_built || strWordsToIgnore.constData() != m_source.constData() ||
        strWordsToIgnore.size() != m_source.size())
        rebuild(strWordsToIgnore);
    return m_words.count(std::u16string_view(reinterpret_cast<const char16_t*>(lw.utf16()),
                                             size_t(lw.size()))) != 0;
}

void WordsToIgnoreLookup::rebuild(const QString& strWordsToIgnore)
{
    m_words.clear();
    m_source = strWordsToIgnore;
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
