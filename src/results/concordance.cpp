/*
 * Builds keyword-in-context lines for one word. ConcordanceWord normalises the typed word the way
 * the word table keeps words. ConcordanceBuilder is handed each occurrence of a reading, keeps
 * those equal to that word, cuts a context of limited width on each side, and streams or stores
 * the lines. SortConcordance then orders the lines by position, by left context or by right
 * context, and the TSV functions turn them into tab-separated text.
 */
#include "results/concordance.h"

#include "engine/word_rules.h"
#include "support/word_normalization.h"

#include <algorithm>

namespace {

// A context as shown: what separates words (a tab, a line end) becomes a space.
QString contextText(QStringView text)
{
    QString s = text.toString();
    for (QChar& c : s) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    return s;
}

QString reversed(const QString& text)
{
    QString r;
    r.reserve(text.size());
    // The reversal works by code unit and only builds a sort key, so left contexts compare from
    // the character nearest the word outward.
    for (qsizetype i = text.size(); i-- > 0;)
        r.append(text[i]);
    return r;
}

} // namespace

QString ConcordanceWord(const QString& typed, const WordRules& rules)
{
    QString word = typed.trimmed();
    // Lower-casing comes before the plural rule, which is then told whether case still matters.
    if (!rules.caseSignificant)
        LowerCaseExtInPlace(word);
    if (rules.appliesPluralRule())
        word = PluralToSingular(word, rules.caseSignificant);
    return word;
}

ConcordanceBuilder::ConcordanceBuilder(QString word, int contextWidth)
    : m_word(std::move(word)), m_width(std::max(contextWidth, 0))
{
}

void ConcordanceBuilder::occurrence(const WordOccurrence& o)
{
    // The comparison is exact, so m_word must already be in the form ConcordanceWord gives.
    if (o.word != m_word)
        return;
    ++m_count;
    ConcordanceLine line;
    // With width 10, a word at 4 takes the 4 characters from 0, and a word at 30 takes characters
    // 20 to 29.
    const qsizetype leftFrom = std::max<qsizetype>(0, o.start - m_width);
    line.left = contextText(o.lineText.sliced(leftFrom, o.start - leftFrom));
    line.word = contextText(o.lineText.sliced(o.start, o.end - o.start));
    // The right side is clamped to the line's end: with a line of 50 characters, end 45 and width
    // 10, it takes 5 characters.
    line.right = contextText(
        o.lineText.sliced(o.end, std::min<qsizetype>(m_width, o.lineText.size() - o.end)));
    line.input = o.input.toString();
    line.line = o.line;
    // sequence counts matches only, starting from 1, and is what the Text order sorts on.
    line.sequence = m_count;
    // When onLine is set, lines are streamed and m_lines stays empty.
    if (onLine)
        onLine(std::move(line));
    else
        m_lines.push_back(std::move(line));
}

void SortConcordance(std::vector<ConcordanceLine>& lines, ConcordanceOrder order)
{
    if (order == ConcordanceOrder::Text) {
        std::sort(lines.begin(), lines.end(),
                  [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
        return;
    }
    // The keys once, not at every comparison.
    struct Key {
        QString text;
        qint64 sequence;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(lines.size());
    // Each key remembers its line's index, so after sorting the keys each line is moved once.
    for (size_t i = 0; i < lines.size(); ++i) {
        const ConcordanceLine& l = lines[i];
        // A left context "the red " is trimmed, lower-cased and reversed to "der eht", so lines
        // group by the word just before the match.
        keys.emplace_back(order == ConcordanceOrder::Left ? reversed(l.left.trimmed().toLower())
                                                          : l.right.trimmed().toLower(),
                          l.sequence, i);
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = a.text.compare(b.text);
        // Equal keys fall back to sequence, so lines with the same context keep text order even
        // though std::sort is not stable.
        return c != 0 ? c < 0 : a.sequence < b.sequence;
    });
    std::vector<ConcordanceLine> sorted;
    sorted.reserve(lines.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(lines[key.index]));
    lines = std::move(sorted);
}

QString ConcordanceTsvHeader()
{
    return QStringLiteral("file\tline\tleft\tword\tright");
}

QString ConcordanceTsvLine(const ConcordanceLine& line)
{
    // contextText has already turned tabs in left, word and right into spaces, so the only tabs in
    // the line are the separators.
    return line.input + u'\t' + QString::number(line.line) + u'\t' + line.left + u'\t' + line.word +
           u'\t' + line.right;
}
