#include "results/concordance.h"

#include "engine/word_rules.h"
#include "support/word_normalization.h"

#include <algorithm>

namespace {

// A context as shown, into out: what separates words (a tab, a line end) becomes a space.
void setContextText(QString& out, QStringView text)
{
    out.resize(text.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = text[i].unicode() < 0x20 ? QChar(u' ') : text[i];
}

// The words of a left context from the word's side: the nearest first.
QString wordsLeftwards(const QString& text)
{
    QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    std::reverse(words.begin(), words.end());
    return words.join(u' ');
}

} // namespace

QString ConcordanceWord(const QString& typed, const WordRules& rules)
{
    QString word = typed.trimmed();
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
    if (o.word != m_word)
        return;
    ++m_count;
    ConcordanceLine& line = onLine ? m_line : m_lines.emplace_back();
    const qsizetype leftFrom = std::max<qsizetype>(0, o.start - m_width);
    setContextText(line.left, o.lineText.sliced(leftFrom, o.start - leftFrom));
    setContextText(line.word, o.lineText.sliced(o.start, o.end - o.start));
    setContextText(line.right, o.lineText.sliced(
                                   o.end, std::min<qsizetype>(m_width, o.lineText.size() - o.end)));
    if (line.input != o.input)
        line.input = o.input.toString();
    line.line = o.line;
    line.sequence = m_count;
    if (onLine)
        onLine(line);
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
    for (size_t i = 0; i < lines.size(); ++i) {
        const ConcordanceLine& l = lines[i];
        keys.emplace_back(order == ConcordanceOrder::Left ? wordsLeftwards(l.left)
                                                          : l.right.trimmed().toLower(),
                          l.sequence, i);
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = a.text.compare(b.text);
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
    return line.input + u'\t' + QString::number(line.line) + u'\t' + line.left + u'\t' + line.word +
           u'\t' + line.right;
}
